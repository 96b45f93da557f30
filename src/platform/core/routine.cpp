#include "platform/core/routine.h"

#include <new>
#include <utility>

namespace vh {
namespace {

// A free frame holds the link to the next one of its class.
struct FreeFrame {
  FreeFrame* next;
};

// Set when this thread's lists are gone (thread exit): a frame freed later goes straight to the heap.
// Trivially destructible, so it can be read at any point of the exit.
thread_local bool t_gone = false;

struct FreeLists {
  FreeFrame* heads[RoutineFrames::kClasses] = {};
  std::size_t idle = 0;
  FreeLists() = default;
  FreeLists(const FreeLists&) = delete;
  FreeLists& operator=(const FreeLists&) = delete;
  ~FreeLists() {
    for (FreeFrame*& head : heads)
      while (head) ::operator delete(std::exchange(head, head->next));
    t_gone = true;
  }
};

FreeLists* Lists() {
  if (t_gone) return nullptr;
  thread_local FreeLists lists;
  return &lists;
}

// 0 for a frame too large to pool.
std::size_t ClassOf(std::size_t bytes) {
  const std::size_t c = (bytes + RoutineFrames::kGrain - 1) / RoutineFrames::kGrain;
  return c <= RoutineFrames::kClasses ? c : 0;
}

}  // namespace

void* RoutineFrames::Take(std::size_t bytes) {
  const std::size_t c = ClassOf(bytes);
  if (c == 0) return ::operator new(bytes);
  FreeLists* lists = Lists();
  if (FreeFrame* f = lists ? lists->heads[c - 1] : nullptr) {
    lists->heads[c - 1] = f->next;
    --lists->idle;
    return f;
  }
  return ::operator new(c * kGrain);
}

void RoutineFrames::Give(void* frame, std::size_t bytes) noexcept {
  if (!frame) return;
  const std::size_t c = ClassOf(bytes);
  if (c == 0) {
    ::operator delete(frame);
    return;
  }
  FreeLists* lists = Lists();
  if (!lists) {
    ::operator delete(frame);
    return;
  }
  auto* f = static_cast<FreeFrame*>(frame);
  f->next = lists->heads[c - 1];
  lists->heads[c - 1] = f;
  ++lists->idle;
}

std::size_t RoutineFrames::Idle() noexcept {
  const FreeLists* lists = Lists();
  return lists ? lists->idle : 0;
}

}  // namespace vh
