#pragma once
// 3D colliders: the shapes a game object takes part in physics with. A collider is in the physics
// world while it is enabled and its object is active; its world pose and lossy scale come from the
// object's transform, which the world follows before every fixed step and before every query.
//
// Scale, as the engine applies it: a box's size and centre scale per axis; a sphere's radius by the
// largest axis; a capsule's radius by the larger of the two cross axes and its height by its own axis;
// a convex hull's points per axis. Shape fields (size, radius, points, isTrigger) set right after the
// collider is added are seen by the next query; later changes take effect at the next fixed step (or
// Physics::SyncTransforms).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace vh {

class Rigidbody;
namespace detail {
class World3D;
enum class ShapeKind : std::uint8_t;
}  // namespace detail

class Collider : public Component {
 public:
  bool isTrigger = false;  // reports overlaps (OnTriggerEnter/Stay/Exit) and pushes nothing

  Collider();
  // The Rigidbody on the same object, if any.
  [[nodiscard]] Rigidbody* attachedRigidbody() const;
  // True while the collider takes part in physics (enabled, object active).
  [[nodiscard]] bool inWorld() const { return serial_ != 0; }

  // What the world builds this collider from, in the transform's unscaled local frame.
  struct Shape {
    detail::ShapeKind kind;
    glm::vec3 center{0.0f};  // local units
    glm::vec3 size{1.0f};    // box: local units
    float radius = 0.5f;     // sphere, capsule: local units
    float height = 2.0f;     // capsule, end to end: local units
    int direction = 1;       // capsule axis: 0 x, 1 y, 2 z
    const std::vector<glm::vec3>* points = nullptr;  // convex hull: local units
  };
  [[nodiscard]] virtual Shape shape() const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class detail::World3D;
  std::uint64_t creationOrder_;  // queries list colliders in creation order
  std::uint32_t serial_ = 0;     // this registration in the world; 0 while out of it
  std::uint32_t slot_ = 0;
};

class BoxCollider final : public Collider {
 public:
  glm::vec3 center{0.0f};  // local units
  glm::vec3 size{1.0f};    // local units, full edge lengths
  [[nodiscard]] Shape shape() const override;
};

class SphereCollider final : public Collider {
 public:
  glm::vec3 center{0.0f};  // local units
  float radius = 0.5f;     // local units
  [[nodiscard]] Shape shape() const override;
};

class CapsuleCollider final : public Collider {
 public:
  glm::vec3 center{0.0f};  // local units
  float radius = 0.5f;     // local units
  float height = 2.0f;     // local units, end to end including the caps (at least 2 × radius)
  int direction = 1;       // axis of the capsule: 0 x, 1 y, 2 z
  [[nodiscard]] Shape shape() const override;
};

// A convex volume given by points (the hull of them), for authored trigger volumes such as a
// watcher's view prism. Points that span no volume make an inert collider (with a warning).
class ConvexHullCollider final : public Collider {
 public:
  std::vector<glm::vec3> points;  // local units
  [[nodiscard]] Shape shape() const override;
};

// Registers Collider, BoxCollider, SphereCollider, CapsuleCollider and ConvexHullCollider with the type registry.
void RegisterColliders();

}  // namespace vh
