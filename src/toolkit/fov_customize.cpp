/*
 * Sets up the watcher's cone on the first enable, pauses both path followers when the fail screen
 * is shown, and registers the watcher types by name.
 */
#include "toolkit/fov_customize.h"

#include "toolkit/fan_mesh.h"
#include "toolkit/player_transparency_control.h"

namespace vh {

void FOVCustomize::OnEnable() {
  // OnEnable runs again after every re-enable; the flag keeps the cone's setup to the first.
  if (setUp_) return;
  setUp_ = true;
  cone.SetUp();
}

void FOVCustomize::OnFailScreenShown() {
  // Each follower is tested separately, so a missing one does not keep the other from pausing.
  if (PathFollower* boy = boyPathFollower.get()) boy->Pause();
  if (PathFollower* camera = cameraPathFollower.get()) camera->Pause();
}

void RegisterWatcherToolkitTypes() {
  auto& r = TypeRegistry::Get();
  auto f = r.Register<FOVCustomize>("FOVCustomize");
  // The getter ignores its object because instance is static.
  f.Property("instance", [](FOVCustomize&) { return FOVCustomize::instance; })
      .Field("boyPathFollower", &FOVCustomize::boyPathFollower)
      .Field("cameraPathFollower", &FOVCustomize::cameraPathFollower)
      .Field("isLevelDone", &FOVCustomize::isLevelDone);
  AddVisionConeMembers(f, [](FOVCustomize& w) -> VisionCone& { return w.cone; });

  r.Register<FanMesh>("FanMesh").Field("points", &FanMesh::points);
  r.Register<PlayerTransparencyControl>("PlayerTransparencyControl")
      .Field("maskMaterial", &PlayerTransparencyControl::maskMaterial)
      .Field("maskTexture", &PlayerTransparencyControl::maskTexture)
      .Field("maskRadius", &PlayerTransparencyControl::maskRadius);
}

}  // namespace vh
