#pragma once
// A float that keeps Clamp01 of whatever it is given: rig and constraint weights, audio volumes.
// Content, the runner's set-field and code all go through Set, so the value read back is always in
// 0..1 (NaN passes through, as the engine's Clamp01 lets it).
#include <string>
#include <string_view>

#include "platform/core/codec.h"
#include "platform/core/math.h"

namespace vh {

class Clamped01 {
 public:
  Clamped01() = default;
  Clamped01(float v) : value_(math::Clamp01(v)) {}  // NOLINT: implicit on purpose, reads like a float
  [[nodiscard]] float get() const { return value_; }
  void Set(float v) { value_ = math::Clamp01(v); }
  operator float() const { return value_; }  // NOLINT

 private:
  float value_ = 0.0f;
};

template <>
struct Codec<Clamped01> {
  static std::string TypeName() { return "float"; }
  static void Load(Clamped01& v, const nlohmann::json& j, LoadContext& ctx) {
    float f = 0.0f;
    Codec<float>::Load(f, j, ctx);
    v.Set(f);
  }
  static std::string Text(const Clamped01& v) { return FormatFloat(v.get()); }
  static void Parse(Clamped01& v, std::string_view s) {
    float f = 0.0f;
    Codec<float>::Parse(f, s);
    v.Set(f);
  }
};

}  // namespace vh
