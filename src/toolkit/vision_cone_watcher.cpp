/*
 * Sets the cone up once, at the first enable, and registers the type with an accessor that reaches
 * its cone.
 */
#include "toolkit/vision_cone_watcher.h"

#include "platform/core/reflection.h"

namespace vh {

void VisionConeWatcher::OnEnable() {
  if (setUp_) return;
  setUp_ = true;
  cone.SetUp();
}

void RegisterVisionConeWatcher() {
  auto b = TypeRegistry::Get().Register<VisionConeWatcher>("VisionConeWatcher");
  AddVisionConeMembers(b, [](VisionConeWatcher& w) -> VisionCone& { return w.cone; });
}

}  // namespace vh
