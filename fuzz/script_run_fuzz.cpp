// Fuzzes the scenario runner by running scripts for real against the game: the input is a script
// (the dictionary fuzz/script_run.dict holds the runner's words, scene and object names); a bad
// script is a ScriptError, a failed expectation an ExpectationFailed, anything else (a crash, a
// library's exception escaping, a hang) is a finding. Each input runs at most 2 s of game time.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/sim/runner.h"
#include "app/sim/script.h"
#include "platform/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool once = [] {
    vh::LogSink::Get().SetEchoToStderr(false);
    vh::LogSink::Get().SetCapacity(200);
    return true;
  }();
  (void)once;
  std::string text(reinterpret_cast<const char*>(data), size);
  // Time is bounded by the script's own waits: cap what it may ask for.
  std::vector<vh::sim::ScriptLine> lines;
  try {
    lines = vh::sim::ParseScriptText(text, "fuzz.scn");
  } catch (const vh::sim::ScriptError&) {
    return 0;
  }
  if (lines.size() > 64) return 0;
  for (const auto& l : lines)
    for (const auto& a : l.args)
      if (a.size() > 4 && a.find_first_not_of("0123456789.") == std::string::npos) return 0;  // long waits, counts
  vh::sim::RunnerOptions options;
  options.quiet = true;
  options.startScene = "MainMenu";
  try {
    vh::sim::ScenarioRunner runner(options);
    runner.RunText(text, "fuzz.scn");
  } catch (const vh::sim::ScriptError&) {
  } catch (const vh::sim::ExpectationFailed&) {
  }
  return 0;
}
