/*
 * Ties 3D colliders to the physics world of their runtime. Enabling a collider adds it there, and
 * disabling or destroying it takes it out again, with a nonzero serial_ marking membership. In
 * between, the world learns of field edits through Reshaped() and gets the geometry by calling
 * shape(), which each concrete collider answers with a fresh description in local units.
 */
#include "platform/physics/collider.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/shape_geometry.h"
#include "platform/physics/world_3d.h"

namespace vh {
namespace {
std::uint64_t g_created = 0;  // colliders made so far in the process: the queries' stable order
}  // namespace

Collider::Collider() : creationOrder_(++g_created) {}

// Edit() calls this before it hands out the field, so the new value is not yet stored here. It
// also checks world_ first, which makes the dereference valid.
void Collider::Reshaped() { world_->Reshaped(*this); }

Rigidbody* Collider::attachedRigidbody() const { return GetComponent<Rigidbody>(); }

void Collider::OnEnable() { PhysicsWorld::Of(runtime()).world3D().Add(*this); }

void Collider::OnDisable() {
  // A serial of 0 means the collider is not registered, so there is nothing to remove.
  if (serial_ != 0) PhysicsWorld::Of(runtime()).world3D().Remove(*this);
}

void Collider::OnDestroy() {
  // Covers destruction while still registered; after a disable that cleared the serial, this does
  // nothing.
  if (serial_ != 0) PhysicsWorld::Of(runtime()).world3D().Remove(*this);
}

Collider::Shape BoxCollider::shape() const {
  Shape s{detail::ShapeKind::Box};
  s.center = center_;
  s.size = size_;
  return s;
}

Collider::Shape SphereCollider::shape() const {
  Shape s{detail::ShapeKind::Sphere};
  s.center = center_;
  s.radius = radius_;
  return s;
}

Collider::Shape CapsuleCollider::shape() const {
  Shape s{detail::ShapeKind::Capsule};
  s.center = center_;
  s.radius = radius_;
  s.height = height_;
  s.direction = direction_;
  return s;
}

Collider::Shape ConvexHullCollider::shape() const {
  Shape s{detail::ShapeKind::ConvexHull};
  // Lends the collider's own vector instead of copying it, so the Shape must not outlive the
  // collider.
  s.points = &points_;
  return s;
}

void RegisterColliders() {
  auto& r = TypeRegistry::Get();
  // Going through the Edit accessors lets a write by reflection notify the world. Merely fetching
  // the reference counts as an edit too.
  r.Register<Collider>("Collider").Inherits<Component>().Field("isTrigger", [](Collider& c) -> bool& { return c.EditIsTrigger(); });

  r.Register<BoxCollider>("BoxCollider")
      .Inherits<Collider>()
      .Field("center", [](BoxCollider& c) -> auto& { return c.EditCenter(); })
      .Field("size", [](BoxCollider& c) -> auto& { return c.EditSize(); });

  r.Register<SphereCollider>("SphereCollider")
      .Inherits<Collider>()
      .Field("center", [](SphereCollider& c) -> auto& { return c.EditCenter(); })
      .Field("radius", [](SphereCollider& c) -> auto& { return c.EditRadius(); });

  r.Register<CapsuleCollider>("CapsuleCollider")
      .Inherits<Collider>()
      .Field("center", [](CapsuleCollider& c) -> auto& { return c.EditCenter(); })
      .Field("radius", [](CapsuleCollider& c) -> auto& { return c.EditRadius(); })
      .Field("height", [](CapsuleCollider& c) -> auto& { return c.EditHeight(); })
      .Field("direction", [](CapsuleCollider& c) -> auto& { return c.EditDirection(); });

  r.Register<ConvexHullCollider>("ConvexHullCollider")
      .Inherits<Collider>()
      .Field("points", [](ConvexHullCollider& c) -> auto& { return c.EditPoints(); });
}

}  // namespace vh
