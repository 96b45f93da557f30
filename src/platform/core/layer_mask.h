#pragma once
// A set of layers as a 32-bit mask. Content gives a number or a list of layer names.
#include <cstdint>
#include <string_view>

#include "platform/core/codec.h"

namespace vh {

struct LayerMask {
  std::uint32_t value = 0;
  [[nodiscard]] bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
  // The layer number of a name in the project's layer table; -1 if unknown.
  static int NameToLayer(std::string_view name);
  static LayerMask Everything() { return LayerMask{0xFFFFFFFFu}; }
};

template <>
struct Codec<LayerMask> {
  static std::string TypeName() { return "LayerMask"; }
  static void Load(LayerMask& v, const nlohmann::json& j, LoadContext& ctx);
  static std::string Text(const LayerMask& v) { return std::to_string(v.value); }
  static void Parse(LayerMask& v, std::string_view s);
};

}  // namespace vh
