/*
 * Runs one dependency check, from Start or an earlier Init, and lets its result open the gate for
 * events. Only an available result sets isInit, which the logging methods test before they touch
 * the analytics service; the move to the next scene follows either result. MAX impressions take
 * the same gate, then a filter on the network name, and go out as one event with six parameters.
 */
#include "plugin/services/firebase_setup.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace vh::VelmoraPlugin {
namespace {

// The sizes are compared first because std::equal reads as many characters of b as a has. The
// casts matter too: tolower is undefined for a negative char. "AdMob" and "admob" match, "ad_mob"
// needs its own comparison.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

void FirebaseSetup::Start() { Init(); }

void FirebaseSetup::Init() {
  if (isInit) return;
  // A second Init while the check runs (or after it failed) would load the next scene twice.
  if (checking_) return;
  checking_ = true;
  // The check may end after this object is destroyed, so the callback holds a Ref and tests it
  // instead of capturing a bare this.
  Ref<FirebaseSetup> self(this);
  sdk::FirebaseSdk().CheckAndFixDependenciesAsync([self](sdk::DependencyStatus status) {
    if (FirebaseSetup* fs = self.get()) fs->OnDependenciesChecked(status);
  });
}

void FirebaseSetup::OnDependenciesChecked(sdk::DependencyStatus status) {
  sdk::Firebase& firebase = sdk::FirebaseSdk();
  firebase.analytics().SetAnalyticsCollectionEnabled(true);
  if (status == sdk::DependencyStatus::Available) {
    _app = firebase.DefaultInstance();
    isInit = true;
    firebase.crashlytics().SetReportUncaughtExceptionsAsFatal(true);
  } else {
    // isInit stays false: every later event of this run is dropped.
    Debug::LogErrorf("Could not resolve all Firebase dependencies: {0}", sdk::ToString(status));
  }
  // Outside the branch on purpose: a failed check must not keep the player in the start-up scene.
  LoadNextScene();
}

void FirebaseSetup::LoadNextScene() {
  // An object created on demand has no next scene; asking the runtime for "" would only log an error.
  if (nextSceneName.empty()) {
    Debug::LogWarning("FirebaseSetup: no next scene is set, staying in this scene.");
    return;
  }
  runtime().LoadScene(nextSceneName);
}

void FirebaseSetup::LogEvent(const std::string& eventName) {
  if (!isInit) return;
  sdk::FirebaseSdk().analytics().LogEvent(eventName);
}

void FirebaseSetup::LogEvent(const std::string& eventName, const std::string& parameterName,
                             const std::string& parameterValue) {
  // Wraps the pair and leaves the isInit test to the overload it calls.
  LogEvent(eventName, sdk::Parameter(parameterName, parameterValue));
}

void FirebaseSetup::LogEvent(const std::string& eventName, const sdk::Parameter& param) {
  if (!isInit) return;
  // The span views the caller's single parameter without copying it, so it is valid only during
  // this call.
  sdk::FirebaseSdk().analytics().LogEvent(eventName, std::span<const sdk::Parameter>(&param, 1));
}

void FirebaseSetup::LogAdImpressionForAppLovinMax(const std::string& /*adUnit*/,
                                                  const sdk::max::AdInfo& impressionData) {
  if (!isInit) return;
  // Impressions AdMob served through MAX are reported by the AdMob side, not here.
  if (EqualsIgnoreCase(impressionData.networkName, "admob") || EqualsIgnoreCase(impressionData.networkName, "ad_mob"))
    return;
  const std::array<sdk::Parameter, 6> parameters = {
      sdk::Parameter("ad_platform", "AppLovin"),
      sdk::Parameter("ad_source", impressionData.networkName),
      sdk::Parameter("ad_unit_name", impressionData.adUnitIdentifier),
      sdk::Parameter("ad_format", impressionData.adFormat),
      sdk::Parameter("value", impressionData.revenue),
      sdk::Parameter("currency", "USD"),
  };
  sdk::FirebaseSdk().analytics().LogEvent("ad_impression", parameters);
}

void RegisterFirebaseSetup() {
  auto b = TypeRegistry::Get().Register<FirebaseSetup>("FirebaseSetup");
  // LogEvent is overloaded, so its handler entry needs the cast to pick the version that takes
  // just a name.
  WithSingeltonFields(b)
      .Field("isInit", &FirebaseSetup::isInit)
      .Property("_app", [](FirebaseSetup& f) { return f._app ? f._app->name : std::string("null"); })
      .Field("nextSceneName", &FirebaseSetup::nextSceneName)
      .Handler("Init", &FirebaseSetup::Init)
      .Handler("LogEvent", static_cast<void (FirebaseSetup::*)(const std::string&)>(&FirebaseSetup::LogEvent));
}

}  // namespace vh::VelmoraPlugin
