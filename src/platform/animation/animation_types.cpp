/*
 * Binds the animator, rig and aim constraint components to text names in the type registry. Fields
 * are bound to members, while properties are computed when read, by calling the component.
 */
#include "platform/animation/animation_types.h"

#include "platform/animation/animator.h"
#include "platform/animation/multi_aim_constraint.h"
#include "platform/animation/rig.h"

namespace vh {

void RegisterAnimationTypes() {
  auto& r = TypeRegistry::Get();
  // The three state properties ask about layer 0, so a state on another layer does not show in
  // them. The handlers SetTrigger, ResetTrigger and Play lead to the ByName methods.
  r.Register<Animator>("Animator")
      .Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed)
      .Field("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable)
      .Field("applyRootMotion", &Animator::applyRootMotion)
      .Property("state", [](Animator& a) { return a.GetCurrentStateName(0); })
      .Property("normalizedTime", [](Animator& a) { return a.GetNormalizedTime(0); })
      .Property("isInTransition", [](Animator& a) { return a.IsInTransition(0); })
      .Handler("SetTrigger", &Animator::SetTriggerByName)
      .Handler("ResetTrigger", &Animator::ResetTriggerByName)
      .Handler("Play", &Animator::PlayByName)
      .Handler("Rebind", &Animator::Rebind);
  r.Register<Rig>("Rig").Field("weight", &Rig::weight);
  r.Register<RigBuilder>("RigBuilder").Field("rigs", &RigBuilder::rigs);
  // Both weight, the stored field, and effectiveWeight, the result of a method call, are exposed;
  // the second is a property, so it has no member to write to.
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
