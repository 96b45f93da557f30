#include "platform/core/random.h"

#include <cmath>

namespace vh {

namespace {

// The full 128-bit product of two 64-bit words, in 32-bit halves so that it needs no compiler
// extension and gives the same bits everywhere.
struct Wide {
  std::uint64_t hi;
  std::uint64_t lo;
};

Wide Multiply(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t aLo = a & 0xFFFFFFFFu, aHi = a >> 32;
  const std::uint64_t bLo = b & 0xFFFFFFFFu, bHi = b >> 32;
  const std::uint64_t ll = aLo * bLo;
  const std::uint64_t lh = aLo * bHi;
  const std::uint64_t hl = aHi * bLo;
  const std::uint64_t hh = aHi * bHi;
  const std::uint64_t mid = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
  return {hh + (lh >> 32) + (hl >> 32) + (mid >> 32), (mid << 32) | (ll & 0xFFFFFFFFu)};
}

}  // namespace

// The standard distributions leave their algorithm to the library, so the same seed would draw other
// values under another standard library (the phone and browser builds). The mappings are written out
// here instead. The integer one is Lemire's multiply-and-reject ("Fast Random Integer Generation in an
// Interval", 2019): the high word of draw × span is the pick; a low word under 2^64 mod span is the
// biased sliver and draws again. It is also what the GNU library does for a 64-bit engine, so seeds
// recorded before this was written still pick what they picked.
int Random::Range(int min, int max) {
  if (max <= min) return min;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  Wide product = Multiply(engine_(), span);
  if (product.lo < span) {
    const std::uint64_t threshold = (0 - span) % span;
    while (product.lo < threshold) product = Multiply(engine_(), span);
  }
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(product.hi));
}

// One draw scaled to [0, 1): the conversion to float rounds to nearest and the scale by 2^-64 is
// exact, so the unit value is the same bits everywhere; a draw that rounds up to 1 becomes the float
// just below it. (Again the GNU library's values for a float and a 64-bit engine.) The scale and the
// shift are separate statements so that no compiler fuses them into one rounding.
float Random::Range(float min, float max) {
  if (max <= min) return min;
  float unit = static_cast<float>(engine_()) * 0x1p-64f;
  if (unit >= 1.0f) unit = std::nextafter(1.0f, 0.0f);
  volatile float scaled = unit * (max - min);
  return scaled + min;
}

}  // namespace vh
