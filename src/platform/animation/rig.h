#pragma once
// Animation rigs: a Rig is a group of constraints with one weight (0..1) that scales all of them; a
// RigBuilder lists the rigs of a character, in evaluation order. Weights keep Clamp01 of what they are
// given, so `rig->weight = rig->weight + rate * dt` saturates at 1 as the engine's rigs do.
#include <vector>

#include "platform/animation/clamped01.h"
#include "platform/core/runtime.h"

namespace vh {

class Rig : public Component {
 public:
  Clamped01 weight{1.0f};  // 0..1
};

class RigBuilder : public Component {
 public:
  std::vector<Ref<Rig>> rigs;  // the character's rigs, in evaluation order
};

// Registers Rig and RigBuilder with the type registry.
void RegisterRig();

}  // namespace vh
