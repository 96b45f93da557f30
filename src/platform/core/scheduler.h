#pragma once
// Delayed calls and timed routines. Both hold their owning component weakly (by handle): when the
// owner is destroyed they end quietly. The scheduler runs once a frame, after the update pass.
//
// Snapshot rule: a call or routine step scheduled while the pass runs waits for the next pass, even
// with a delay of 0.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace vh {

class Component;
struct HandlerInfo;
struct Clock;

class Scheduler {
 public:
  explicit Scheduler(const Clock& clock) : clock_(clock) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // A delay of 0 or less runs in the next frame's pass.
  void Invoke(Component& owner, const HandlerInfo& handler, double delay);
  // handler == nullptr: every pending call of the owner.
  void CancelInvoke(const Component& owner, const HandlerInfo* handler);
  [[nodiscard]] bool IsInvoking(const Component& owner, const HandlerInfo* handler) const;

  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle routine);
  void StopAllOf(const Component& owner);
  [[nodiscard]] bool IsRunning(RoutineHandle routine) const;

  // Runs the due delayed calls (by due time, then in scheduling order), then resumes the due routines.
  void RunDue();
  // Drops entries whose owners are gone (after a scene load) so that nothing holds dead slots.
  void Purge();

  [[nodiscard]] std::size_t pendingCalls() const;
  [[nodiscard]] std::size_t runningRoutines() const;

 private:
  struct Call {
    double due;
    std::uint64_t seq;
    Handle owner;
    const HandlerInfo* handler;
    bool cancelled;
  };
  struct RoutineSlot {
    Handle owner;
    Routine::Handle frame;
    double resumeAt = 0.0;
    std::uint64_t minFrame = 0;
    std::uint32_t generation = 1;
    bool active = false;
    bool stopRequested = false;
  };
  static bool Later(const Call& a, const Call& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
  void Suspend(RoutineSlot& slot);
  void ResumeSlot(std::uint32_t index);
  void Free(std::uint32_t index);

  const Clock& clock_;
  std::vector<Call> heap_;       // min-heap on (due, seq)
  std::vector<Call> nextFrame_;  // delay <= 0, or scheduled during the pass
  std::uint64_t seq_ = 0;
  bool inPass_ = false;

  std::vector<RoutineSlot> routines_{1};  // slot 0 unused: a null handle
  std::vector<std::uint32_t> freeRoutines_;
  std::uint32_t runningSlot_ = 0;
};

}  // namespace vh
