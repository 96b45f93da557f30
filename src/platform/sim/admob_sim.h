#pragma once
// The simulated AdMob SDK behind platform/sdk/admob.h. Outcomes come from the shared outcome script
// of the AdNetworkHub; every callback and event is delivered later on the main thread.
//
// What it models beyond fill and no fill:
// - initialisation needs the AdMob application id of content/settings.json ("admob": {"appId": ...});
//   without it (or with "initSucceeds": false) the completion gets no status. Loads sent to an SDK
//   that was never initialised, or whose initialisation failed, end in an error.
// - a loaded full-screen ad expires: CanShowAd turns false after one hour (four for app-open ads).
// - a full-screen ad shows once; a second full-screen ad cannot open while one is on screen.
// - the reward of a rewarded ad and its close arrive in the configured order; a reward already
//   earned when the ad is destroyed is still handed to the show's callback.
// - impression data (ad value in micros, currency, precision, the filling adapter) comes from the
//   network's defaults, the load's details and the show's details, in that order of precedence;
//   precision "unknown" with 0 micros is how the SDK reports a missing value; adapter=none gives a
//   response without a filling adapter.
// - the app-state notifier follows the device's pause state (Device::AddPauseListener).
// - without SetRaiseAdEventsOnMainThread(true) a real SDK raises its events on its own thread; the
//   simulation still delivers them on the main thread but writes one warning.
#include <memory>

#include "platform/core/subsystem.h"
#include "platform/sdk/admob.h"

namespace vh {
class Runtime;
}

namespace vh::sim {

class AdNetworkHub;

class AdMobSim final : public Subsystem, public sdk::admob::MobileAds {
 public:
  AdMobSim(Runtime& rt, AdNetworkHub& hub);
  ~AdMobSim() override;
  AdMobSim(const AdMobSim&) = delete;
  AdMobSim& operator=(const AdMobSim&) = delete;

  void SetRaiseAdEventsOnMainThread(bool on) override;
  void Initialize(std::function<void(const sdk::admob::InitializationStatus*)> onComplete) override;
  Event<sdk::admob::AppState>& AppStateChanged() override;
  void LoadAppOpenAd(const std::string& adUnitId, const sdk::admob::AdRequest& request,
                     sdk::admob::LoadCallback<sdk::admob::AppOpenAd> done) override;
  void LoadInterstitialAd(const std::string& adUnitId, const sdk::admob::AdRequest& request,
                          sdk::admob::LoadCallback<sdk::admob::InterstitialAd> done) override;
  void LoadRewardedAd(const std::string& adUnitId, const sdk::admob::AdRequest& request,
                      sdk::admob::LoadCallback<sdk::admob::RewardedAd> done) override;
  std::shared_ptr<sdk::admob::BannerView> CreateBannerView(const std::string& adUnitId, sdk::admob::AdSize size,
                                                           sdk::admob::AdPosition position) override;

  [[nodiscard]] bool initialized() const;
  [[nodiscard]] bool raisesEventsOnMainThread() const;

  struct Core;  // what the ad objects reach while the simulation lives

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace vh::sim
