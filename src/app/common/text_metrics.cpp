/*
 * Measures where a UI text's lines fall in its rect from stb_truetype's glyph metrics, without
 * drawing. The constructor loads the font and derives factors per em; Ui shares one instance for
 * the UI font. Layout turns tagged text into characters with their own size and colour, wraps them
 * greedily by Advance, then aligns the box of all lines within the rect.
 */
#include "app/common/text_metrics.h"

#include "app/common/rich_text.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <stb_truetype.h>

namespace vh {

// The font info points into data instead of copying it, so those bytes must stay alive and unmoved
// while info is in use.
struct TextMetrics::Impl {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float emScale = 1.0f;
  float ascent = 0.8f, lineHeight = 1.15f;  // em units

  float Advance(const std::vector<RichChar>& cs, std::size_t k) const {
    int adv = 0, lsb = 0;
    int cp = static_cast<int>(cs[k].cp);
    if (stbtt_FindGlyphIndex(&info, cp) == 0) cp = 0xFFFD;  // the desktop draws the replacement box
    stbtt_GetCodepointHMetrics(&info, cp, &adv, &lsb);
    float a = static_cast<float>(adv) * emScale;
    if (k + 1 < cs.size() && cs[k + 1].size == cs[k].size)
      a += static_cast<float>(stbtt_GetCodepointKernAdvance(&info, static_cast<int>(cs[k].cp),
                                                            static_cast<int>(cs[k + 1].cp))) *
           emScale;
    return a * cs[k].size;
  }
};

TextMetrics::TextMetrics(const std::filesystem::path& fontFile) : impl_(std::make_unique<Impl>()) {
  std::ifstream in(fontFile, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read font " + fontFile.string());
  impl_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  int offset = stbtt_GetFontOffsetForIndex(impl_->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->data.data(), offset))
    throw std::runtime_error("not a font: " + fontFile.string());
  impl_->emScale = stbtt_ScaleForMappingEmToPixels(&impl_->info, 1.0f);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl_->info, &asc, &desc, &gap);
  impl_->ascent = static_cast<float>(asc) * impl_->emScale;
  // stb gives the descent as a negative number, so subtracting it adds: 1900, -500 and 0 at 2000
  // units per em give 1.2.
  impl_->lineHeight = static_cast<float>(asc - desc + gap) * impl_->emScale;
}

TextMetrics::~TextMetrics() = default;

// The static is initialised once and keeps a failure too: after a nullptr, later calls do not try
// the file again.
const TextMetrics* TextMetrics::Ui() {
  static const std::unique_ptr<TextMetrics> ui = []() -> std::unique_ptr<TextMetrics> {
    try {
      return std::make_unique<TextMetrics>(VH_FONT_FILE);
    } catch (const std::exception&) {
      return nullptr;
    }
  }();
  return ui.get();
}

TextMetrics::Block TextMetrics::Layout(std::string_view text, const Rect& rect, float size, TextAnchor alignment,
                                       glm::vec4 colour) const {
  Block block;
  block.rect = Rect{rect.min, {0.0f, 0.0f}};
  if (text.empty() || size <= 0.0f) return block;
  std::vector<RichChar> cs = ParseRichText(text, colour, size);
  // Lines as the desktop wraps them: at the last space before the rect's width, or mid-word when a
  // word alone is wider; newlines always; trailing spaces do not count.
  float widest = 0.0f, total = 0.0f;
  std::size_t start = 0;
  while (start <= cs.size()) {
    float width = 0.0f;
    std::size_t lastSpace = std::string::npos;
    std::size_t k = start;
    for (; k < cs.size() && cs[k].cp != '\n'; ++k) {
      float adv = impl_->Advance(cs, k);
      // A line's first character is accepted however wide it is, so a very narrow rect cannot
      // stall the loop. A space never triggers the wrap; it may overrun and is trimmed below.
      if (width + adv > rect.size.x + 1e-3f && k > start && cs[k].cp != ' ') {
        if (lastSpace != std::string::npos) k = lastSpace;
        break;
      }
      if (cs[k].cp == ' ') lastSpace = k;
      width += adv;
    }
    std::size_t e = k;
    while (e > start && cs[e - 1].cp == ' ') --e;
    float w = 0.0f, maxSize = 0.0f;
    for (std::size_t j = start; j < e; ++j) {
      w += impl_->Advance(cs, j);
      maxSize = std::max(maxSize, cs[j].size);
      if (cs[j].cp != ' ') {
        block.empty = false;
        if (std::find(block.colours.begin(), block.colours.end(), cs[j].colour) == block.colours.end())
          block.colours.push_back(cs[j].colour);
      }
    }
    // A blank line takes the size of the character at its start, such as its own newline, or of
    // the last character after a trailing newline.
    if (maxSize == 0.0f) maxSize = cs.empty() ? 0.0f : cs[std::min(start, cs.size() - 1)].size;
    widest = std::max(widest, w);
    total += maxSize * impl_->lineHeight;
    if (k >= cs.size()) break;
    // Only a newline or space at the break is consumed; a split word resumes at k. A trailing
    // newline leaves start equal to cs.size(), which gives one more, blank line.
    start = k + ((cs[k].cp == '\n' || cs[k].cp == ' ') ? 1 : 0);
    if (start > cs.size()) break;
  }
  int a = static_cast<int>(alignment);
  int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  float top = rect.max().y;
  // With min.y 100, height 200 and total 60, top is 230 and the block's bottom 170.
  if (row == 1) top = rect.min.y + rect.size.y * 0.5f + total * 0.5f;
  if (row == 2) top = rect.min.y + total;
  float left = rect.min.x;
  if (column == 1) left = rect.min.x + (rect.size.x - widest) * 0.5f;
  if (column == 2) left = rect.max().x - widest;
  block.rect = Rect{{left, top - total}, {widest, total}};
  return block;
}

}  // namespace vh
