#pragma once
// Mipmaps of a one-channel image built on the CPU: each level the 2x2 box average of the one above.
// The GL driver's glGenerateMipmap on a software renderer took about 100 ms for the font atlas at
// start-up; this takes a few milliseconds, and text needs only the first few levels.
#include <cstdint>
#include <vector>

namespace vh::desktop {

struct MipLevel {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height, rows bottom-up as given
};

// The level half the size of src (at least 1x1): each pixel the rounded average of its 2x2 block
// (blocks at an odd edge repeat their last row or column).
[[nodiscard]] MipLevel HalfLevel(const MipLevel& src);

// Levels 1..count below base (base itself is not copied); stops early at 1x1.
[[nodiscard]] std::vector<MipLevel> MipChain(const MipLevel& base, int count);

}  // namespace vh::desktop
