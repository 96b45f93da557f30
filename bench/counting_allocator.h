#pragma once
// Heap allocations since the process started: every malloc, calloc, realloc and aligned allocation
// (replaced in counting_allocator.cpp), so operator new and the C libraries are counted alike.
#include <cstdint>

namespace vh_bench {
std::uint64_t Allocations();
// With VH_BENCH_TRACE_ALLOCS in the environment: the next `count` allocations print their call
// stacks to stderr (0 stops). Without it, nothing.
void TraceAllocations(int count);
}
