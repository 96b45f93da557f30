/*
 * Runs delayed handler calls and coroutine routines for components, both driven by RunDue against
 * the shared clock. Timed calls wait in a heap and zero-delay calls in nextFrame_, which RunDue
 * merges into the heap before taking what is due. Routines live in reusable slots whose generation
 * number tells an old handle from the present occupant. Owners are held as handles and resolved
 * again before each use, so work for a destroyed component is dropped instead of run.
 */
#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/clock.h"
#include "platform/core/guard.h"
#include "platform/core/reflection.h"
#include "platform/core/slots.h"

namespace vh {
namespace {
// Times are sums of frame times; a step due "at" a frame boundary must not slip a frame on rounding.
constexpr double kEpsilon = 1e-7;
}  // namespace

Scheduler::~Scheduler() {
  for (auto& s : routines_)
    if (s.frame) s.frame.destroy();
}

// Inside RunDue a delay within kEpsilon would already count as due and run in the same pass, so it
// goes to nextFrame_ like a zero delay. A handler that reschedules itself with delay 0 therefore
// runs once per pass rather than looping forever.
void Scheduler::Invoke(Component& owner, const HandlerInfo& handler, double delay) {
  Call c{clock_.time + delay, seq_++, owner.handle(), &handler, false};
  if (delay <= 0.0 || (inPass_ && delay <= kEpsilon)) {
    c.due = clock_.time;
    nextFrame_.push_back(c);
    return;
  }
  heap_.push_back(c);
  std::push_heap(heap_.begin(), heap_.end(), Later);
}

// A null handler matches every call of the owner. Calls are only marked, which leaves the heap
// order intact; RunDue skips them when popped and Purge erases them.
void Scheduler::CancelInvoke(const Component& owner, const HandlerInfo* handler) {
  auto cancel = [&](Call& c) {
    if (c.owner == owner.handle() && (!handler || c.handler == handler)) c.cancelled = true;
  };
  std::for_each(heap_.begin(), heap_.end(), cancel);
  std::for_each(nextFrame_.begin(), nextFrame_.end(), cancel);
}

bool Scheduler::IsInvoking(const Component& owner, const HandlerInfo* handler) const {
  auto match = [&](const Call& c) {
    return !c.cancelled && c.owner == owner.handle() && (!handler || c.handler == handler);
  };
  return std::any_of(heap_.begin(), heap_.end(), match) || std::any_of(nextFrame_.begin(), nextFrame_.end(), match);
}

RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
  Routine::Handle frame = routine.Release();
  if (!frame) return {};
  std::uint32_t index = TakeSlot(routines_, freeRoutines_);
  RoutineSlot& s = routines_[index];
  s.owner = owner.handle();
  s.frame = frame;
  s.active = true;
  s.stopRequested = false;
  // Taken before the first resume, because a routine that finishes at once frees its slot and
  // raises the generation; the caller then holds a handle for which IsRunning is false.
  RoutineHandle h{index, s.generation};
  ResumeSlot(index);  // runs up to the first wait, as the engine does
  return h;
}

void Scheduler::ResumeSlot(std::uint32_t index) {
  // Saved and restored because a running routine may start another, which resumes inside this
  // call.
  std::uint32_t outer = runningSlot_;
  runningSlot_ = index;
  Routine::Handle frame = routines_[index].frame;
  // Cleared so that a wait from the previous suspension is not taken for the new one.
  frame.promise().wait = WaitKind::None;
  frame.resume();
  runningSlot_ = outer;
  RoutineSlot& s = routines_[index];  // the vector may have grown during the resume
  if (auto err = frame.promise().error) {
    frame.promise().error = nullptr;
    // Rethrown inside the guard so that the routine's exception is handled there like one from a
    // handler.
    GuardedFor(static_cast<Component*>(Object::Resolve(s.owner)), "a routine", [&] { std::rethrow_exception(err); });
    Free(index);
    return;
  }
  if (s.stopRequested || frame.done()) {
    Free(index);
    return;
  }
  Suspend(s);
}

void Scheduler::Suspend(RoutineSlot& s) {
  auto& p = s.frame.promise();
  // Even a wait of 0 seconds skips the current frame. Suspended in frame 100 at time 2.0 with 0.5
  // seconds, a routine resumes no earlier than frame 101 and time 2.5, less kEpsilon.
  s.minFrame = clock_.frameCount + 1;
  s.resumeAt = p.wait == WaitKind::Seconds ? clock_.time + p.seconds : clock_.time;
}

