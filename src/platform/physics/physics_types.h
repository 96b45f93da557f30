#pragma once
// Registers the physics components (3D and 2D colliders and bodies) with their fields, so that content
// can create and configure them. Idempotent.
namespace vh {
void RegisterPhysicsTypes();
}
