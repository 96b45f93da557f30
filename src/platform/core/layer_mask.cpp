/*
 * Reads layer masks from content, as a number or as layer names looked up in the current project's
 * table.
 */
#include "platform/core/layer_mask.h"

#include "platform/core/content.h"

namespace vh {

int LayerMask::NameToLayer(std::string_view name) {
  const Content* c = Content::Current();
  if (c) return c->LayerOf(name);
  // With no content loaded, only "Default" is known.
  return name == "Default" ? 0 : -1;
}

void Codec<LayerMask>::Load(LayerMask& v, const nlohmann::json& j, LoadContext&) {
  if (j.is_number_integer()) {
    auto n = j.get<std::int64_t>();
    // Signed and unsigned forms are both accepted: -1 and 4294967295 each become 0xFFFFFFFF.
    if (n < -2147483648LL || n > 4294967295LL) throw ContentError("a layer mask is a 32-bit number");
    v.value = static_cast<std::uint32_t>(n);
    return;
  }
  if (!j.is_array()) ThrowTypeError(j, "a mask number or a list of layer names");
  v.value = 0;
  for (const auto& e : j) {
    if (!e.is_string()) ThrowTypeError(e, "a layer name");
    int layer = LayerMask::NameToLayer(e.get<std::string>());
    if (layer < 0) throw ContentError("unknown layer '" + e.get<std::string>() + "'");
    // Names combine and repeats are harmless: layers 0 and 3 give 1 | 8 = 9.
    v.value |= 1u << layer;
  }
}

void Codec<LayerMask>::Parse(LayerMask& v, std::string_view s) {
  std::int64_t n = 0;
  Codec<std::int64_t>::Parse(n, s);
  v.value = static_cast<std::uint32_t>(n);
}

}  // namespace vh
