#pragma once
// 2D colliders (Box2D) in the x–y plane: a box or a circle, placed by the object's transform (x, y
// and the rotation about z) and scaled by its lossy scale (a circle by the larger of x and y). A
// collider on an object with a Rigidbody2D moves with that body; one without is static, though code
// may move it. Triggers report OnTriggerEnter2D / OnTriggerExit2D to the components of both objects,
// whatever the body types (a kinematic bullet meets a kinematic player too).
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace vh {

class Rigidbody2D;
namespace detail {
class World2D;
}

class Collider2D : public Component {
 public:
  bool isTrigger = false;     // reports overlaps and pushes nothing
  glm::vec2 offset{0.0f};     // local units, from the transform origin

  Collider2D();
  // The Rigidbody2D on the same object, if any.
  [[nodiscard]] Rigidbody2D* attachedRigidbody() const;
  [[nodiscard]] bool inWorld() const { return serial_ != 0; }

  enum class Kind : std::uint8_t { Box, Circle };
  struct Shape {
    Kind kind = Kind::Box;
    glm::vec2 offset{0.0f};  // local units
    glm::vec2 size{1.0f};    // box: local units, full edge lengths
    float radius = 0.5f;     // circle: local units
  };
  [[nodiscard]] virtual Shape shape() const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class detail::World2D;
  std::uint64_t creationOrder_;
  std::uint32_t serial_ = 0;
  std::uint32_t slot_ = 0;
};

class BoxCollider2D final : public Collider2D {
 public:
  glm::vec2 size{1.0f};  // local units, full edge lengths
  [[nodiscard]] Shape shape() const override;
};

class CircleCollider2D final : public Collider2D {
 public:
  float radius = 0.5f;  // local units
  [[nodiscard]] Shape shape() const override;
};

// Registers Collider2D, BoxCollider2D and CircleCollider2D with the type registry.
void RegisterColliders2D();

}  // namespace vh
