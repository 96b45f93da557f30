// Fuzzes the reader of content/sim/ad_networks.json and of the runner's ad outcome words: bad input
// is a ContentError or an AdOutcomeError, never a crash.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/content.h"
#include "platform/sim/ad_network_hub.h"
#include "platform/sim/ad_outcomes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  try {
    auto json = vh::ParseJsonWithComments(input, "sim/ad_networks.json");
    (void)vh::sim::AdSimConfig::FromJson(json, "sim/ad_networks.json");
  } catch (const vh::ContentError&) {
  }
  std::vector<std::string> words;
  std::istringstream in(input);
  for (std::string w; in >> w;) words.push_back(w);
  try {
    (void)vh::sim::ParseAdOutcomes(words);
  } catch (const vh::sim::AdOutcomeError&) {
  }
  return 0;
}
