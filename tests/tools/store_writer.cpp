// Writes keys <prefix>0, <prefix>1, ... with the int value 7 * i + 1 to the progress store in a data
// directory, printing each index on its own line once its SetInt has returned true. Used by the store
// tests as a second process and as a victim for SIGKILL.
//   store_writer DATA_DIR [--prefix P] [--count N] [--durability kill|power] [--save-every N]
// --save-every calls Save() (a WAL checkpoint) after every N writes.
// Exits 0 after N writes, 2 on bad arguments, 3 when the store cannot be opened or a write fails.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/store/progress_store.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: store_writer DATA_DIR [--prefix P] [--count N] [--durability kill|power] [--save-every N]\n");
    return 2;
  }
  std::string prefix = "k";
  long count = 1000000;
  long saveEvery = 0;
  vh::ProgressStoreOptions options;
  for (int i = 2; i + 1 < argc; i += 2) {
    std::string_view flag = argv[i];
    std::string_view value = argv[i + 1];
    if (flag == "--prefix") {
      prefix = value;
    } else if (flag == "--count") {
      count = std::strtol(argv[i + 1], nullptr, 10);
    } else if (flag == "--save-every") {
      saveEvery = std::strtol(argv[i + 1], nullptr, 10);
    } else if (flag == "--durability" && (value == "kill" || value == "power")) {
      options.durability = value == "power" ? vh::StoreDurability::PowerLoss : vh::StoreDurability::ProcessKill;
    } else {
      std::fprintf(stderr, "store_writer: bad argument %s %s\n", argv[i], argv[i + 1]);
      return 2;
    }
  }
  vh::LogSink::Get().SetMinimumEchoLevel(vh::LogLevel::Warning);

  vh::ProgressStore store;
  if (!store.Open(argv[1], options)) return 3;
  for (long i = 0; i < count; ++i) {
    if (!store.SetInt(prefix + std::to_string(i), static_cast<std::int32_t>(7 * i + 1))) return 3;
    std::printf("%ld\n", i);
    std::fflush(stdout);
    if (saveEvery > 0 && (i + 1) % saveEvery == 0 && !store.Save().written) return 3;
  }
  store.Close();
  return 0;
}
