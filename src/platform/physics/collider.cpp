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

Rigidbody* Collider::attachedRigidbody() const { return GetComponent<Rigidbody>(); }

void Collider::OnEnable() { PhysicsWorld::Of(runtime()).world3D().Add(*this); }

void Collider::OnDisable() {
  if (serial_ != 0) PhysicsWorld::Of(runtime()).world3D().Remove(*this);
}

void Collider::OnDestroy() {
  if (serial_ != 0) PhysicsWorld::Of(runtime()).world3D().Remove(*this);
}

Collider::Shape BoxCollider::shape() const {
  Shape s{detail::ShapeKind::Box};
  s.center = center;
  s.size = size;
  return s;
}

Collider::Shape SphereCollider::shape() const {
  Shape s{detail::ShapeKind::Sphere};
  s.center = center;
  s.radius = radius;
  return s;
}

Collider::Shape CapsuleCollider::shape() const {
  Shape s{detail::ShapeKind::Capsule};
  s.center = center;
  s.radius = radius;
  s.height = height;
  s.direction = direction;
  return s;
}

Collider::Shape ConvexHullCollider::shape() const {
  Shape s{detail::ShapeKind::ConvexHull};
  s.points = &points;
  return s;
}

void RegisterColliders() {
  auto& r = TypeRegistry::Get();
  r.Register<Collider>("Collider").Inherits<Component>().Field("isTrigger", &Collider::isTrigger);

  r.Register<BoxCollider>("BoxCollider")
      .Inherits<Collider>()
      .Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size);

  r.Register<SphereCollider>("SphereCollider")
      .Inherits<Collider>()
      .Field("center", &SphereCollider::center)
      .Field("radius", &SphereCollider::radius);

  r.Register<CapsuleCollider>("CapsuleCollider")
      .Inherits<Collider>()
      .Field("center", &CapsuleCollider::center)
      .Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);

  r.Register<ConvexHullCollider>("ConvexHullCollider")
      .Inherits<Collider>()
      .Field("points", &ConvexHullCollider::points);
}

}  // namespace vh
