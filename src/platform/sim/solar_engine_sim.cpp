/*
 * Answers SDK calls by posting callbacks to a queue that OnFrameBegin drains, after registering
 * itself as the injected SDK. Initialize fixes the result code during the call, and both callbacks
 * carry it later. TrackAdImpression does not look at that start-up state, and one template formats
 * its records for both the file and the report.
 */
#include "platform/sim/solar_engine_sim.h"

#include "platform/core/content.h"
#include "platform/core/guard.h"
#include "platform/core/runtime.h"

namespace vh::sim {
namespace {

double Latency(const Content* content) {
  if (!content) return SolarEngineSim::kDefaultLatency;
  const nlohmann::json& s = content->settings();
  // Each level is tested before it is indexed, because operator[] on a const json must not be
  // given a missing key. An absent setting gives the default, while a present but bad one throws
  // below.
  if (!s.is_object() || !s.contains("solarEngine") || !s["solarEngine"].is_object() ||
      !s["solarEngine"].contains("simulatedLatency"))
    return SolarEngineSim::kDefaultLatency;
  const nlohmann::json& v = s["solarEngine"]["simulatedLatency"];
  if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 3600)
    throw ContentError("settings.json: solarEngine.simulatedLatency: expected a number of seconds between 0 and 3600, found " +
                       JsonExcerpt(v));
  return v.get<double>();
}

// One record as the file and the report write it.
template <class J>
J RecordJson(const AttributionRecord& r) {
  // The caller picks the JSON type: ordered_json keeps the fields in the order listed here, plain
  // json sorts them by name.
  const sdk::AdImpressionAttributes& a = r.attributes;
  return J{{"time", r.time},
           {"ad_network", a.adNetworkPlatform},
           {"mediation_platform", a.mediationPlatform},
           {"app_id", a.adNetworkAppID},
           {"ad_id", a.adNetworkADID},
           {"ad_type", a.adType},
           {"ecpm", a.ecpm},
           {"currency", a.currencyType},
           {"rendered", a.isRenderSuccess}};
}

}  // namespace

SolarEngineSim::SolarEngineSim(Runtime& rt)
    : rt_(rt),
      queue_(rt.clock()),
      recordsFile_(rt.config().dataDir.empty() ? std::filesystem::path() : rt.config().dataDir / kRecordsFile) {
  // Latency can throw, so it runs before the global pointer is set. A constructor that throws gets
  // no destructor call, and the pointer would be left dangling.
  latency_ = Latency(rt.content());
  previous_ = sdk::InjectedSolarEngineSdk();
  sdk::SetSolarEngineSdk(this);
}

SolarEngineSim::~SolarEngineSim() {
  // Puts the earlier SDK back only while this one is still injected, so a replacement set later
  // stays in place.
  if (sdk::InjectedSolarEngineSdk() == this) sdk::SetSolarEngineSdk(previous_);
}

std::string SolarEngineSim::MaskKey(const std::string& key) {
  // A 9-character key shows 5 stars and its last 4 characters. At 8 or fewer, showing 4 would
  // reveal at least half, so all are hidden.
  if (key.size() <= 8) return std::string(key.size(), '*');
  return std::string(key.size() - 4, '*') + key.substr(key.size() - 4);
}

bool SolarEngineSim::IsValidAppKey(const std::string& key) {
  if (key.size() != 16) return false;
  for (char c : key)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

void SolarEngineSim::PreInitSeSDK(const std::string& appKey) {
  preInit_ = true;
  maskedKey_ = MaskKey(appKey);
  Debug::Logf("[solarengine-sim] pre-initialised with app key {}", maskedKey_);
}

void SolarEngineSim::Initialize(const std::string& appKey, const sdk::SEConfig& config) {
  // The callbacks of a repeated call are dropped with it; only the first config is answered.
  if (init_) {
    Debug::LogWarning("[solarengine-sim] Initialize called again; ignored");
    return;
  }
  init_ = true;
  maskedKey_ = MaskKey(appKey);
  int code = IsValidAppKey(appKey) ? 0 : kInvalidAppKey;
  if (config.logEnabled) Debug::Logf("[solarengine-sim] initialising with app key {}", maskedKey_);
  // Copies, because the queued lambdas run after the caller's config may be gone.
  auto onInit = config.initCompletedCallback;
  auto onAttribution = config.attributionCallback;
  queue_.Post(latency_, [onInit, code] { if (onInit) onInit(code); }, "SolarEngine init-completed callback");
  // With latency 0.3 and a call at 10.0, the answers fall due at 10.3 and 10.6. With latency 0
  // both are due together, and posting order still puts init first.
  queue_.Post(
      2 * latency_,
      [onAttribution, code] {
        if (!onAttribution) return;
        onAttribution(code, code == 0 ? R"({"attribution_type":"organic","channel_id":"-1","channel_name":"Organic"})" : "");
      },
      "SolarEngine attribution callback");
}

void SolarEngineSim::TrackAdImpression(const sdk::AdImpressionAttributes& a) {
  AttributionRecord r{a, rt_.clock().time};
  // Written before the move below, which empties r.
  recordsFile_.Append(RecordJson<nlohmann::ordered_json>(r));
  records_.push_back(std::move(r));
}

void SolarEngineSim::Report(nlohmann::json& out) const {
  nlohmann::json records = nlohmann::json::array();
  for (const AttributionRecord& r : records_) records.push_back(RecordJson<nlohmann::json>(r));
  out["attribution"] = std::move(records);
  out["solar_engine"] = {{"pre_initialised", preInit_}, {"initialised", init_}, {"app_key", maskedKey_}};
}

}  // namespace vh::sim
