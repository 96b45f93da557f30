/*
 * Picks an outline by searching the lower-cased sprite name for known words, with a plain
 * rectangle when none is found.
 */
#include "app/desktop/sprite_shapes.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace vh::desktop {

SpriteShape ShapeOfSprite(std::string_view sprite) {
  if (sprite.empty()) return {};
  std::string s(sprite);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  auto has = [&](const char* w) { return s.find(w) != std::string::npos; };
  // The first match wins, so the order matters: "Heart_Button" gives a heart, not a rounded
  // rectangle.
  if (has("heart")) return {QuadShape::Heart, 0.0f};
  if (has("star")) return {QuadShape::Star, 0.0f};
  if (has("circle") || has("round") || has("dot") || has("knob") || has("ring") || has("coin"))
    return {QuadShape::Ellipse, 0.0f};
  if (has("button") || has("panel") || has("frame") || has("box") || has("bar") || has("bubble"))
    return {QuadShape::RoundedRect, 0.25f};
  return {};
}

}  // namespace vh::desktop
