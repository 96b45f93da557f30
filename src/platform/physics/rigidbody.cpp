/*
 * Ties the 3D body component to the world of its runtime and its fields to the type registry.
 * Enabling adds it to World3D and disabling or destroying takes it out, while a requested move
 * only waits in an optional, which the pose getters prefer to the transform.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/reflection.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_3d.h"

namespace vh {

void Rigidbody::MovePosition(const glm::vec3& p) { movePosition_ = p; }
void Rigidbody::MoveRotation(const glm::quat& r) { moveRotation_ = r; }

glm::vec3 Rigidbody::position() const { return movePosition_ ? *movePosition_ : transform().position(); }
glm::quat Rigidbody::rotation() const { return moveRotation_ ? *moveRotation_ : transform().rotation(); }

void Rigidbody::OnEnable() { PhysicsWorld::Of(runtime()).world3D().Add(*this); }

// With slot_ at 0 there is nothing to remove, so a destroy that follows a disable skips the world
// lookup.
void Rigidbody::OnDisable() {
  if (slot_ != 0) PhysicsWorld::Of(runtime()).world3D().Remove(*this);
}

void Rigidbody::OnDestroy() {
  if (slot_ != 0) PhysicsWorld::Of(runtime()).world3D().Remove(*this);
}

void RegisterRigidbody() {
  auto& r = TypeRegistry::Get();
  r.Register<Rigidbody>("Rigidbody")
      .Inherits<Component>()
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("mass", &Rigidbody::mass)
      .Field("freezeRotation", &Rigidbody::freezeRotation)
      .Field("velocity", &Rigidbody::velocity);
}

}  // namespace vh
