#include "platform/physics/physics_types.h"

#include <nlohmann/json.hpp>

#include "platform/core/reflection.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/rigidbody_2d.h"

namespace vh {

void RegisterPhysicsTypes() {
  auto& r = TypeRegistry::Get();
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
  r.Register<Rigidbody>("Rigidbody")
      .Inherits<Component>()
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("mass", &Rigidbody::mass)
      .Field("freezeRotation", &Rigidbody::freezeRotation)
      .Field("velocity", &Rigidbody::velocity);

  r.Register<Collider2D>("Collider2D")
      .Inherits<Component>()
      .Field("isTrigger", &Collider2D::isTrigger)
      .Field("offset", &Collider2D::offset);
  r.Register<BoxCollider2D>("BoxCollider2D").Inherits<Collider2D>().Field("size", &BoxCollider2D::size);
  r.Register<CircleCollider2D>("CircleCollider2D").Inherits<Collider2D>().Field("radius", &CircleCollider2D::radius);
  r.Register<Rigidbody2D>("Rigidbody2D")
      .Inherits<Component>()
      .Field("bodyType", &Rigidbody2D::bodyType)
      .Field("gravityScale", &Rigidbody2D::gravityScale)
      .Field("velocity", &Rigidbody2D::velocity);
}

}  // namespace vh
