/*
 * Draws uniform values from the seeded engine; an empty or reversed range returns min without
 * advancing it.
 */
#include "platform/core/random.h"

namespace vh {

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Both ends are inclusive here, so Range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<int> d(min, max - 1);
  return d(engine_);
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  std::uniform_real_distribution<float> d(min, max);
  return d(engine_);
}

}  // namespace vh
