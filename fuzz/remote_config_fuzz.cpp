// Fuzzes the simulated remote-config server file: any bytes either parse into published values or
// are refused with a ContentError; nothing crashes, hangs or leaks.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/codec.h"
#include "platform/sim/remote_config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    auto values = vh::sim::ParseRemoteConfigText(text, "remote_config.json");
    for (const auto& [key, value] : values)
      if (key.empty()) __builtin_trap();  // refused by the parser
  } catch (const vh::ContentError&) {
  }
  return 0;
}