void Scheduler::Free(std::uint32_t index) {
  RoutineSlot& s = routines_[index];
  if (s.frame) s.frame.destroy();
  s.frame = {};
  s.active = false;
  s.stopRequested = false;
  // Makes every handle to the finished routine stale before the slot is reused.
  ++s.generation;
  // Room for every slot at once, so that a routine ending mid-game allocates nothing.
  if (freeRoutines_.capacity() < routines_.size()) freeRoutines_.reserve(routines_.capacity());
  freeRoutines_.push_back(index);
}

void Scheduler::Stop(RoutineHandle h) {
  if (h.IsNull() || h.index >= routines_.size()) return;
  RoutineSlot& s = routines_[h.index];
  if (!s.active || s.generation != h.generation) return;
  if (h.index == runningSlot_ || s.stopRequested) {
    s.stopRequested = true;  // cannot destroy a frame that is executing; freed when it suspends
    return;
  }
  Free(h.index);
}

void Scheduler::StopAllOf(const Component& owner) {
  // Slot 0 is skipped here and in the other loops that act on routines.
  for (std::uint32_t i = 1; i < routines_.size(); ++i) {
    RoutineSlot& s = routines_[i];
    if (s.active && s.owner == owner.handle()) Stop(RoutineHandle{i, s.generation});
  }
}

// A routine asked to stop already counts as not running, though runningRoutines includes it until
// its slot is freed.
bool Scheduler::IsRunning(RoutineHandle h) const {
  if (h.IsNull() || h.index >= routines_.size()) return false;
  const RoutineSlot& s = routines_[h.index];
  return s.active && !s.stopRequested && s.generation == h.generation;
}

void Scheduler::RunDue() {
  inPass_ = true;
  const double now = clock_.time + kEpsilon;
  // Calls left for this frame join the heap first; calls scheduled from here on wait.
  std::vector<Call> ready;
  // Swapped out so that handlers calling Invoke during the pass fill nextFrame_ for the next one.
  ready.swap(nextFrame_);
  for (const Call& c : ready) {
    heap_.push_back(c);
    std::push_heap(heap_.begin(), heap_.end(), Later);
  }
  ready.clear();
  nextFrame_.swap(ready);  // keep the buffer's capacity
  while (!heap_.empty() && heap_.front().due <= now) {
    std::pop_heap(heap_.begin(), heap_.end(), Later);
    // Copied and popped before the call, since the handler may push to the heap and move its
    // storage.
    Call c = heap_.back();
    heap_.pop_back();
    if (c.cancelled) continue;
    auto* owner = static_cast<Component*>(Object::Resolve(c.owner));
    if (!owner) continue;
    GuardedFor(owner, c.handler->name, [&] { c.handler->call(*owner, HandlerArg{}); });
  }

  // Routines started during this loop in new slots lie beyond n; those in reused slots are held
  // back by minFrame.
  const std::size_t n = routines_.size();
  for (std::uint32_t i = 1; i < n; ++i) {
    RoutineSlot& s = routines_[i];
    if (!s.active || s.stopRequested || clock_.frameCount < s.minFrame) continue;
    if (!Object::Resolve(s.owner)) {
      Free(i);
      continue;
    }
    auto& p = s.frame.promise();
    bool due = true;
    if (p.wait == WaitKind::Seconds) due = s.resumeAt <= now;
    else if (p.wait == WaitKind::Until) {
      bool ok = false;
      auto* owner = static_cast<Component*>(Object::Resolve(s.owner));
      // The condition starts as false, so one that throws leaves the routine waiting.
      GuardedFor(owner, "a routine's wait condition", [&] { ok = p.until(); });
      due = ok;
    }
    if (due) ResumeSlot(i);
  }
  inPass_ = false;
}

void Scheduler::Purge() {
  std::erase_if(heap_, [](const Call& c) { return c.cancelled || !Object::Resolve(c.owner); });
  // Erasing from the middle breaks the heap order, so it is rebuilt; nextFrame_ is a plain list
  // and needs no such step.
  std::make_heap(heap_.begin(), heap_.end(), Later);
  std::erase_if(nextFrame_, [](const Call& c) { return c.cancelled || !Object::Resolve(c.owner); });
  for (std::uint32_t i = 1; i < routines_.size(); ++i)
    if (routines_[i].active && !Object::Resolve(routines_[i].owner) && i != runningSlot_) Free(i);
}

// Counts calls whose owner is gone too, until RunDue or Purge drops them.
std::size_t Scheduler::pendingCalls() const {
  auto live = [](const Call& c) { return !c.cancelled; };
  return std::count_if(heap_.begin(), heap_.end(), live) + std::count_if(nextFrame_.begin(), nextFrame_.end(), live);
}

std::size_t Scheduler::runningRoutines() const {
  return std::count_if(routines_.begin(), routines_.end(), [](const RoutineSlot& s) { return s.active; });
}

}  // namespace vh
