#include "platform/core/routine.h"

#include <new>
#include <utility>

#include "platform/core/address_sanitizer.h"

namespace vh {
namespace {

// A free frame holds the link to the next one of its class.
struct FreeFrame {
  FreeFrame* next;
};

// A frame on a free list is poisoned past its link under AddressSanitizer, so a routine that reaches
// into its ended frame is reported as a use after free, as it would be without the pool.
void Poison(FreeFrame* f, std::size_t c) {
#ifdef VH_ASAN
  ASAN_POISON_MEMORY_REGION(reinterpret_cast<char*>(f) + sizeof(FreeFrame), c * RoutineFrames::kGrain - sizeof(FreeFrame));
#else
  (void)f, (void)c;
#endif
}
void Unpoison(FreeFrame* f, std::size_t c) {
#ifdef VH_ASAN
  ASAN_UNPOISON_MEMORY_REGION(f, c * RoutineFrames::kGrain);
#else
  (void)f, (void)c;
#endif
}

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
    for (std::size_t c = 1; c <= RoutineFrames::kClasses; ++c)
      while (FreeFrame* f = heads[c - 1]) {
        heads[c - 1] = f->next;
        Unpoison(f, c);
        ::operator delete(f);
      }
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
    Unpoison(f, c);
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
  Poison(f, c);
}

std::size_t RoutineFrames::Idle() noexcept {
  const FreeLists* lists = Lists();
  return lists ? lists->idle : 0;
}

}  // namespace vh
