#pragma once
// The SolarEngine attribution SDK as the game calls it: pre-initialisation and initialisation with the
// app key and a configuration, its two callbacks, and ad-impression records.
//
// Game code reaches the SDK through SolarEngineSdk(); the app injects the implementation at start-up.
// Callbacks come later, on the main thread, from the runtime's frame; callbacks pending when the SDK
// goes away are dropped.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace vh::sdk {

// How the SDK's own remote configuration merges server values with the app's.
enum class SEMergeType : std::uint8_t { Default = 0, User = 1, Cache = 2 };

struct SERemoteConfig {
  bool enable = false;
  SEMergeType mergeType = SEMergeType::Default;
  std::map<std::string, std::string> customIDProperties;
  std::map<std::string, std::string> customIDEventProperties;
  std::map<std::string, std::string> customIDUserProperties;
};

struct SEConfig {
  bool logEnabled = false;
  bool isDebugModel = false;
  bool isGDPRArea = false;
  bool adPersonalizationEnabled = false;
  bool adUserDataEnabled = false;
  bool isEnable2GReporting = false;
  bool isCoppaEnabled = false;
  bool isKidsAppEnabled = false;
  int attAuthorizationWaitingInterval = 0;  // s the SDK waits for tracking authorisation
  SERemoteConfig remoteConfig;
  // (error code, attribution data as JSON text); code 0 is success.
  std::function<void(int code, const std::string& attribution)> attributionCallback;
  // code 0 is success.
  std::function<void(int code)> initCompletedCallback;
};

// One paid ad impression.
struct AdImpressionAttributes {
  std::string adNetworkPlatform;     // the network that served the ad
  std::string mediationPlatform;     // "ad_mob", "max"
  std::string adNetworkAppID;        // the app id on the network (AdMob) or the MAX ad-unit id
  std::string adNetworkADID;         // the ad / placement id on the network
  int adType = 0;                    // the plugin's ad-type code
  double ecpm = 0.0;                 // revenue per thousand impressions, in currencyType
  std::string currencyType;          // ISO 4217
  bool isRenderSuccess = true;
  std::map<std::string, std::string> customProperties;
};

class SolarEngine {
 public:
  virtual ~SolarEngine() = default;
  // appKey: the 16-character lowercase hexadecimal SolarEngine app key.
  virtual void PreInitSeSDK(const std::string& appKey) = 0;
  virtual void Initialize(const std::string& appKey, const SEConfig& config) = 0;
  virtual void TrackAdImpression(const AdImpressionAttributes& attributes) = 0;
};

// The injected SDK; with none injected, an inert one that calls back nothing and records nothing.
SolarEngine& SolarEngineSdk();
// nullptr restores the inert SDK. The implementation must outlive its injection.
void SetSolarEngineSdk(SolarEngine* sdk);
[[nodiscard]] SolarEngine* InjectedSolarEngineSdk();

}  // namespace vh::sdk
