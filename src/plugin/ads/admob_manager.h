#pragma once
// The ad manager of a build that uses AdMob alone. It offers the hybrid manager's operations and
// follows its rules, with these differences: the units are initialised at once (also offline), the
// first unit of a tier in allAds wins (the last banner and MREC do), AdMob starts 0.5 s after the
// manager, every unit (app-open ones too) is loaded when AdMob has initialised, and neither
// ShowInterstitial nor HandleMRec reads "Show_Ads". The game reaches it only through the ad buttons.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "plugin/ads/abstract_ad.h"
#include "plugin/base/game_events.h"
#include "plugin/base/singelton.h"
#include "plugin/ads/tier_choice.h"
#include "platform/core/connection.h"
#include "platform/core/events.h"

namespace vh::sdk::admob {
enum class AppState : std::int32_t;
struct InitializationStatus;
}  // namespace vh::sdk::admob

namespace vh::VelmoraPlugin {

class AdMobManager final : public Singelton<AdMobManager> {
 public:
  using RewardedAdCompletedCallBackDelegate = std::function<void()>;

  bool isInit = false;  // the AdMob SDK has reported its initialisation
  bool debug = false;
  float _nextSceneLoadingTime = 5.0f;  // s; overwritten before use
  EventList OnRewardedVideoCompleted;
  RewardedAdCompletedCallBackDelegate _rewardedAdCompletedCallBackDelegate;
  std::function<void()> _rewardedAdNotShownCallBack;  // the pending caller's "no ad after all"
  bool IsAppInBackgroundForShowingAds = false;
  std::vector<Ref<AbstractAd>> allAds;
  Ref<AbstractAd> bannerAd;
  Ref<AbstractAd> mRecAd;
  TierTable InterstitialDictionary;
  TierTable RewardedDictionary;
  TierTable SplashDictionary;

  ~AdMobManager() override;

  [[nodiscard]] bool IsInit() const { return isInit; }

  void ShowInterstitial();
  [[nodiscard]] bool IsRewardedReady() const;
  // notShown (optional) runs if the ad asked to show then fails to open, in place of any reward.
  void ShowRewarded(RewardedAdCompletedCallBackDelegate rewardedAdCompletedCallBackDelegate,
                    std::function<void()> notShown = nullptr);
  void ShowSplash();
  void HandleBanner(BannerFunctionToExecute bannerFunctionToExecute);
  void HandleMRec(BannerFunctionToExecute bannerFunctionToExecute);
  void HandleBannerNamed(std::string operation);
  void HandleMRecNamed(std::string operation);

  void Start() override;
  void InitializeAllAds();
  void AssignReferences();
  void StartLoadingWithDelay();
  void InitAdmob();
  Routine LoadAdsAdMobAds();
  Routine LoadNextScene(bool byPassLoadingTime);
  void OnAppStateChanged(sdk::admob::AppState state);
  bool CallShowSplashHi();
  bool CallShowSplashLo();
  bool CallShowInterstitialHi();
  bool CallShowInterstitialLo();
  bool CallShowRewardedHi();
  bool CallShowRewardedLo();
  void RewardedVideoCompleted(const RewardedVideoCompletedEvent& rewardedVideoCompletedEvent);
  void RewardedVideoNotCompleted(const RewardedVideoNotCompletedEvent& rewardedVideoNotCompletedEvent);
  // A MAX rewarded ad asked to show failed to display (AdMob says so on the bus).
  void RewardedVideoNotShown() { RewardedVideoNotCompleted(AdEvents::RewardedVideoNotCompleted()); }
  void Log(std::string_view message) const;
  void RefreshReferences();

  void OnAdMobInitialized(const sdk::admob::InitializationStatus* status);


 private:
  void Apply(const Ref<AbstractAd>& unit, BannerFunctionToExecute fn);
  // Held, so the manager is off the process-wide bus and the SDK's notifier when it goes.
  Connection rewardedCompleted_;
  Connection rewardedNotCompleted_;
  Connection appState_;
};

// Registers AdMobManager with the type registry.
void RegisterAdMobManager();

}  // namespace vh::VelmoraPlugin
