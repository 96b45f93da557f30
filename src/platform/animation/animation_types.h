#pragma once
// Registers the animation components (Animator, Rig, RigBuilder, MultiAimConstraint) with their fields
// and handlers, so that content can create and configure them. Idempotent.
namespace vh {

void RegisterAnimationTypes();

}  // namespace vh
