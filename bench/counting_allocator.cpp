// Counts heap allocations so benchmarks can report allocations per frame.
#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "counting_allocator.h"

namespace {
std::atomic<std::uint64_t> g_allocations{0};
std::atomic<int> g_traceLeft{0};
thread_local bool t_inTrace = false;

// With VH_BENCH_TRACE_ALLOCS set, the call stack of each allocation while tracing is on goes to
// stderr (addr2line -f -C -e the program turns the offsets into names).
void Trace() {
  if (t_inTrace || g_traceLeft.load(std::memory_order_relaxed) <= 0) return;
  t_inTrace = true;
  g_traceLeft.fetch_sub(1, std::memory_order_relaxed);
  void* frames[24];
  int n = backtrace(frames, 24);
  std::fputs("alloc:\n", stderr);
  std::fflush(stderr);
  backtrace_symbols_fd(frames + 1, n - 1, 2);
  t_inTrace = false;
}
}  // namespace

std::uint64_t vh_bench::Allocations() { return g_allocations.load(std::memory_order_relaxed); }

void vh_bench::TraceAllocations(int count) {
  static const bool enabled = [] {
    void* warm[2];
    backtrace(warm, 2);  // loads the unwinder before any trace
    return std::getenv("VH_BENCH_TRACE_ALLOCS") != nullptr;
  }();
  g_traceLeft.store(enabled ? count : 0, std::memory_order_relaxed);
}

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  Trace();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  Trace();
  std::size_t al = static_cast<std::size_t>(a);
  if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
