#pragma once
// A rigid body for the colliders on its own object. Dynamic bodies fall under gravity and are pushed
// by contacts; after every fixed step they write their pose to the transform and their velocity to
// `velocity`. Kinematic bodies are moved only by code (their transform, or MovePosition and
// MoveRotation for a move that pushes dynamic bodies on the way) and are never pushed. Objects with
// colliders and no Rigidbody are static, though code may still move them.
//
// Fields are read at the start of every fixed step: switching isKinematic from true to false at run
// time makes the body dynamic from that step on, starting with `velocity`.
#include <cstdint>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"

namespace vh {

namespace detail {
class World3D;
}

class Rigidbody final : public Component {
 public:
  bool isKinematic = false;
  bool useGravity = true;
  float mass = 1.0f;            // kg
  bool freezeRotation = false;  // contacts do not turn the body
  glm::vec3 velocity{0.0f};     // m/s, world; assign to change it (dynamic bodies)

  // Moves the body to a world pose during the next fixed step. A kinematic body sweeps there and pushes
  // what it meets; a dynamic one is placed there.
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);
  // The body's world pose: a pending move's target, else the transform's.
  [[nodiscard]] glm::vec3 position() const;
  [[nodiscard]] glm::quat rotation() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class detail::World3D;
  std::optional<glm::vec3> movePosition_;
  std::optional<glm::quat> moveRotation_;
  std::uint32_t slot_ = 0;  // 0 while not in the world
};

// Registers Rigidbody with the type registry.
void RegisterRigidbody();

}  // namespace vh
