#pragma once
// Engine-style 2D physics queries on the running runtime's world. Like the 3D ones they first bring
// the world up to date with transforms moved by code, and they do not allocate; results name colliders
// by checked reference (Ref).
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/layer_mask.h"
#include "platform/core/object.h"

namespace vh {

class Collider2D;
class Transform;

struct RaycastHit2D {
  Ref<Collider2D> collider;        // checked: null when nothing was hit, or once it is destroyed
  glm::vec2 point{0.0f};           // world
  glm::vec2 normal{0.0f};          // world, unit
  float distance = 0.0f;           // world units from the origin
  float fraction = 0.0f;           // distance / the ray's length
  explicit operator bool() const { return collider.get() != nullptr; }
  [[nodiscard]] Transform* transform() const;
};

struct Physics2D {
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // An unbounded 2D ray is cast this far (world units).
  static constexpr float kMaxRayLength = 100000.0f;

  [[nodiscard]] static glm::vec2 gravity();  // units/s², (0, -9.81)

  // The closest collider on the mask along the ray. A ray starting inside a collider does not hit it.
  static RaycastHit2D Raycast(const glm::vec2& origin, const glm::vec2& direction, float distance = kInfinity,
                              LayerMask layerMask = LayerMask::Everything());
  // A collider on the mask touching the circle (the oldest one when several do), or null.
  static Ref<Collider2D> OverlapCircle(const glm::vec2& point, float radius,
                                       LayerMask layerMask = LayerMask::Everything());
  // All of them, in creation order, into `out` (cleared first); returns the count.
  static int OverlapCircle(const glm::vec2& point, float radius, LayerMask layerMask,
                           std::vector<Ref<Collider2D>>& out);
};

}  // namespace vh
