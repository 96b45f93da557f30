#pragma once
// A line or block of text drawn in its rect.
#include <cstdint>
#include <string>
#include <utility>

#include "platform/core/codec.h"
#include "platform/ui/graphic.h"

namespace vh {

enum class TextAnchor : std::uint8_t {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

class Text : public Graphic {
 public:
  Text() { color = glm::vec4(0.196f, 0.196f, 0.196f, 1.0f); }  // the engine's default dark grey

  std::string text;
  int fontSize = 14;  // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
};

template <>
struct EnumNames<TextAnchor> {
  static constexpr std::pair<const char*, int> list[] = {
      {"UpperLeft", 0},  {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3}, {"MiddleCenter", 4},
      {"MiddleRight", 5}, {"LowerLeft", 6},  {"LowerCenter", 7}, {"LowerRight", 8}};
  static constexpr const std::pair<const char*, int>* names = list;
  static constexpr int count = 9;
};

// Registers Text with the type registry.
void RegisterText();

}  // namespace vh
