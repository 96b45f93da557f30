#pragma once
// Where a UI text's lines fall in its rect, measured with the UI font without a window: the same
// font file, tags and wrapping as the desktop's text layout (app/desktop/text_layout.cpp, which
// draws the glyphs), so the headless layout checks see the block a player sees. The two are kept
// apart on purpose: the runner links no graphics, and the block's extent is all it needs.
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/transform.h"
#include "platform/ui/text.h"

namespace vh {

class TextMetrics {
 public:
  // Throws std::runtime_error when the file cannot be read or is not a font.
  explicit TextMetrics(const std::filesystem::path& fontFile);
  ~TextMetrics();
  TextMetrics(const TextMetrics&) = delete;
  TextMetrics& operator=(const TextMetrics&) = delete;

  // The UI font the front ends draw with, loaded once; nullptr when it cannot be read (the checks
  // then fall back on the texts' rects).
  [[nodiscard]] static const TextMetrics* Ui();

  struct Block {
    Rect rect;                       // the lines' box in canvas units: widest line by their heights
    std::vector<glm::vec4> colours;  // every colour a visible character is drawn in (tags included)
    bool empty = true;               // no visible character
  };
  // `size` in canvas units per em (the font size times the transform's vertical scale).
  [[nodiscard]] Block Layout(std::string_view text, const Rect& rect, float size, TextAnchor alignment,
                             glm::vec4 colour) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vh
