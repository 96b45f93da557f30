#pragma once
// A polyline drawn through its positions (world space, or the object's local space when
// useWorldSpace is off), with a width and a colour that run from the first point to the last.
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/material.h"

namespace vh {

class LineRenderer : public Component {
 public:
  std::vector<glm::vec3> positions;  // units
  float startWidth = 1.0f;           // units
  float endWidth = 1.0f;             // units
  float widthMultiplier = 1.0f;
  glm::vec4 startColor{1.0f};        // RGBA 0..1
  glm::vec4 endColor{1.0f};
  bool useWorldSpace = true;
  bool loop = false;                 // also join the last point to the first
  Ref<Material> material;

  [[nodiscard]] int positionCount() const { return static_cast<int>(positions.size()); }
  // Grows with points at the origin or drops points from the end; keeps the storage.
  void SetPositionCount(int count);
  // An index outside 0..positionCount-1 logs an error and changes nothing.
  void SetPosition(int index, const glm::vec3& position);
  [[nodiscard]] glm::vec3 GetPosition(int index) const;
  // Sets positionCount to the number of points given.
  void SetPositions(std::span<const glm::vec3> points);
  // Width at a fraction 0..1 along the line (units).
  [[nodiscard]] float WidthAt(float t) const;
};

// Registers LineRenderer with the type registry.
void RegisterLineRenderer();

}  // namespace vh
