#pragma once
// A pointer follower: every frame the object moves toward the main camera's world point under the
// pointer, at depth zOffset, raised by yOffset, by the fraction speed x frame time (clamped to 0..1).
// With a speed of 200 it sits on the pointer at any usual frame rate; with 0 it stays where it is.
#include "platform/core/runtime.h"

namespace vh {

class HandMovementTest : public Component {
 public:
  // The current follower, set when its object is created.
  static inline Ref<HandMovementTest> instance;

  float speed = 0.0f;    // follow rate per second; 0 freezes the object
  float zOffset = 5.0f;  // depth in front of the camera at which the pointer is placed
  float yOffset = 0.0f;  // added to the followed height

  void Awake() override { instance = this; }
  void Update() override;
};

// Registers HandMovementTest with the type registry.
void RegisterHandMovementTest();

}  // namespace vh
