#pragma once
// Lays a UI text out in its rect as the engine's Text does by default: words wrap at the rect's
// width, lines may run past its bottom, the nine alignments place the block, and the rich-text tags
// <color=#rrggbb[aa]>, <color=name>, <b>, <i> and <size=N> are read (bold and italic are drawn
// regular).
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "app/desktop/font.h"
#include "app/desktop/ui_batch.h"
#include "platform/core/transform.h"
#include "platform/ui/text.h"

namespace vh::desktop {

struct TextBlock {
  float size = 14.0f;  // canvas units per em
  TextAnchor alignment = TextAnchor::UpperLeft;
  glm::vec4 color{1.0f};
  bool wrap = true;
};

// Appends one glyph quad per visible character.
void LayoutText(const Font& font, std::string_view text, const Rect& rect, const TextBlock& block,
                std::vector<Quad>& out);

// The width of one line of plain text, canvas units.
float MeasureLine(const Font& font, std::string_view text, float size);

}  // namespace vh::desktop
