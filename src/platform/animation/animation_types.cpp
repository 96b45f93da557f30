/*
 * Calls the registration functions of the animator, the rig and the aim constraint in turn.
 */
#include "platform/animation/animation_types.h"

#include "platform/animation/animator.h"
#include "platform/animation/multi_aim_constraint.h"
#include "platform/animation/rig.h"

namespace vh {

void RegisterAnimationTypes() {
  RegisterAnimator();
  RegisterRig();
  RegisterMultiAimConstraint();
}

}  // namespace vh
