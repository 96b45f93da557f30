// Fuzzes the scenario script parser: bad scripts are ScriptErrors, never crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/sim/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  try {
    auto lines = vh::sim::ParseScriptText(text, "fuzz.scn");
    for (const auto& l : lines)
      if (l.args.empty()) __builtin_trap();  // empty lines are dropped by the parser
  } catch (const vh::sim::ScriptError&) {
  }
  return 0;
}
