#pragma once
// A sprite, or a plain rectangle, drawn in its rect, of which the fill amount shows a part.
#include <cstdint>
#include <string>
#include <utility>

#include "platform/core/codec.h"
#include "platform/core/math.h"
#include "platform/ui/graphic.h"

namespace vh {

// How the shown part grows: from an edge (Horizontal, Vertical) or sweeping around a corner, an edge's
// middle or the centre (Radial90, Radial180, Radial360).
enum class FillMethod : std::uint8_t { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
 public:
  std::string sprite;  // sprite asset name; empty draws a plain rectangle
  FillMethod fillMethod = FillMethod::Radial360;
  // Where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 0..3 the
  // corners bottom-left, top-left, top-right, bottom-right; Radial180 0..3 the edges bottom, left, top,
  // right; Radial360 0..3 bottom, right, top, left.
  int fillOrigin = 0;
  bool fillClockwise = true;  // radial fills only

  // 0..1 of the image shown; the whole image when 1.
  [[nodiscard]] float fillAmount() const { return fillAmount_; }
  // Stores Clamp01(value): below 0 gives 0, above 1 gives 1, NaN is kept as the engine keeps it.
  void SetFillAmount(float value) { fillAmount_ = math::Clamp01(value); }

 private:
  float fillAmount_ = 1.0f;
};

template <>
struct EnumNames<FillMethod> {
  static constexpr std::pair<const char*, int> list[] = {
      {"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3}, {"Radial360", 4}};
  static constexpr const std::pair<const char*, int>* names = list;
  static constexpr int count = 5;
};

// Registers Image with the type registry.
void RegisterImage();

}  // namespace vh
