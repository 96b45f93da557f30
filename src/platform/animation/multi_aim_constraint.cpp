/*
 * Turns one transform towards another by a weighted blend, remembering the rotation it blended
 * from so that repeated calls do not compound. Evaluate takes its weight from effectiveWeight,
 * which finds the rig afresh through FindRig, then writes a local rotation. It keeps the base, the
 * result and whether a weight was applied for the next call.
 */
#include "platform/animation/multi_aim_constraint.h"

#include <nlohmann/json.hpp>

#include "platform/core/math.h"
#include "platform/core/reflection.h"

namespace vh {

Rig* MultiAimConstraint::FindRig() const {
  if (Rig* r = rig.get()) return r;
  return gameObject().GetComponentInParent<Rig>();
}

float MultiAimConstraint::effectiveWeight() const {
  const Rig* r = FindRig();
  return r ? weight.get() * r->weight.get() : 0.0f;
}

void MultiAimConstraint::Evaluate() {
  Transform* target = constrainedObject ? constrainedObject.get() : &transform();
  Transform* source = sourceObject.get();
  if (!source) return;
  float w = effectiveWeight();
  // Nobody turned it since our last write: blend from the pose kept then, not from our own result.
  glm::quat base = written_ && target->localRotation() == writtenRotation_ ? base_ : target->localRotation();
  // At weight 0 the call after a weighted write still goes on, to put the base back; later ones
  // stop here.
  if (w <= 0.0f && !written_) return;
  glm::vec3 dir = source->position() - target->position();
  if (glm::dot(dir, dir) < 1e-12f) return;
  // The inverse undoes the frame of the aim and up axes, so the product carries aimAxis onto dir.
  glm::quat worldAim = math::LookRotation(dir, {0, 1, 0}) * glm::inverse(math::LookRotation(aimAxis, upAxis));
  glm::quat parentWorld = target->parent() ? target->parent()->rotation() : glm::quat(1, 0, 0, 0);
  glm::quat localAim = glm::normalize(glm::inverse(parentWorld) * worldAim);
  glm::quat out = w <= 0.0f ? base : math::Slerp(base, localAim, w);
  target->SetLocalRotation(out);
  base_ = base;
  writtenRotation_ = out;
  written_ = w > 0.0f;
}

void RegisterMultiAimConstraint() {
  auto& r = TypeRegistry::Get();
  r.Register<MultiAimConstraint>("MultiAimConstraint")
      .Field("weight", &MultiAimConstraint::weight)
      .Field("constrainedObject", &MultiAimConstraint::constrainedObject)
      .Field("sourceObject", &MultiAimConstraint::sourceObject)
      .Field("aimAxis", &MultiAimConstraint::aimAxis)
      .Field("upAxis", &MultiAimConstraint::upAxis)
      .Field("rig", &MultiAimConstraint::rig)
      .Property("effectiveWeight", [](MultiAimConstraint& c) { return c.effectiveWeight(); });
}

}  // namespace vh
