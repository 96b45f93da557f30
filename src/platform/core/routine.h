#pragma once
// Timed routines as C++20 coroutines:
//
//   Routine Blink() { co_await Wait(0.5f); light->SetActive(false); co_await NextFrame(); ... }
//   StartCoroutine(Blink());
//
// A routine belongs to the component that started it and is resumed by the scheduler after the
// update pass (see scheduler.h). It is destroyed, without resuming, when it is stopped.
//
// Coroutine frames come from a pool (RoutineFrames): a frame that ends goes back to a free list of
// its size class and the next routine of that size takes it, so a level that starts a routine every
// few seconds allocates only for the most routines it ever runs at once.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace vh {

enum class WaitKind : std::uint8_t { None, Seconds, Frame, Until };

struct RoutinePromise;

class [[nodiscard]] Routine {
 public:
  using promise_type = RoutinePromise;
  using Handle = std::coroutine_handle<RoutinePromise>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  // Hands the coroutine frame to the scheduler.
  Handle Release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

// The pool behind every routine's coroutine frame: one free list per 64-byte size class up to 4 KiB
// (larger frames go to the heap directly), per thread, kept until the thread ends.
struct RoutineFrames {
  static constexpr std::size_t kGrain = 64;
  static constexpr std::size_t kClasses = 64;  // up to kGrain * kClasses bytes
  [[nodiscard]] static void* Take(std::size_t bytes);
  static void Give(void* frame, std::size_t bytes) noexcept;
  // Frames waiting in the free lists of this thread (for tests).
  [[nodiscard]] static std::size_t Idle() noexcept;
};

struct RoutinePromise {
  static void* operator new(std::size_t bytes) { return RoutineFrames::Take(bytes); }
  static void operator delete(void* frame, std::size_t bytes) noexcept { RoutineFrames::Give(frame, bytes); }

  WaitKind wait = WaitKind::None;
  double seconds = 0.0;           // for Seconds: how long, measured from the suspension
  std::function<bool()> until;    // for Until: resumes in the first pass where it returns true
  std::exception_ptr error;

  Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { error = std::current_exception(); }
};

// co_await Wait(s): resumes in the first scheduler pass at least s seconds of game time later.
struct Wait {
  double seconds;
  explicit Wait(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = WaitKind::Seconds;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};

// co_await NextFrame(): resumes in the next frame's scheduler pass.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitKind::Frame; }
  void await_resume() const noexcept {}
};

// co_await WaitUntil(pred): checks pred from the next scheduler pass on.
struct WaitUntil {
  std::function<bool()> pred;
  explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept {
    h.promise().wait = WaitKind::Until;
    h.promise().until = std::move(pred);
  }
  void await_resume() const noexcept {}
};

struct RoutineHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  [[nodiscard]] bool IsNull() const { return index == 0; }
};

}  // namespace vh
