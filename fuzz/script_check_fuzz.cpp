// Fuzzes the scenario runner's command checks (what each command accepts before anything runs:
// argument counts, numbers, Class.member names, paths), not only the line splitting: a bad script is
// a ScriptError, never a crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/sim/runner.h"
#include "app/sim/script.h"
#include "platform/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static vh::sim::ScenarioRunner* runner = [] {
    vh::sim::RunnerOptions options;
    options.quiet = true;
    auto* r = new vh::sim::ScenarioRunner(options);  // kept for the whole run: starting the game is slow
    vh::LogSink::Get().SetEchoToStderr(false);
    vh::LogSink::Get().SetCapacity(100);
    return r;
  }();
  std::string text(reinterpret_cast<const char*>(data), size);
  try {
    runner->CheckText(text, "fuzz.scn");
  } catch (const vh::sim::ScriptError&) {
  }
  return 0;
}
