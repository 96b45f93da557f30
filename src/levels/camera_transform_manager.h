#pragma once
// Snaps the first kiss level's camera onto one of three anchors, at once and with no blend: [0] the
// normal view, [1] the kiss view, [2] the start view. `instance` is the newest manager, set when its
// object is created.
#include <vector>

#include "platform/core/runtime.h"

namespace vh {

class CameraTransformManager : public Component {
 public:
  static inline Ref<CameraTransformManager> instance;

  Ref<GameObject> Camera;                     // the level camera that is moved
  std::vector<Ref<Transform>> CameraTransform;  // anchors: [0] normal, [1] kiss, [2] start

  void Awake() override { instance = this; }

  void Level1CameraPos() { SnapTo(0); }
  void Level1KissCamera() { SnapTo(1); }
  void Level1StartCamera() { SnapTo(2); }

 private:
  void SnapTo(std::size_t anchor);
};

// Registers CameraTransformManager with the type registry.
void RegisterCameraTransformManager();

}  // namespace vh
