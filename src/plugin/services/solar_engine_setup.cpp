/*
 * Starts the SolarEngine SDK with the app key from the content settings and reports paid ad
 * impressions to it. Start runs InitSDK, which fills the configuration and both callbacks before
 * it hands them over; the callbacks later set isInit. The two impression methods turn AdMob's and
 * MAX's different data into the same record, with revenue brought to one scale, the eCPM.
 */
#include "plugin/services/solar_engine_setup.h"

#include <fmt/format.h>

#include "platform/core/content.h"
#include "platform/sdk/solar_engine.h"

namespace vh::VelmoraPlugin {
namespace {

// A text setting of content/settings.json ("solarEngine": {"appKey": ...}); empty when absent.
std::string Setting(const Runtime& rt, const char* section, const char* key) {
  const Content* content = rt.content();
  if (!content) return {};
  const nlohmann::json& s = content->settings();
  // These tests must come first: reading a missing key of a const json object is undefined, and
  // value() throws on anything but an object.
  if (!s.is_object() || !s.contains(section) || !s[section].is_object()) return {};
  // A missing key yields a null json, so the string test below handles absence and a wrong type
  // alike: an appKey of 123 reads as empty.
  const nlohmann::json& v = s[section].value(key, nlohmann::json());
  return v.is_string() ? v.get<std::string>() : std::string();
}

// Doubles as the log lines print them: shortest form that reads back ("2500", "2.5").
std::string Number(double v) { return fmt::format("{}", v); }

}  // namespace

void SolarEngineSetup::Start() { InitSDK(); }

void SolarEngineSetup::InitSDK() {
  if (started_) return;  // the SDK is started once
  // Set before the key is looked up, so a run without a key warns once and later calls do nothing.
  started_ = true;
  Debug::Log("SolarEngine InitSDK");
  // The key is configuration, never a literal here, and it is never logged.
  std::string appKey = Setting(runtime(), "solarEngine", "appKey");
  if (appKey.empty()) {
    Debug::LogWarning("SolarEngine: no app key in the settings (solarEngine.appKey); the SDK is not started.");
    return;
  }
  sdk::SolarEngine& se = sdk::SolarEngineSdk();
  se.PreInitSeSDK(appKey);

  sdk::SEConfig config;
  config.logEnabled = true;
  config.isDebugModel = false;
  config.isGDPRArea = false;
  config.adPersonalizationEnabled = false;
  config.adUserDataEnabled = false;
  config.isEnable2GReporting = false;
  config.isCoppaEnabled = false;
  config.isKidsAppEnabled = false;
  config.attAuthorizationWaitingInterval = 0;
  config.remoteConfig.enable = true;
  config.remoteConfig.mergeType = sdk::SEMergeType::Default;
  // The SDK keeps the callbacks beyond this call, so they hold a Ref and do nothing once the
  // object is gone.
  Ref<SolarEngineSetup> self(this);
  config.attributionCallback = [self](int code, const std::string& attribution) {
    SolarEngineSetup* s = self.get();
    if (!s) return;
    if (code != 0) {
      Debug::LogErrorf("SolarEngine attribution failed, code: {}", code);
      return;
    }
    Debug::Log("SolarEngine attribution: " + attribution);
    s->isInit = true;
  };
  config.initCompletedCallback = [self](int code) {
    SolarEngineSetup* s = self.get();
    if (!s) return;
    Debug::Logf("SolarEngine init completed, code: {}", code);
    s->isInit = true;
  };
  se.Initialize(appKey, config);
}

void SolarEngineSetup::LogAdImpressionForAdmob(const sdk::admob::ResponseInfo& adResponseInfo,
                                               const sdk::admob::AdValue& adValue, AdType adType) {
  const sdk::admob::AdapterResponseInfo* adapter = adResponseInfo.GetLoadedAdapterResponseInfo();
  // Without a loaded adapter there is no ad source to name, so nothing is reported.
  if (!adapter) return;
  double micros = static_cast<double>(adValue.value);
  // AdMob gives the value of one impression in millionths of the currency unit, and eCPM is the
  // price of a thousand: 2500 micros are 0.0025, times 1000 is 2.5, the same as 2500 / 1000.
  double ecpm = micros / 1000.0;
  Debug::Log("Ad Paid Value In Double" + Number(micros));
  Debug::Log("Ad Paid eCPM In Double" + Number(ecpm));
  sdk::AdImpressionAttributes record;
  record.adNetworkPlatform = adapter->adSourceName;
  record.mediationPlatform = "ad_mob";
  record.adNetworkAppID = Setting(runtime(), "admob", "appId");
  record.adNetworkADID = adapter->adSourceId;
  // The enumerator's number is what gets sent, 2 for Interstitial, so renumbering AdType would
  // change the reported data.
  record.adType = static_cast<int>(adType);
  record.ecpm = ecpm;
  record.currencyType = adValue.currencyCode;
  record.isRenderSuccess = true;
  sdk::SolarEngineSdk().TrackAdImpression(record);
}

void SolarEngineSetup::LogAdImpressionForMax(const sdk::max::AdInfo& adInfo, AdType adType) {
  Debug::Log("SolarEngine LogAdImpressionForMax");
  sdk::AdImpressionAttributes record;
  record.adNetworkPlatform = adInfo.networkName;
  record.mediationPlatform = "max";
  record.adNetworkAppID = adInfo.adUnitIdentifier;
  record.adNetworkADID = adInfo.networkPlacement;
  record.adType = static_cast<int>(adType);
  // MAX gives revenue in whole dollars for one impression, hence a factor instead of a division:
  // 0.0025 becomes 2.5, matching the AdMob scale.
  record.ecpm = adInfo.revenue * 1000.0;
  // Fixed because MAX reports revenue in US dollars, while an AdMob value brings its own currency
  // code.
  record.currencyType = "USD";
  record.isRenderSuccess = true;
  sdk::SolarEngineSdk().TrackAdImpression(record);
}

void RegisterSolarEngineSetup() {
  auto b = TypeRegistry::Get().Register<SolarEngineSetup>("SolarEngineSetup");
  WithSingeltonFields(b).Field("isInit", &SolarEngineSetup::isInit).Handler("InitSDK", &SolarEngineSetup::InitSDK);
}

}  // namespace vh::VelmoraPlugin
