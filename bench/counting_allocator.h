#pragma once
// Heap allocations since the process started (operator new replaced in counting_allocator.cpp).
#include <cstdint>

namespace vh_bench {
std::uint64_t Allocations();
}
