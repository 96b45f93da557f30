#pragma once
// VH_ASAN is defined when this file is compiled under AddressSanitizer (GCC or clang), with the
// poisoning calls of its interface at hand, for allocators of our own that keep freed blocks.
#if defined(__SANITIZE_ADDRESS__)
#define VH_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VH_ASAN 1
#endif
#endif
#ifdef VH_ASAN
#include <sanitizer/asan_interface.h>
#endif
