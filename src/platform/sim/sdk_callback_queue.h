#pragma once
// Callbacks of a simulated SDK waiting for their time. The owning simulation runs the due ones at the
// start of each frame, on the main thread, so game code sees them the way it sees an SDK's
// main-thread continuations: later, never from inside the call that asked.
//
// Snapshot rule: a callback posted while the due ones run waits for the next frame, even with a
// delay of 0. The queue dies with its owner (the runtime's subsystem) and what is still pending then
// is dropped without a call.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/clock.h"

namespace vh::sim {

class SdkCallbackQueue {
 public:
  explicit SdkCallbackQueue(const Clock& clock) : clock_(clock) {}

  // Runs fn once delay s of wall-clock time (Clock::realtime: game time plus the spells in the
  // background) have passed, at the earliest in the next frame. `what` names
  // the callback in the log line of an exception that escapes it.
  void Post(double delay, std::function<void()> fn, std::string what);
  // Runs the due callbacks in due-time order, then posting order, each guarded.
  void RunDue();
  [[nodiscard]] std::size_t pending() const { return entries_.size(); }

 private:
  struct Entry {
    double due;  // s of wall-clock time (Clock::realtime)
    std::uint64_t seq;
    std::uint64_t frame;  // frame in which it was posted: it runs in a later one
    std::function<void()> fn;
    std::string what;
  };
  const Clock& clock_;
  std::vector<Entry> entries_;
  std::uint64_t seq_ = 0;
};

}  // namespace vh::sim
