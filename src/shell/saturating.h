#pragma once
// Counters kept in the progress store count up by one and stop at the largest int: a store edited
// to INT_MAX must not wrap to a negative level or status.
#include <limits>

namespace vh {

[[nodiscard]] constexpr int SaturatingIncrement(int v) {
  return v < std::numeric_limits<int>::max() ? v + 1 : v;
}

}  // namespace vh
