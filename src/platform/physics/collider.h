#pragma once
// 3D colliders: the shapes a game object takes part in physics with. A collider is in the physics
// world while it is enabled and its object is active; its world pose and lossy scale come from the
// object's transform, which the world follows before every fixed step and before every query.
//
// Scale, as the engine applies it: a box's size and centre scale per axis; a sphere's radius by the
// largest axis; a capsule's radius by the larger of the two cross axes and its height by its own axis;
// a convex hull's points per axis. Shape fields (size, radius, points, isTrigger) are written through
// setters, which tell the world: the next query or fixed step sees the new shape.
#include <cstddef>
#include <cstdint>
#include <utility>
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
  Collider();
  // Reports overlaps (OnTriggerEnter/Stay/Exit) and pushes nothing.
  [[nodiscard]] bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool on) { Edit(isTrigger_) = on; }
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

  // A shape field itself, with the world told that it changes: for code that writes in place right
  // away (content, reflection). Do not keep the reference.
  [[nodiscard]] bool& EditIsTrigger() { return Edit(isTrigger_); }

 protected:
  template <class V>
  V& Edit(V& field) {
    if (world_) Reshaped();
    return field;
  }

 private:
  friend class detail::World3D;
  void Reshaped();
  bool isTrigger_ = false;
  std::uint64_t creationOrder_;  // queries list colliders in creation order
  std::uint32_t serial_ = 0;     // this registration in the world; 0 while out of it
  std::uint32_t slot_ = 0;
  detail::World3D* world_ = nullptr;  // while in it
};

class BoxCollider final : public Collider {
 public:
  [[nodiscard]] const glm::vec3& center() const { return center_; }  // local units
  [[nodiscard]] const glm::vec3& size() const { return size_; }      // local units, full edge lengths
  void SetCenter(const glm::vec3& c) { Edit(center_) = c; }
  void SetSize(const glm::vec3& s) { Edit(size_) = s; }
  [[nodiscard]] glm::vec3& EditCenter() { return Edit(center_); }
  [[nodiscard]] glm::vec3& EditSize() { return Edit(size_); }
  [[nodiscard]] Shape shape() const override;

 private:
  glm::vec3 center_{0.0f};
  glm::vec3 size_{1.0f};
};

class SphereCollider final : public Collider {
 public:
  [[nodiscard]] const glm::vec3& center() const { return center_; }  // local units
  [[nodiscard]] float radius() const { return radius_; }              // local units
  void SetCenter(const glm::vec3& c) { Edit(center_) = c; }
  void SetRadius(float r) { Edit(radius_) = r; }
  [[nodiscard]] glm::vec3& EditCenter() { return Edit(center_); }
  [[nodiscard]] float& EditRadius() { return Edit(radius_); }
  [[nodiscard]] Shape shape() const override;

 private:
  glm::vec3 center_{0.0f};
  float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
 public:
  [[nodiscard]] const glm::vec3& center() const { return center_; }  // local units
  [[nodiscard]] float radius() const { return radius_; }              // local units
  // Local units, end to end including the caps (at least 2 × radius).
  [[nodiscard]] float height() const { return height_; }
  [[nodiscard]] int direction() const { return direction_; }  // axis of the capsule: 0 x, 1 y, 2 z
  void SetCenter(const glm::vec3& c) { Edit(center_) = c; }
  void SetRadius(float r) { Edit(radius_) = r; }
  void SetHeight(float h) { Edit(height_) = h; }
  void SetDirection(int axis) { Edit(direction_) = axis; }
  [[nodiscard]] glm::vec3& EditCenter() { return Edit(center_); }
  [[nodiscard]] float& EditRadius() { return Edit(radius_); }
  [[nodiscard]] float& EditHeight() { return Edit(height_); }
  [[nodiscard]] int& EditDirection() { return Edit(direction_); }
  [[nodiscard]] Shape shape() const override;

 private:
  glm::vec3 center_{0.0f};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

// A convex volume given by points (the hull of them), for authored trigger volumes such as a
// watcher's view prism. Points that span no volume make an inert collider (with a warning).
class ConvexHullCollider final : public Collider {
 public:
  [[nodiscard]] const std::vector<glm::vec3>& points() const { return points_; }  // local units
  void SetPoints(std::vector<glm::vec3> p) { Edit(points_) = std::move(p); }
  // Copies into the points' own storage (no allocation once it is large enough).
  void SetPoints(const glm::vec3* p, std::size_t n) { Edit(points_).assign(p, p + n); }
  [[nodiscard]] std::vector<glm::vec3>& EditPoints() { return Edit(points_); }
  [[nodiscard]] Shape shape() const override;

 private:
  std::vector<glm::vec3> points_;
};

// Registers Collider, BoxCollider, SphereCollider, CapsuleCollider and ConvexHullCollider with the type registry.
void RegisterColliders();

}  // namespace vh
