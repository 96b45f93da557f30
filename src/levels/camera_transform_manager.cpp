#include "levels/camera_transform_manager.h"

#include "platform/core/missing_reference.h"

namespace vh {

void CameraTransformManager::SnapTo(std::size_t anchor) {
  Transform& from = RefAt(CameraTransform, anchor, "CameraTransformManager", "CameraTransform");
  Transform& camera = Camera->transform();
  // Position first, then rotation, as the anchors are copied in the level's scripts.
  camera.SetPosition(from.position());
  camera.SetRotation(from.rotation());
}

}  // namespace vh
