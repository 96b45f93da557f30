#pragma once
// The game's sprites are drawn as shapes: the content names a sprite ("heart", "circle", "button"),
// and the desktop picks the outline from the name. Unnamed images are plain rectangles.
#include <string_view>

#include "app/desktop/ui_batch.h"

namespace vh::desktop {

struct SpriteShape {
  QuadShape shape = QuadShape::Rect;
  float cornerFraction = 0.0f;  // rounded rectangles: radius as a fraction of the shorter side
};

[[nodiscard]] SpriteShape ShapeOfSprite(std::string_view sprite);

}  // namespace vh::desktop
