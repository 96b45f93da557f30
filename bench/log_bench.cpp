// The debug log's cost per line in steady state (the ring full, the file open): the menu writes a
// line every frame, so a line must be cheap and allocate nothing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "counting_allocator.h"
#include "platform/core/log.h"

namespace {

void BM_LogLine(benchmark::State& state) {
  vh::LogSink& log = vh::LogSink::Get();
  log.SetEchoToStderr(false);
  const bool toFile = state.range(0) != 0;
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vh-log-bench-" + std::to_string(std::random_device{}()));
  if (toFile) log.SetFile(dir / "hearts.log");
  log.SetCapacity(4096);
  for (int i = 0; i < 8192; ++i) log.Write(vh::LogLevel::Info, "Sound Value0.75");
  std::uint64_t lines = 0, allocations = 0;
  for (auto _ : state) {
    std::uint64_t before = vh_bench::Allocations();
    log.Write(vh::LogLevel::Info, "Sound Value0.75");
    allocations += vh_bench::Allocations() - before;
    ++lines;
  }
  state.counters["allocs_per_line"] = static_cast<double>(allocations) / static_cast<double>(lines);
  log.SetFile({});
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_LogLine)->Arg(0)->Arg(1)->ArgName("file");

}  // namespace


