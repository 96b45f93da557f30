/*
 * Walks the string once, consuming recognised tags and turning everything else into decoded
 * characters. Two stacks hold the colours and sizes in force: an opening tag pushes, a closing tag
 * pops, and each character takes the tops.
 */
#include "app/common/rich_text.h"

#include <charconv>
#include <string>
#include <utility>

namespace vh {

// Requires i < s.size(); at least one byte is consumed, so a caller's loop moves on even over bad
// input.
std::uint32_t DecodeUtf8(std::string_view s, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i++);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0 || c >= 0xF8) return 0xFFFD;
  // Keeps the lead byte's payload bits: C3 A9 gives 3, then (3 << 6) | 0x29 = U+00E9.
  std::uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is left unread, so the next call starts on it and a valid character after
    // a cut sequence survives.
    if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

namespace {

bool HexColour(std::string_view v, glm::vec4& out) {
  if (v.empty() || v[0] != '#') return false;
  v.remove_prefix(1);
  // At most eight digits, so the value fits in 32 bits.
  if (v.size() != 6 && v.size() != 8) return false;
  unsigned value = 0;
  auto r = std::from_chars(v.data(), v.data() + v.size(), value, 16);
  if (r.ec != std::errc() || r.ptr != v.data() + v.size()) return false;
  // Six digits become opaque: ff8000 turns into ff8000ff.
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

}  // namespace

std::vector<RichChar> ParseRichText(std::string_view s, glm::vec4 colour, float size) {
  std::vector<RichChar> out;
  out.reserve(s.size());
  // The caller's values sit at the bottom and are not popped, so back() is valid even after stray
  // closing tags.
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
          // The tag's alpha scales the caller's, so a faded text stays faded: 0.5 within 0.5 draws
          // at 0.25.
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
    // Also reached by a '<' that opens no known tag. Only that one character is taken, so "<<b>"
    // yields a literal '<' and then a working tag.
    std::uint32_t cp = DecodeUtf8(s, i);
    if (cp == '\r') continue;
    if (cp == '\t') cp = ' ';
    out.push_back(RichChar{cp, colours.back(), sizes.back()});
  }
  return out;
}


}  // namespace vh
