#pragma once
// Game time. One clock per run: the runner steps it by a fixed frame time, the desktop by real time.
#include <cstdint>

namespace vh {

struct Clock {
  static constexpr double kFixedStep = 0.02;     // s, the physics step
  static constexpr double kMaxCatchUp = 0.3333;  // s of fixed steps at most in one frame

  double time = 0.0;            // s since the run started, at the start of the current frame
  // s of wall-clock time since the run started: time plus the spells in the background, when no
  // frame runs (the vendor SDKs' timers, ad expiry, keep counting then).
  double realtime = 0.0;
  double deltaTime = 0.0;       // s, length of the current frame
  double fixedTime = 0.0;       // s, time of the current (or last) fixed step
  double fixedAccumulator = 0.0;
  std::uint64_t frameCount = 0;      // frames started so far
  std::uint64_t fixedStepCount = 0;  // fixed steps run so far
  bool inFixedStep = false;
  bool inFrame = false;  // a frame is running (false between frames, when the runner's commands act)
};

// Engine-style access to the clock of the running runtime.
struct Time {
  // Frame time; inside FixedUpdate and physics callbacks, the fixed step.
  static float deltaTime();
  static float fixedDeltaTime() { return static_cast<float>(Clock::kFixedStep); }
  static float time();
  static double timeAsDouble();
  static std::uint64_t frameCount();
};

}  // namespace vh
