#pragma once
// The simulated SolarEngine attribution SDK behind platform/sdk/solar_engine.h.
//
// Initialize answers after `latency` seconds of game time (settings.json "solarEngine":
// {"simulatedLatency": s}, default 0.3): the init-completed callback with code 0, then, one latency
// later, the attribution callback with code 0 and an organic attribution. An app key that is not 16
// lowercase hexadecimal characters gets code kInvalidAppKey in both. The key is never logged in full.
//
// Impression records go to memory and, one JSON object a line, to attribution.jsonl in the data
// directory, also before the SDK has finished starting (the real SDK keeps them until it has):
//   {"time":3.1,"ad_network":"AppLovin","mediation_platform":"max","app_id":"...","ad_id":"...",
//    "ad_type":2,"ecpm":1.5,"currency":"USD","rendered":true}
#include <string>
#include <vector>

#include "platform/core/subsystem.h"
#include "platform/sdk/solar_engine.h"
#include "platform/sim/json_lines_file.h"
#include "platform/sim/sdk_callback_queue.h"

namespace vh {
class Runtime;
}

namespace vh::sim {

struct AttributionRecord {
  sdk::AdImpressionAttributes attributes;
  double time = 0.0;  // s of game time when tracked
};

class SolarEngineSim final : public Subsystem, public sdk::SolarEngine {
 public:
  static constexpr double kDefaultLatency = 0.3;  // s
  static constexpr int kInvalidAppKey = 101;
  static constexpr const char* kRecordsFile = "attribution.jsonl";

  // Becomes the injected SolarEngine SDK until it is destroyed. Throws ContentError for a bad setting.
  explicit SolarEngineSim(Runtime& rt);
  ~SolarEngineSim() override;
  SolarEngineSim(const SolarEngineSim&) = delete;
  SolarEngineSim& operator=(const SolarEngineSim&) = delete;

  void SetLatency(double seconds) { latency_ = seconds; }
  [[nodiscard]] const std::vector<AttributionRecord>& records() const { return records_; }
  [[nodiscard]] bool preInitialised() const { return preInit_; }
  [[nodiscard]] bool initialised() const { return init_; }
  // "************cdef": enough to tell two keys apart in a log, not enough to use one.
  [[nodiscard]] static std::string MaskKey(const std::string& key);
  [[nodiscard]] static bool IsValidAppKey(const std::string& key);

  // Subsystem
  void OnFrameBegin() override { queue_.RunDue(); }
  void Report(nlohmann::json& out) const override;

  // sdk::SolarEngine
  void PreInitSeSDK(const std::string& appKey) override;
  void Initialize(const std::string& appKey, const sdk::SEConfig& config) override;
  void TrackAdImpression(const sdk::AdImpressionAttributes& attributes) override;

 private:
  Runtime& rt_;
  sdk::SolarEngine* previous_ = nullptr;
  SdkCallbackQueue queue_;
  double latency_ = kDefaultLatency;  // s
  bool preInit_ = false;
  bool init_ = false;  // Initialize was called
  std::string maskedKey_;
  std::vector<AttributionRecord> records_;
  JsonLinesFile recordsFile_;
};

}  // namespace vh::sim
