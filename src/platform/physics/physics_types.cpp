/*
 * Runs the registration of the 3D collider and body types, then of their 2D counterparts, as one
 * call.
 */
#include "platform/physics/physics_types.h"

#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/rigidbody_2d.h"

namespace vh {

void RegisterPhysicsTypes() {
  RegisterColliders();
  RegisterRigidbody();
  RegisterColliders2D();
  RegisterRigidbody2D();
}

}  // namespace vh
