/*
 * Collects three parallel series of frame times and formats each as one line of mean, percentiles
 * and maximum.
 */
#include "app/desktop/frame_stats.h"

#include <algorithm>
#include <numeric>

#include <fmt/format.h>

namespace vh::desktop {
namespace {

// Takes a copy, so sorting leaves the stored samples in the order lastFrameMs relies on.
std::string Line(const char* what, std::vector<double> v) {
  if (v.empty()) return fmt::format("{:<7} -", what);
  std::sort(v.begin(), v.end());
  // Truncates to an index: with 5 samples p50 reads v[2], the middle one. The clamp covers q = 1.
  auto at = [&](double q) { return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))]; };
  double mean = std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
  return fmt::format("{:<7} mean {:7.3f}  p50 {:7.3f}  p95 {:7.3f}  p99 {:7.3f}  max {:7.3f} ms", what, mean, at(0.5),
                     at(0.95), at(0.99), v.back());
}

}  // namespace

void FrameStats::Add(double stepMs, double renderMs, double frameMs) {
  step_.push_back(stepMs);
  render_.push_back(renderMs);
  frame_.push_back(frameMs);
}

std::string FrameStats::Summary() const {
  return fmt::format("frames {}\n{}\n{}\n{}\n", frame_.size(), Line("frame", frame_), Line("step", step_),
                     Line("render", render_));
}

}  // namespace vh::desktop
