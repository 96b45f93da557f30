// Fuzzes the progress store with its file damaged between sessions: the input is a program of
// sessions, each of writes (and saves) and, between sessions, byte edits of progress.db at chosen
// offsets. Whatever the damage, the store never crashes, and a write the store acknowledged after
// the damage was found (or not) reads back in the next session that sees no new damage: a damaged
// row must never swallow later writes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "fuzz/fuzz_store_dir.h"
#include "platform/store/progress_store.h"

namespace fs = std::filesystem;

namespace {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  [[nodiscard]] bool done() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint32_t Word() { return Byte() | (Byte() << 8) | (Byte() << 16) | (static_cast<std::uint32_t>(Byte()) << 24); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// A few keys, so that writes meet the rows earlier damage changed; names of varied lengths.
const char* const kKeys[] = {"Cash", "Level", "Volume", "GirlUnlocked", "a", "story.chapter.12.hearts", "Cbsh", "Name"};

void Damage(const fs::path& file, Input& in) {
  std::error_code ec;
  const auto size = fs::file_size(file, ec);
  if (ec || size == 0) return;
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  const int edits = 1 + in.Byte() % 4;
  for (int i = 0; i < edits; ++i) {
    const std::uint32_t offset = in.Word() % static_cast<std::uint32_t>(size);
    f.seekp(offset);
    f.put(static_cast<char>(in.Byte()));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path dir = vh::fuzz::StoreFuzzDir("vh-store-ops-fuzz");
  vh::fuzz::EmptyDir(dir);
  const fs::path file = dir / vh::ProgressStore::kFileName;
  Input in(data, size);
  vh::ProgressStoreOptions options;
  options.busyTimeoutMs = 0;

  std::map<std::string, std::int32_t> acknowledged;  // since the last damage
  for (int session = 0; session < 6 && !in.done(); ++session) {
    vh::ProgressStore store;
    const bool open = store.Open(dir, options);
    if (open) {
      for (const auto& [key, value] : acknowledged)
        if (store.GetInt(key, value ^ 1) != value) __builtin_trap();  // an acknowledged write was lost
    }
    acknowledged.clear();
    const int writes = in.Byte() % 16;
    for (int i = 0; i < writes; ++i) {
      const std::string key = kKeys[in.Byte() % std::size(kKeys)];
      const auto value = static_cast<std::int32_t>(in.Word());
      if (store.SetInt(key, value)) acknowledged[key] = value;
      else acknowledged.erase(key);
      if (store.GetInt(key) != value) __builtin_trap();  // held in memory in any case
      if (in.Byte() % 8 == 0) (void)store.Save();
    }
    store.Close();
    if (in.Byte() % 2 == 0) {
      // Damage: what was acknowledged before it may be lost, but it must be found, not hidden.
      Damage(file, in);
      acknowledged.clear();
    }
  }
  return 0;
}
