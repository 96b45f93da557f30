#pragma once
// A 2D body (Box2D) for the 2D colliders on its own object. Dynamic bodies fall under gravity ×
// gravityScale and write their pose (x, y and the rotation about z) and velocity back after every
// fixed step; kinematic bodies move only by code; static ones not at all. Fields are read at the start
// of every fixed step. Code that moves the transform places the body there (a teleport).
#include <cstdint>
#include <optional>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/codec.h"
#include "platform/core/component.h"

namespace vh {

namespace detail {
class World2D;
}

enum class RigidbodyType2D : std::uint8_t { Dynamic = 0, Kinematic = 1, Static = 2 };

template <>
struct EnumNames<RigidbodyType2D> {
  static constexpr std::pair<const char*, int> names[] = {{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}};
  static constexpr int count = 3;
};

class Rigidbody2D final : public Component {
 public:
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  float gravityScale = 1.0f;  // times the world's gravity
  glm::vec2 velocity{0.0f};   // units/s; assign to change it (dynamic and kinematic bodies)

  // Moves the body during the next fixed step: a kinematic body sweeps there (pushing dynamic ones),
  // the others are placed there.
  void MovePosition(const glm::vec2& position);
  void MoveRotation(float degrees);
  void MoveRotation(const glm::quat& rotation);  // its angle about z
  // Places the body (and its transform) now.
  void SetPosition(const glm::vec2& position);
  void SetRotation(float degrees);
  // A pending move's target, else the transform's pose.
  [[nodiscard]] glm::vec2 position() const;
  [[nodiscard]] float rotation() const;  // degrees about z

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class detail::World2D;
  std::optional<glm::vec2> movePosition_;
  std::optional<float> moveRotation_;  // degrees
  std::uint32_t slot_ = 0;             // 0 while not in the world
};

// Registers Rigidbody2D with the type registry.
void RegisterRigidbody2D();

}  // namespace vh
