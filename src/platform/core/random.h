#pragma once
// Seeded random numbers: every run with the same seed and script draws the same values.
#include <cstdint>
#include <random>  // std::mt19937_64: its output is fixed by the standard

namespace vh {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
  void Seed(std::uint64_t seed) { engine_.seed(seed); }
  // [min, max) for integers, as the engine's integer Range.
  int Range(int min, int max);
  // [min, max] for floats.
  float Range(float min, float max);
  float value() { return Range(0.0f, 1.0f); }

  // The generator of the running runtime.
  static Random& Current();

 private:
  std::mt19937_64 engine_;
};

}  // namespace vh
