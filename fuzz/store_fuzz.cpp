// Fuzzes the progress store with mutated store files through the real open and read path: any
// bytes as progress.db either load (every key readable, a write and a save work or fail cleanly)
// or are moved aside; nothing crashes, hangs or leaks, and the store stays usable.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_store_dir.h"
#include "platform/store/progress_store.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path dir = vh::fuzz::StoreFuzzDir("vh-store-fuzz");
  vh::fuzz::EmptyDir(dir);
  {
    std::ofstream out(dir / vh::ProgressStore::kFileName, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  vh::ProgressStoreOptions options;
  options.busyTimeoutMs = 0;
  vh::ProgressStore store;
  if (!store.Open(dir, options)) return 0;
  for (const std::string& key : store.Keys()) {
    switch (*store.TypeOf(key)) {
      case vh::PrefType::Int: (void)store.GetInt(key); break;
      case vh::PrefType::Float: (void)store.GetFloat(key); break;
      case vh::PrefType::String: (void)store.GetString(key); break;
    }
  }
  const bool written = store.SetInt("FuzzKey", 7);
  if (store.GetInt("FuzzKey") != 7) __builtin_trap();  // held in memory even when the write failed
  (void)store.SetString("FuzzText", "x");
  (void)store.Save();
  store.Close();
  if (written) {
    // An acknowledged write is there after a reopen.
    vh::ProgressStore again;
    if (again.Open(dir, options) && again.GetInt("FuzzKey", -1) != 7) __builtin_trap();
  }
  return 0;
}
