#pragma once
// The mediation debugger's facts, as the networks' own inspectors show them and as only the plugin
// knows them: per network its start-up, time to initialise, adapters, test mode and test devices;
// per unit its classification, flags and the id it is trying (Priority), and per id of its
// waterfall every request with start, end, latency, outcome and the network's error code and
// message, fill and show rates, the held ad's age and expiry, the last error; the network's own
// reloads beside the callers' loads; the manager's pending reward callback and background flag.
// The runner's --json carries it as "ad_debug" (units by their classification, "AppLovinMax
// Interstitial Hi"; ids by themselves); the desktop's debug overlay draws the same data.
#include <nlohmann/json.hpp>

#include "platform/core/subsystem.h"

namespace vh {

class Runtime;

[[nodiscard]] nlohmann::json DescribeAdDebug(Runtime& rt);

// Reports DescribeAdDebug as "ad_debug".
class AdDebugReport final : public Subsystem {
 public:
  explicit AdDebugReport(Runtime& rt) : runtime_(rt) {}
  void Report(nlohmann::json& out) const override { out["ad_debug"] = DescribeAdDebug(runtime_); }

 private:
  Runtime& runtime_;
};

}  // namespace vh
