/*
 * Puts 2D colliders into their runtime's 2D world when enabled and takes them out when disabled or
 * destroyed, using a nonzero serial_ as the sign of membership. Each concrete collider describes
 * itself through shape() from its current public fields.
 */
#include "platform/physics/collider_2d.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/physics/world_2d.h"

namespace vh {
namespace {
std::uint64_t g_created2d = 0;  // 2D colliders made so far in the process: the queries' stable order
}  // namespace

Collider2D::Collider2D() : creationOrder_(++g_created2d) {}

Rigidbody2D* Collider2D::attachedRigidbody() const { return GetComponent<Rigidbody2D>(); }

void Collider2D::OnEnable() { PhysicsWorld::Of(runtime()).world2D().Add(*this); }

void Collider2D::OnDisable() {
  if (serial_ != 0) PhysicsWorld::Of(runtime()).world2D().Remove(*this);
}

void Collider2D::OnDestroy() {
  // Needed for a collider destroyed while registered; a zero serial skips a second removal.
  if (serial_ != 0) PhysicsWorld::Of(runtime()).world2D().Remove(*this);
}

Collider2D::Shape BoxCollider2D::shape() const { return Shape{Kind::Box, offset, size, 0.0f}; }

// The fields are positional: kind, offset, size, radius. A circle zeroes the size, just as a box
// zeroes the radius.
Collider2D::Shape CircleCollider2D::shape() const { return Shape{Kind::Circle, offset, glm::vec2(0.0f), radius}; }

void RegisterColliders2D() {
  // Fields are registered as plain member pointers, so writing one by reflection sends the world
  // no notice.
  auto& r = TypeRegistry::Get();
  r.Register<Collider2D>("Collider2D")
      .Inherits<Component>()
      .Field("isTrigger", &Collider2D::isTrigger)
      .Field("offset", &Collider2D::offset);

  r.Register<BoxCollider2D>("BoxCollider2D").Inherits<Collider2D>().Field("size", &BoxCollider2D::size);

  r.Register<CircleCollider2D>("CircleCollider2D").Inherits<Collider2D>().Field("radius", &CircleCollider2D::radius);
}

}  // namespace vh
