#pragma once
// The rich text a UI text may carry, read into characters with their colour and size: the tags
// <color=#rrggbb[aa]>, <color=name>, <b>, <i> and <size=N> (bold and italic read as regular); an
// unknown or malformed tag stays as text. The desktop draws from it and the runner's text check
// measures from it, so both see the same characters.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace vh {

struct RichChar {
  std::uint32_t cp;  // '\r' dropped, '\t' read as a space, bad UTF-8 as U+FFFD
  glm::vec4 colour;
  float size;  // canvas units per em
};

std::vector<RichChar> ParseRichText(std::string_view s, glm::vec4 colour, float size);

// One code point from UTF-8 at i, advancing i; a malformed sequence is U+FFFD.
std::uint32_t DecodeUtf8(std::string_view s, std::size_t& i);

}  // namespace vh
