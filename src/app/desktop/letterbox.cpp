/*
 * Fits a picture of fixed aspect into a drawable and converts points between window and runtime
 * screen coordinates. Both conversions rely on the origin and size that Fit computed, so they need
 * the same drawable it was given.
 */
#include "app/desktop/letterbox.h"

#include <algorithm>
#include <cmath>

namespace vh::desktop {

Letterbox Letterbox::Fit(glm::ivec2 drawable, float aspect) {
  Letterbox b;
  drawable = glm::max(drawable, glm::ivec2(1));
  if (!(aspect > 0.0f)) aspect = 1.0f;
  float w = static_cast<float>(drawable.x), h = static_cast<float>(drawable.y);
  // With a 1000x1000 drawable and aspect 0.5625 the ratio 1 is larger, so the width becomes 563
  // and the left bar 218.
  if (w / h > aspect) {
    // Too wide: bars left and right.
    b.size = {std::max(1, static_cast<int>(std::lround(h * aspect))), drawable.y};
  } else {
    b.size = {drawable.x, std::max(1, static_cast<int>(std::lround(w / aspect)))};
  }
  b.origin = (drawable - b.size) / 2;
  return b;
}

glm::vec2 Letterbox::ToScreen(glm::vec2 p, glm::ivec2 drawable, glm::vec2 screenSize, bool* inside) const {
  // Flip to bottom-left, then into the picture.
  glm::vec2 bl(p.x, static_cast<float>(drawable.y) - p.y);
  glm::vec2 t = (bl - glm::vec2(origin)) / glm::vec2(size);
  // Tested before the clamp below, which moves a point on a bar to the nearest picture edge.
  if (inside) *inside = t.x >= 0.0f && t.y >= 0.0f && t.x <= 1.0f && t.y <= 1.0f;
  return glm::clamp(t, glm::vec2(0.0f), glm::vec2(1.0f)) * screenSize;
}

glm::vec2 Letterbox::FromScreen(glm::vec2 screen, glm::ivec2 drawable, glm::vec2 screenSize) const {
  glm::vec2 bl = glm::vec2(origin) + screen / screenSize * glm::vec2(size);
  return {bl.x, static_cast<float>(drawable.y) - bl.y};
}

}  // namespace vh::desktop
