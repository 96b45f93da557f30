/*
 * Copies one anchor's position and rotation onto the camera in a single call, and registers the
 * manager so that its three camera moves can be reached by name.
 */
#include "levels/camera_transform_manager.h"

#include "platform/core/missing_reference.h"
#include "platform/core/reflection.h"

namespace vh {

// The anchor is fetched before the camera is touched, so a lookup that throws leaves the camera
// where it was.
void CameraTransformManager::SnapTo(std::size_t anchor) {
  Transform& from = RefAt(CameraTransform, anchor, "CameraTransformManager", "CameraTransform");
  Transform& camera = Camera->transform();
  // Position first, then rotation, as the anchors are copied in the level's scripts.
  camera.SetPosition(from.position());
  camera.SetRotation(from.rotation());
}

void RegisterCameraTransformManager() {
  auto& r = TypeRegistry::Get();
  r.Register<CameraTransformManager>("CameraTransformManager")
      .Property("instance", [](CameraTransformManager&) { return CameraTransformManager::instance; })
      .Field("Camera", &CameraTransformManager::Camera)
      .Field("CameraTransform", &CameraTransformManager::CameraTransform)
      .Handler("Level1CameraPos", &CameraTransformManager::Level1CameraPos)
      .Handler("Level1KissCamera", &CameraTransformManager::Level1KissCamera)
      .Handler("Level1StartCamera", &CameraTransformManager::Level1StartCamera);
}

}  // namespace vh
