#pragma once
// An aim constraint: turns the constrained object so that its aim axis points at the source object,
// blended by the effective weight = constraint weight x rig weight (both 0..1). The rig is the one
// given, or else the nearest Rig on this object or its parents; a constraint without a rig does
// nothing (effective weight 0), as in the engine's rigging package.
//
// It runs in its own LateUpdate, after the animators of objects created before it (a rig under its
// character always is), and blends from the pose the object has without the constraint: the
// rotation it wrote last frame is replaced by the unconstrained one it kept, so a weight of 0.5 stays
// half way instead of creeping up frame by frame, and a weight back at 0 restores the pose.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/rig.h"

namespace vh {

class MultiAimConstraint : public Component {
 public:
  Clamped01 weight{1.0f};             // 0..1
  Ref<Transform> constrainedObject;   // the object turned; this object when not set
  Ref<Transform> sourceObject;        // the aim target
  glm::vec3 aimAxis{0.0f, 0.0f, 1.0f};  // local axis of the constrained object that points at the source
  glm::vec3 upAxis{0.0f, 1.0f, 0.0f};   // local axis kept towards world up
  Ref<Rig> rig;                       // the rig; the nearest one up the tree when not set

  [[nodiscard]] Rig* FindRig() const;
  [[nodiscard]] float effectiveWeight() const;
  // Applies the constraint now (LateUpdate does this every frame).
  void Evaluate();

  void LateUpdate() override { Evaluate(); }

 private:
  bool written_ = false;
  glm::quat base_{1, 0, 0, 0};     // local rotation without the constraint
  glm::quat writtenRotation_{1, 0, 0, 0};  // local rotation the constraint wrote last
};

// The engine's package calls it a multi-aim constraint; code may use either name.
using AimConstraint = MultiAimConstraint;

// Registers MultiAimConstraint with the type registry.
void RegisterMultiAimConstraint();

}  // namespace vh
