#pragma once
// The mediation debugger's facts, as the networks' own inspectors show them and as only the plugin
// knows them: per network its start-up, time to initialise, SDK and adapter versions, test mode
// (only on a listed test device) and test devices, impressions, revenue and eCPM per ad source; the
// remote switches in force; per unit its classification, state (ready, loading, retry scheduled,
// exhausted, refused by a remote switch, offline, on screen...), the table entry it serves or the
// unit that shadows it, its flags, the id it is trying (Priority), impressions, revenue and eCPM,
// and its waterfall in order with each id's index, every request with start, end, latency,
// outcome, the network's error code and message and the filling network, fill and show rates, the
// held ad's age and expiry, the last error; the network's own reloads beside the callers' loads;
// the manager's tables, pending reward callback and background flag.
// The runner's --json carries it as "ad_debug" (units by their classification, "AppLovinMax
// Interstitial Hi", a second one of the same classification as "... #2"; ids by themselves); the
// desktop's debug overlay draws the same data.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/subsystem.h"

namespace vh {

class Runtime;

[[nodiscard]] nlohmann::json DescribeAdDebug(Runtime& rt);

// A duration as a person reads it: "250 ms", "2.0 s", "3 min 05 s", "3 h 59 min".
[[nodiscard]] std::string ReadableSeconds(double seconds);

// Reports DescribeAdDebug as "ad_debug".
class AdDebugReport final : public Subsystem {
 public:
  explicit AdDebugReport(Runtime& rt) : runtime_(rt) {}
  void Report(nlohmann::json& out) const override { out["ad_debug"] = DescribeAdDebug(runtime_); }

 private:
  Runtime& runtime_;
};

}  // namespace vh
