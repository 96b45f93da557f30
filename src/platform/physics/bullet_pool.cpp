#include "platform/physics/bullet_pool.h"

#include <sys/mman.h>

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "platform/core/address_sanitizer.h"

namespace vh::detail {
namespace {

// One reserved address range, committed by the system page by page as blocks are first used: a
// block's address says whether it is ours. Sizes are powers of two from 16 bytes to 64 KiB, each
// block led by a 16-byte header holding its size class (Bullet aligns inside the block itself).
constexpr std::size_t kRegionBytes = std::size_t{1} << 30;
constexpr std::size_t kHeader = 16;
constexpr int kClasses = 13;  // 16 B .. 64 KiB

struct Pool {
  std::mutex mutex;
  char* begin = nullptr;
  char* end = nullptr;
  char* next = nullptr;              // the untouched rest of the region starts here
  void* freeLists[kClasses] = {};    // a free block's first word links to the next
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

int ClassOf(std::size_t bytes) {
  std::size_t size = 16;
  for (int c = 0; c < kClasses; ++c, size <<= 1)
    if (bytes <= size) return c;
  return -1;
}

void* Allocate(std::size_t bytes) {
  Pool& pool = ThePool();
  const int c = ClassOf(bytes + kHeader);
  if (c >= 0 && pool.begin) {
    std::lock_guard lock(pool.mutex);
    char* block = static_cast<char*>(pool.freeLists[c]);
    if (block) {
      pool.freeLists[c] = *reinterpret_cast<void**>(block);
    } else {
      const std::size_t size = std::size_t{16} << c;
      if (static_cast<std::size_t>(pool.end - pool.next) >= size) {
        block = pool.next;
        pool.next += size;
      }
    }
    if (block) {
      *reinterpret_cast<std::uint32_t*>(block) = static_cast<std::uint32_t>(c);
      return block + kHeader;
    }
  }
  return std::malloc(bytes);  // too large for a class, or the region is used up
}

void Release(void* p) {
  if (!p) return;
  Pool& pool = ThePool();
  char* at = static_cast<char*>(p);
  if (at < pool.begin || at >= pool.end) {
    std::free(p);
    return;
  }
  char* block = at - kHeader;
  const auto c = *reinterpret_cast<const std::uint32_t*>(block);
  std::lock_guard lock(pool.mutex);
  *reinterpret_cast<void**>(block) = pool.freeLists[c];
  pool.freeLists[c] = block;
}

}  // namespace

void UseBulletPool() {
#ifdef VH_ASAN
  // Under AddressSanitizer Bullet keeps the C heap, where every block has its guards.
  return;
#endif
#ifdef __EMSCRIPTEN__
  // WebAssembly has no lazily committed pages: the reserved range would be a gigabyte of the page's
  // memory at once. Bullet keeps the C heap there.
  return;
#endif
  static const bool installed = [] {
    Pool& pool = ThePool();
    void* region = ::mmap(nullptr, kRegionBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (region != MAP_FAILED) {
      pool.begin = pool.next = static_cast<char*>(region);
      pool.end = pool.begin + kRegionBytes;
    }
    btAlignedAllocSetCustom(Allocate, Release);
    return true;
  }();
  (void)installed;
}

}  // namespace vh::detail
