#include "levels/camera_transform_manager.h"

namespace vh {

void CameraTransformManager::SnapTo(std::size_t anchor) {
  Transform& from = *CameraTransform.at(anchor);
  Transform& camera = Camera->transform();
  // Position first, then rotation, as the anchors are copied in the level's scripts.
  camera.SetPosition(from.position());
  camera.SetRotation(from.rotation());
}

}  // namespace vh
