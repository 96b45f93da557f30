// Fuzzes the ad-unit id file reader and the content tool's in-place edit: any text is either read
// (ids kept, the edit verified against a full parse) or refused with an error, never a crash.
// The input is an id file; after a NUL byte, a scene file to write the ids into.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "plugin/ads/ad_id_list.h"
#include "plugin/ads/ad_ids_import.h"
#include "platform/core/codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::string ids = input, scene = R"({ "objects": [ { "name": "U", "components": [ { "type": "MaxBanner" } ] } ] })";
  if (auto nul = input.find('\0'); nul != std::string::npos) {
    ids = input.substr(0, nul);
    scene = input.substr(nul + 1);
  }
  std::vector<std::string> kept;
  for (const auto& line : vh::VelmoraPlugin::ParseAdIdLines(ids)) {
    if (line.trimmed.size() != 16 && line.trimmed.size() != 38) __builtin_trap();
    kept.push_back(line.trimmed);
  }
  try {
    (void)vh::VelmoraPlugin::ReplaceAdIdsInText(scene, "/objects/0/components/0", kept);
  } catch (const std::exception&) {
    // a scene the tool refuses (bad JSON, no such component, an edit it cannot prove)
  }
  return 0;
}
