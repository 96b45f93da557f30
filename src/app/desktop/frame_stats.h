#pragma once
// Frame times of a run, for the measured run (--measure) and the debug overlay: the runtime's step,
// the drawing, and the whole frame, in milliseconds of wall time.
#include <chrono>
#include <string>
#include <vector>

namespace vh::desktop {

using WallClock = std::chrono::steady_clock;

inline double MsBetween(WallClock::time_point a, WallClock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

class FrameStats {
 public:
  void Add(double stepMs, double renderMs, double frameMs);
  [[nodiscard]] std::size_t frames() const { return frame_.size(); }
  [[nodiscard]] double lastFrameMs() const { return frame_.empty() ? 0.0 : frame_.back(); }
  // "frames N; frame mean .. p50 .. p95 .. p99 .. max .. ms; step ...; render ..."
  [[nodiscard]] std::string Summary() const;

 private:
  std::vector<double> step_, render_, frame_;
};

}  // namespace vh::desktop
