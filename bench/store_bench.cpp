// Cost of one progress store write and one read, on a real file in a temporary directory.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/store/progress_store.h"

namespace {

namespace fs = std::filesystem;

class BenchDir {
 public:
  BenchDir() {
    std::string tmpl = (fs::temp_directory_path() / "vh-store-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
  }
  ~BenchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  [[nodiscard]] const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A store holding a plausible amount of progress (a few hundred keys).
void Fill(vh::ProgressStore& store) {
  for (int i = 0; i < 300; ++i) store.SetInt("chapter." + std::to_string(i) + ".hearts", i);
}

// Arg 0: the default durability (survives a process kill); arg 1: fsync on every write.
void BM_StoreSetInt(benchmark::State& state) {
  BenchDir dir;
  vh::ProgressStoreOptions options;
  options.durability = state.range(0) != 0 ? vh::StoreDurability::PowerLoss : vh::StoreDurability::ProcessKill;
  vh::ProgressStore store;
  if (!store.Open(dir.path(), options)) {
    state.SkipWithError("cannot open the store");
    return;
  }
  Fill(store);
  std::int32_t value = 0;
  for (auto _ : state) {
    bool ok = store.SetInt("Hearts", ++value);
    benchmark::DoNotOptimize(ok);
  }
  state.SetLabel(state.range(0) != 0 ? "synchronous=FULL" : "synchronous=NORMAL");
}
BENCHMARK(BM_StoreSetInt)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Opening a store of 300 keys: the integrity check (every page, the table against its key index)
// and the load of every row.
void BM_StoreOpen(benchmark::State& state) {
  BenchDir dir;
  {
    vh::ProgressStore store;
    if (!store.Open(dir.path())) {
      state.SkipWithError("cannot open the store");
      return;
    }
    Fill(store);
  }
  for (auto _ : state) {
    vh::ProgressStore store;
    bool ok = store.Open(dir.path());
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_StoreOpen)->Unit(benchmark::kMicrosecond);

void BM_StoreGetInt(benchmark::State& state) {
  BenchDir dir;
  vh::ProgressStore store;
  if (!store.Open(dir.path())) {
    state.SkipWithError("cannot open the store");
    return;
  }
  Fill(store);
  store.SetInt("Hearts", 3);
  for (auto _ : state) {
    std::int32_t v = store.GetInt("Hearts");
    benchmark::DoNotOptimize(v);
  }
}
BENCHMARK(BM_StoreGetInt)->Unit(benchmark::kMicrosecond);

}  // namespace
