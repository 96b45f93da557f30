#include "app/common/text_metrics.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include <stb_truetype.h>

namespace vh {
namespace {

std::uint32_t Decode(std::string_view s, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i++);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0 || c >= 0xF8) return 0xFFFD;
  std::uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

bool HexColour(std::string_view v, glm::vec4& out) {
  if (v.empty() || v[0] != '#') return false;
  v.remove_prefix(1);
  if (v.size() != 6 && v.size() != 8) return false;
  unsigned value = 0;
  auto r = std::from_chars(v.data(), v.data() + v.size(), value, 16);
  if (r.ec != std::errc() || r.ptr != v.data() + v.size()) return false;
  if (v.size() == 6) value = (value << 8) | 0xFF;
  out = glm::vec4((value >> 24) & 0xFF, (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF) / 255.0f;
  return true;
}

bool NamedColour(std::string_view v, glm::vec4& out) {
  static const std::pair<std::string_view, glm::vec4> kNames[] = {
      {"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},        {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}},   {"blue", {0, 0, 1, 1}},         {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.65f, 0, 1}}, {"purple", {0.5f, 0, 0.5f, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},     {"magenta", {1, 0, 1, 1}}};
  for (const auto& [name, c] : kNames)
    if (v == name) {
      out = c;
      return true;
    }
  return false;
}

struct Char {
  std::uint32_t cp;
  glm::vec4 colour;
  float size;
};

// Rich text into characters with their colour and size; unknown tags stay as text.
std::vector<Char> Parse(std::string_view s, glm::vec4 colour, float size) {
  std::vector<Char> out;
  std::vector<glm::vec4> colours{colour};
  std::vector<float> sizes{size};
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '<') {
      auto close = s.find('>', i);
      if (close != std::string_view::npos) {
        std::string_view tag = s.substr(i + 1, close - i - 1);
        bool known = true;
        if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i") {
        } else if (tag.starts_with("color=")) {
          glm::vec4 c;
          std::string_view v = tag.substr(6);
          if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
          if (HexColour(v, c) || NamedColour(v, c)) colours.push_back(glm::vec4(glm::vec3(c), c.a * colour.a));
          else known = false;
        } else if (tag == "/color") {
          if (colours.size() > 1) colours.pop_back();
        } else if (tag.starts_with("size=")) {
          float v = 0;
          auto r = std::from_chars(tag.data() + 5, tag.data() + tag.size(), v);
          if (r.ec == std::errc() && v > 0) sizes.push_back(v);
          else known = false;
        } else if (tag == "/size") {
          if (sizes.size() > 1) sizes.pop_back();
        } else {
          known = false;
        }
        if (known) {
          i = close + 1;
          continue;
        }
      }
    }
    std::uint32_t cp = Decode(s, i);
    if (cp == '\r') continue;
    if (cp == '\t') cp = ' ';
    out.push_back(Char{cp, colours.back(), sizes.back()});
  }
  return out;
}

}  // namespace

struct TextMetrics::Impl {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float emScale = 1.0f;
  float ascent = 0.8f, lineHeight = 1.15f;  // em units

  float Advance(const std::vector<Char>& cs, std::size_t k) const {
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
  impl_->lineHeight = static_cast<float>(asc - desc + gap) * impl_->emScale;
}

TextMetrics::~TextMetrics() = default;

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
  std::vector<Char> cs = Parse(text, colour, size);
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
    if (maxSize == 0.0f) maxSize = cs.empty() ? 0.0f : cs[std::min(start, cs.size() - 1)].size;
    widest = std::max(widest, w);
    total += maxSize * impl_->lineHeight;
    if (k >= cs.size()) break;
    start = k + ((cs[k].cp == '\n' || cs[k].cp == ' ') ? 1 : 0);
    if (start > cs.size()) break;
  }
  int a = static_cast<int>(alignment);
  int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
  float top = rect.max().y;
  if (row == 1) top = rect.min.y + rect.size.y * 0.5f + total * 0.5f;
  if (row == 2) top = rect.min.y + total;
  float left = rect.min.x;
  if (column == 1) left = rect.min.x + (rect.size.x - widest) * 0.5f;
  if (column == 2) left = rect.max().x - widest;
  block.rect = Rect{{left, top - total}, {widest, total}};
  return block;
}

}  // namespace vh
