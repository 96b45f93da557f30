#pragma once
// The one object through which the game uses ads. It owns the units of both networks, initialises
// AdMob and MAX, loads the units, picks the unit that serves a request (high tier first, then low),
// shows an app-open ad when the app returns to the foreground, hands rewards back to the caller, and
// runs the start-up of the ad-initialiser scene, which ends with AdManagerInitializedEvent.
//
//   HybridAdManager::Instance().ShowInterstitial();
//   if (HybridAdManager::Instance().IsRewardedReady()) HybridAdManager::Instance().ShowRewarded([this] { Grant(); });
//
// Tier choice, the same for the three full-screen formats: a ready unit is shown; a unit that is
// neither ready nor cycling is told to load (and the next tier is tried); a cycling unit is left alone.
//
// The reward callback runs at most once, only when a reward was earned; a later ShowRewarded replaces
// a pending one. The reward listeners are registered when the manager starts, so rewards are handed
// back whichever network initialised.
#include <cstdint>
#include <functional>
#include <map>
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
namespace vh::sdk::max {
struct SdkConfiguration;
}  // namespace vh::sdk::max

namespace vh::VelmoraPlugin {

class HybridAdManager final : public Singelton<HybridAdManager> {
 public:
  using RewardedAdCompletedCallBackDelegate = std::function<void()>;
  using NetworkTable = std::map<MediationNetwork, Ref<AbstractAd>>;

  bool isInit = false;             // all units have been initialised
  bool isInitAppLovinMax = false;  // MAX reported a successful initialisation
  bool isInitAdmob = false;        // AdMob reported its initialisation status
  bool debug = false;              // the manager's debug lines
  float _nextSceneLoadingTime = 5.0f;  // s; the last "Ad_Manager_Loading_Time" read
  EventList OnRewardedVideoCompleted;  // run first on every completed reward
  RewardedAdCompletedCallBackDelegate _rewardedAdCompletedCallBackDelegate;  // the pending reward callback
  std::function<void()> _rewardedAdNotShownCallBack;  // the pending caller's "no ad after all"
  // Set by the high-tier MAX interstitial while its ad is shown: the next return to the foreground
  // clears it instead of showing an app-open ad.
  bool IsAppInBackgroundForShowingAds = false;
  std::vector<Ref<AbstractAd>> allAds;
  // The test devices MAX is told about (a configuration value: two entries of the same identifier).
  std::vector<std::string> testDeviceAdvertisingIds;
  NetworkTable BannersDictionary;
  NetworkTable MRecDictionary;
  TierTable InterstitialDictionary;
  TierTable RewardedDictionary;
  TierTable SplashDictionary;

  ~HybridAdManager() override;

  [[nodiscard]] bool IsInit() const { return isInit; }
  [[nodiscard]] bool IsAppLovinInit() const { return isInit && isInitAppLovinMax; }
  [[nodiscard]] bool IsAdMobInit() const { return isInit && isInitAdmob; }

  // ---- the game's calls ---------------------------------------------------------------------------
  void ShowInterstitial();
  [[nodiscard]] bool IsRewardedReady() const;
  // notShown (optional) runs if the ad asked to show then fails to open, in place of any reward.
  void ShowRewarded(RewardedAdCompletedCallBackDelegate rewardedAdCompletedCallBackDelegate,
                    std::function<void()> notShown = nullptr);
  void ShowSplash();
  void HandleBanner(BannerFunctionToExecute bannerFunctionToExecute);
  void HandleMRec(BannerFunctionToExecute bannerFunctionToExecute);
  // The form buttons and the runner bind: the operation by name ("Show", "Hide", "Destroy").
  void HandleBannerNamed(std::string operation);
  void HandleMRecNamed(std::string operation);

  // ---- start-up and internals ---------------------------------------------------------------------
  void Start() override;
  void OnDestroy() override;
  void AssignReferences();
  void StartLoadingWithDelay();
  void InitializeHybridAdManager();
  void InitializeAllAds();
  void InitAdMob();
  void InitAppLovinMax();
  Routine LoadAdsAdMobAds();
  Routine LoadAppLovinMaxAds();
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
  // Authoring: allAds becomes the units among the manager's active children, in hierarchy order.
  void RefreshReferences();

  void OnAdMobInitialized(const sdk::admob::InitializationStatus* status);
  void OnMaxSdkInitialized(const sdk::max::SdkConfiguration& sdkConfiguration);


 private:
  bool CallShow(const TierTable& table, AdPriority tier, std::string_view format);
  // On the plugin's bus for the rewarded results (once, however often it is asked).
  void JoinBus();
  // The manager's subscriptions: the bus is process-wide and the SDKs may outlive a scene, so the
  // manager holds each one and is off them all when it goes.
  struct Subscriptions {
    Connection rewardedCompleted;
    Connection rewardedNotCompleted;
    Connection appState;        // AdMob's foreground/background notifier
    Connection maxInitialized;  // MAX's initialisation, until it reports
  } subscriptions_;
};

// Registers HybridAdManager with the type registry.
void RegisterHybridAdManager();

}  // namespace vh::VelmoraPlugin
