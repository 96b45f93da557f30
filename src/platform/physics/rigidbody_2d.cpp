/*
 * Holds the component side of a 2D body. MovePosition and MoveRotation only store a target, which
 * World2D applies in its next step and then clears; SetPosition and SetRotation write the
 * transform at once, and the world notices that at its next sync. Angles are degrees here and
 * radians inside the world.
 */
#include "platform/physics/rigidbody_2d.h"

#include <cmath>

#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_2d.h"

namespace vh {
namespace {

// The angle about z, from -180 to 180 degrees. A quarter turn has w = z = 0.7071, so this is
// atan2(1, 0), or 90.
float ZDegrees(const glm::quat& q) {
  return std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * math::kRad2Deg;
}

}  // namespace

void Rigidbody2D::MovePosition(const glm::vec2& p) { movePosition_ = p; }
void Rigidbody2D::MoveRotation(float degrees) { moveRotation_ = degrees; }
void Rigidbody2D::MoveRotation(const glm::quat& r) { moveRotation_ = ZDegrees(r); }

void Rigidbody2D::SetPosition(const glm::vec2& p) {
  Transform& t = transform();
  // Keeps the transform's z, since the body has only x and y.
  t.SetPosition(glm::vec3(p, t.position().z));
}

void Rigidbody2D::SetRotation(float degrees) { transform().SetRotation(math::AngleAxis(degrees, {0, 0, 1})); }

glm::vec2 Rigidbody2D::position() const {
  return movePosition_ ? *movePosition_ : glm::vec2(transform().position());
}

float Rigidbody2D::rotation() const { return moveRotation_ ? *moveRotation_ : ZDegrees(transform().rotation()); }

void Rigidbody2D::OnEnable() { PhysicsWorld::Of(runtime()).world2D().Add(*this); }

void Rigidbody2D::OnDisable() {
  if (slot_ != 0) PhysicsWorld::Of(runtime()).world2D().Remove(*this);
}

void Rigidbody2D::OnDestroy() {
  if (slot_ != 0) PhysicsWorld::Of(runtime()).world2D().Remove(*this);
}

void RegisterRigidbody2D() {
  auto& r = TypeRegistry::Get();
  r.Register<Rigidbody2D>("Rigidbody2D")
      .Inherits<Component>()
      .Field("bodyType", &Rigidbody2D::bodyType)
      .Field("gravityScale", &Rigidbody2D::gravityScale)
      .Field("velocity", &Rigidbody2D::velocity);
}

}  // namespace vh
