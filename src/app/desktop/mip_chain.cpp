/*
 * Builds successively halved copies of a one-channel image, with MipChain feeding each result of
 * HalfLevel into the next call. A 5x3 base with count 4 gives two levels, 2x1 and 1x1.
 */
#include "app/desktop/mip_chain.h"

#include <algorithm>

namespace vh::desktop {

MipLevel HalfLevel(const MipLevel& src) {
  MipLevel dst;
  dst.width = std::max(1, src.width / 2);
  dst.height = std::max(1, src.height / 2);
  dst.pixels.resize(static_cast<std::size_t>(dst.width) * static_cast<std::size_t>(dst.height));
  auto at = [&](int x, int y) -> unsigned {
    // The clamp matters when a side is 1: the second sample then repeats the first.
    x = std::min(x, src.width - 1);
    y = std::min(y, src.height - 1);
    return src.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(src.width) + static_cast<std::size_t>(x)];
  };
  for (int y = 0; y < dst.height; ++y)
    for (int x = 0; x < dst.width; ++x) {
      unsigned sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
      // Adding 2 rounds to nearest: a sum of 10 gives 3, not 2.
      dst.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(dst.width) + static_cast<std::size_t>(x)] =
          static_cast<std::uint8_t>((sum + 2) / 4);
    }
  return dst;
}

std::vector<MipLevel> MipChain(const MipLevel& base, int count) {
  std::vector<MipLevel> levels;
  const MipLevel* above = &base;
  for (int i = 0; i < count && (above->width > 1 || above->height > 1); ++i) {
    levels.push_back(HalfLevel(*above));
    // push_back may move the vector's elements, so the pointer is taken anew after each one.
    above = &levels.back();
  }
  return levels;
}

}  // namespace vh::desktop
