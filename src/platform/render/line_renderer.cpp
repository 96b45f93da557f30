/*
 * Edits the point list of a polyline, works out its width at a given fraction and registers its
 * fields. The points live in one public vector whose size is the position count, so there is no
 * separate count to keep in step.
 */
#include "platform/render/line_renderer.h"

#include "platform/core/math.h"
#include "platform/core/reflection.h"

namespace vh {

void LineRenderer::SetPositionCount(int count) {
  // Clamped before the cast: -1 as a size_t would be an enormous size.
  positions.resize(static_cast<std::size_t>(count < 0 ? 0 : count), glm::vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
  if (index < 0 || index >= positionCount()) {
    Debug::LogErrorf("LineRenderer on '{}': position index {} is outside 0..{}", gameObject().Path(), index,
                     positionCount() - 1);
    return;
  }
  positions[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  // Unlike SetPosition this logs nothing, so a bad index looks the same as a point at the origin.
  if (index < 0 || index >= positionCount()) return glm::vec3(0.0f);
  return positions[static_cast<std::size_t>(index)];
}

// The span must not view positions itself, because assign overwrites the storage it reads from.
void LineRenderer::SetPositions(std::span<const glm::vec3> points) { positions.assign(points.begin(), points.end()); }

// Widths 1 and 3 with multiplier 0.5 give 1 at the middle.
float LineRenderer::WidthAt(float t) const { return math::Lerp(startWidth, endWidth, t) * widthMultiplier; }

void RegisterLineRenderer() {
  auto& r = TypeRegistry::Get();
  r.Register<LineRenderer>("LineRenderer")
      .Field("positions", &LineRenderer::positions)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("widthMultiplier", &LineRenderer::widthMultiplier)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop)
      .Field("material", &LineRenderer::material)
      .Property("positionCount", [](LineRenderer& l) { return l.positionCount(); });
}

}  // namespace vh
