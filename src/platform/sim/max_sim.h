#pragma once
// The simulated AppLovin MAX SDK behind platform/sdk/max.h. Outcomes come from the shared outcome
// script of the AdNetworkHub; events are raised later on the main thread, as MAX does.
//
// What it models beyond fill and no fill:
// - initialisation succeeds only with the SDK key of content/settings.json ("applovin": {"sdkKey":
//   ...}) and "initSucceeds" true; loads before a successful initialisation fail. The SDK starts
//   once; a later InitializeSdk reports the same result again.
// - one load at a time per ad-unit id: a load asked for while one is under way joins it; a load of an
//   id whose ad is ready answers with that ad again.
// - a loaded full-screen ad expires after the configured time; MAX then reloads it by itself (the
//   id's global loaded / load-failed events fire again), retrying a failed reload after a while.
// - a shown ad is used up; only one full-screen ad can be on screen; showing an id that is not ready
//   fails to display.
// - the reward of a rewarded ad and its hide arrive in the configured order.
// - impression data (network, placement, revenue, format) comes from the network's defaults, the
//   load's details and the show's details; revenue -1 is how MAX reports a missing value.
// - ad views (banner, MREC) are created hidden and load at once; each load counts one impression the
//   first time the view is visible.
#include <memory>

#include "platform/core/subsystem.h"
#include "platform/sdk/max.h"

namespace vh {
class Runtime;
}

namespace vh::sim {

class AdNetworkHub;

class MaxSim final : public Subsystem, public sdk::max::MaxSdk {
 public:
  MaxSim(Runtime& rt, AdNetworkHub& hub);
  ~MaxSim() override;
  MaxSim(const MaxSim&) = delete;
  MaxSim& operator=(const MaxSim&) = delete;

  void SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) override;
  void InitializeSdk() override;
  [[nodiscard]] bool IsInitialized() const override;
  Event<const sdk::max::SdkConfiguration&>& OnSdkInitializedEvent() override;

  sdk::max::FullScreenEvents& Interstitial() override;
  sdk::max::FullScreenEvents& AppOpen() override;
  sdk::max::RewardedEvents& Rewarded() override;
  sdk::max::AdViewEvents& Banner() override;
  sdk::max::AdViewEvents& MRec() override;

  void LoadInterstitial(const std::string& adUnitId) override;
  [[nodiscard]] bool IsInterstitialReady(const std::string& adUnitId) const override;
  void ShowInterstitial(const std::string& adUnitId, const std::string& placement, const std::string& customData) override;
  void LoadAppOpenAd(const std::string& adUnitId) override;
  [[nodiscard]] bool IsAppOpenAdReady(const std::string& adUnitId) const override;
  void ShowAppOpenAd(const std::string& adUnitId, const std::string& placement, const std::string& customData) override;
  void LoadRewardedAd(const std::string& adUnitId) override;
  [[nodiscard]] bool IsRewardedAdReady(const std::string& adUnitId) const override;
  void ShowRewardedAd(const std::string& adUnitId, const std::string& placement, const std::string& customData) override;

  void CreateBanner(const std::string& adUnitId, sdk::max::BannerPosition position) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;
  void DestroyBanner(const std::string& adUnitId) override;
  void CreateMRec(const std::string& adUnitId, sdk::max::AdViewPosition position) override;
  void ShowMRec(const std::string& adUnitId) override;
  void HideMRec(const std::string& adUnitId) override;
  void DestroyMRec(const std::string& adUnitId) override;

  [[nodiscard]] const std::vector<std::string>& testDeviceAdvertisingIdentifiers() const;
  // The simulated device's advertising id is on the list: MAX serves it test ads.
  [[nodiscard]] bool IsTestDevice() const;

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace vh::sim
