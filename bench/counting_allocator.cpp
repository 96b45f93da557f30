// Counts every heap allocation of the process, so benchmarks can report allocations per frame: the C
// allocation calls are replaced here (operator new, the C++ containers, SQLite, Bullet and fmt all
// end in one of them) and forwarded to glibc's own.
#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "counting_allocator.h"

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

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

void Count() {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  Trace();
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

extern "C" {
void* malloc(std::size_t n) noexcept {
  Count();
  return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) noexcept {
  Count();
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) noexcept {
  Count();
  return __libc_realloc(p, n);
}
void free(void* p) noexcept { __libc_free(p); }
void* aligned_alloc(std::size_t alignment, std::size_t n) noexcept {
  Count();
  return __libc_memalign(alignment, n);
}
void* memalign(std::size_t alignment, std::size_t n) noexcept {
  Count();
  return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n) noexcept {
  Count();
  void* p = __libc_memalign(alignment, n);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
}
