#pragma once
// A TrueType font baked once into an alpha atlas with stb_truetype, at a size large enough that UI
// text is drawn scaled down (linear filtering with mipmaps keeps it smooth at every window size).
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "app/desktop/gl.h"
#include "app/desktop/mip_chain.h"

namespace vh::desktop {

struct Glyph {
  glm::vec2 min{0.0f}, max{0.0f};      // quad relative to the pen on the baseline, em units, y up
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // atlas coordinates (uvMin at the quad's bottom-left)
  float advance = 0.0f;                // em units
};

// The CPU half of a font: the file read, the glyphs placed and the atlas rasterised with its mip
// levels. It touches no GL, so it can be made on another thread while the window opens; a Font on
// the GL thread uploads it.
struct FontAtlas {
  std::vector<unsigned char> data;  // the font file
  std::vector<unsigned char> info;  // stbtt_fontinfo over data, kept opaque here
  std::unordered_map<std::uint32_t, Glyph> glyphs;
  Glyph fallback;
  float ascent = 0.8f, descent = -0.2f, lineHeight = 1.15f;  // em units
  float emScale = 1.0f;                                        // font units to em
  std::vector<MipLevel> levels;                                // the atlas, then its mip levels
};

// Throws std::runtime_error when the file cannot be read or is not a font.
[[nodiscard]] FontAtlas BakeFontAtlas(const std::filesystem::path& file);

class Font {
 public:
  // Throws std::runtime_error when the file cannot be read or is not a font.
  explicit Font(const std::filesystem::path& file);
  // Uploads a baked atlas (on the thread whose GL context is current).
  explicit Font(FontAtlas atlas);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The glyph of a code point; a missing one gives the replacement box ('?' if even that is missing).
  [[nodiscard]] const Glyph& Get(std::uint32_t codepoint) const;
  [[nodiscard]] float Kerning(std::uint32_t a, std::uint32_t b) const;  // em units
  [[nodiscard]] float ascent() const { return ascent_; }    // em units above the baseline
  [[nodiscard]] float descent() const { return descent_; }  // em units, negative
  [[nodiscard]] float lineHeight() const { return lineHeight_; }  // em units
  [[nodiscard]] GLuint texture() const { return texture_; }

 private:
  std::vector<unsigned char> data_;
  std::vector<unsigned char> info_;  // stbtt_fontinfo, kept opaque here
  std::unordered_map<std::uint32_t, Glyph> glyphs_;
  Glyph fallback_;
  float ascent_ = 0.8f, descent_ = -0.2f, lineHeight_ = 1.15f;
  float emScale_ = 1.0f;  // font units to em
  GLuint texture_ = 0;
};

}  // namespace vh::desktop
