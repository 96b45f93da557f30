/*
 * Drives ads from two networks: it starts AdMob and MAX, loads units and routes the game's show
 * requests to them. Start joins the event bus, sorts allAds into lookup tables and, one second
 * later, begins initialisation; each SDK's success report then starts a coroutine that loads units
 * from those tables. Full-screen requests go through the tier tables and the shared steps in
 * manager_requests.h, while banner and MREC operations go to both networks' units. Rewarded
 * results settle the pending callbacks. The tables must be filled before an SDK reports, since an
 * empty lookup is skipped silently.
 */
#include "plugin/ads/hybrid_ad_manager.h"

#include <nlohmann/json.hpp>

#include "plugin/ads/admob_start.h"
#include "plugin/ads/manager_requests.h"

#include "plugin/base/event_manager.h"
#include "plugin/ads/internet_checker.h"
#include "plugin/ads/tier_choice.h"
#include "platform/core/reflection.h"
#include "platform/sdk/admob.h"
#include "platform/sdk/max.h"
#include "platform/store/player_prefs.h"
#include "plugin/base/store_keys.h"
#include "plugin/services/firebase_setup.h"
#include "plugin/services/remote_config.h"

namespace vh::VelmoraPlugin {

namespace {

void LoadIfPresent(const HybridAdManager::NetworkTable& table, MediationNetwork network) {
  if (auto it = table.find(network); it != table.end())
    if (AbstractAd* ad = it->second.get()) ad->LoadAd();
}

void LoadIfPresent(const TierTable& table, AdPriority tier) {
  if (auto it = table.find(tier); it != table.end())
    if (AbstractAd* ad = it->second.get()) ad->LoadAd();
}

std::string TableText(const auto& table) {
  std::string s;
  for (const auto& [key, ref] : table) {
    if (!s.empty()) s += ", ";
    s += std::string(ToString(key)) + ": " + (ref ? ref->gameObject().Path() : std::string("none"));
  }
  return s;
}

}  // namespace

// A manager that goes without OnDestroy (the end of a run) lets go of its subscriptions with its
// members.
HybridAdManager::~HybridAdManager() = default;

void HybridAdManager::Log(std::string_view message) const {
  if (debug) Debug::Log(message);
}

void HybridAdManager::Start() {
  // Zero means the first-open event has not been logged; storing 1 straight after it keeps later
  // starts from logging it again.
  if (PlayerPrefs::Get(keys::FirstTime) == 0) {
    FirebaseSetup::Instance().LogEvent("First_Time_Open");
    PlayerPrefs::Set(keys::FirstTime, 1);
  }
  if (auto* admob = sdk::admob::Current(); admob && !subscriptions_.appState)
    subscriptions_.appState = admob->AppStateChanged().Connect(this, &HybridAdManager::OnAppStateChanged);
  JoinBus();
  AssignReferences();
  // The string must match the handler name registered in RegisterHybridAdManager.
  Invoke("StartLoadingWithDelay", 1.0f);
}

// Start calls this, and so does LoadAppLovinMaxAds; the two guards keep a live connection, so one
// result is not handled twice.
void HybridAdManager::JoinBus() {
  if (!subscriptions_.rewardedCompleted)
    subscriptions_.rewardedCompleted =
        EventManager::Connect<RewardedVideoCompletedEvent>(this, &HybridAdManager::RewardedVideoCompleted);
  if (!subscriptions_.rewardedNotCompleted)
    subscriptions_.rewardedNotCompleted =
        EventManager::Connect<RewardedVideoNotCompletedEvent>(this, &HybridAdManager::RewardedVideoNotCompleted);
}

// Assigning an empty set drops all four connections together, so no later bus or SDK event calls
// into a destroyed manager.
void HybridAdManager::OnDestroy() { subscriptions_ = {}; }

// Full-screen units are keyed by tier, banners and MRECs by network. With high-tier interstitials
// at indexes 2 and 5, index 5 is visited first and stays. The tables are not cleared beforehand,
// so a repeated call only fills keys that are still free.
void HybridAdManager::AssignReferences() {
  for (auto it = allAds.rbegin(); it != allAds.rend(); ++it) {
    AbstractAd* ad = it->get();
    if (!ad) continue;
    // try_emplace keeps an existing entry: walking from the back, the later unit in allAds wins.
    switch (ad->adType) {
      case AdType::RewardedVideo: RewardedDictionary.try_emplace(ad->adPriority, ad); break;
      case AdType::Splash: SplashDictionary.try_emplace(ad->adPriority, ad); break;
      case AdType::Interstitial: InterstitialDictionary.try_emplace(ad->adPriority, ad); break;
      case AdType::Banner: BannersDictionary.try_emplace(ad->mediationNetwork, ad); break;
      case AdType::MREC: MRecDictionary.try_emplace(ad->mediationNetwork, ad); break;
      default: break;
    }
  }
}

void HybridAdManager::RefreshReferences() {
  allAds.clear();
  std::vector<AbstractAd*> found;
  for (Transform* child : transform().children()) child->gameObject().GetComponentsInChildren<AbstractAd>(found, false);
  for (AbstractAd* ad : found) allAds.emplace_back(ad);
}

// Offline, neither the units nor the SDKs are initialised, and the hand-over takes its short path:
// the ready event comes about 1 + 0.25 = 1.25 s after Start. Online with a published loading time
// of 5 it comes after about 1 + 3 + 5 + 0.1 = 9.1 s. The hand-over does not wait for either SDK to
// report.
void HybridAdManager::StartLoadingWithDelay() {
  bool connected = InternetChecker::Instance().IsInternetAvailable();
  if (connected) InitializeHybridAdManager();
  StartCoroutine(LoadNextScene(!connected));
}

void HybridAdManager::InitializeHybridAdManager() {
  InitializeAllAds();
  InitAdMob();
  InitAppLovinMax();
}

void HybridAdManager::InitializeAllAds() {
  if (isInit) return;
  for (auto it = allAds.rbegin(); it != allAds.rend(); ++it)
    if (AbstractAd* ad = it->get()) ad->InitializeAd();
  isInit = true;
}

void HybridAdManager::InitAdMob() {
  if (!isInitAdmob) StartAdMob(*this);
}

// A failed report returns before the flag is set, so a later InitAdMob call can start AdMob again.
void HybridAdManager::OnAdMobInitialized(const sdk::admob::InitializationStatus* status) {
  if (!ReportAdMobAdapters(status)) return;
  isInitAdmob = true;
  StartCoroutine(LoadAdsAdMobAds());
  Debug::Log("Ad Manager Init Completed.Now Starting To Load AdMob Ads");
}

void HybridAdManager::InitAppLovinMax() {
  if (isInitAppLovinMax) return;
  auto* max = sdk::max::Current();
  if (!max) return;
  // Subscribing precedes InitializeSdk so that the report cannot arrive before there is a
  // listener.
  if (!subscriptions_.maxInitialized)
    subscriptions_.maxInitialized = max->OnSdkInitializedEvent().Connect(this, &HybridAdManager::OnMaxSdkInitialized);
  max->SetTestDeviceAdvertisingIdentifiers(testDeviceAdvertisingIds);
  max->InitializeSdk();
}

void HybridAdManager::OnMaxSdkInitialized(const sdk::max::SdkConfiguration& sdkConfiguration) {
  // Only the first successful report starts loading; a failure leaves the flag false, and a repeat
  // would issue the same loads again.
  if (!sdkConfiguration.isSuccessfullyInitialized || isInitAppLovinMax) return;
  Debug::Log("Ad Manager Init Completed.Now Starting To Load AppLovinMax Ads");
  StartCoroutine(LoadAppLovinMaxAds());
  isInitAppLovinMax = true;
}

// Loads just the banner and MREC of AdMob. App-open units are not requested here; the first
// ShowSplash that finds one neither ready nor cycling asks for it.
Routine HybridAdManager::LoadAdsAdMobAds() {
  LoadIfPresent(BannersDictionary, MediationNetwork::Admob);
  LoadIfPresent(MRecDictionary, MediationNetwork::Admob);
  co_await NextFrame();
}

Routine HybridAdManager::LoadAppLovinMaxAds() {
  LoadIfPresent(BannersDictionary, MediationNetwork::AppLovinMax);
  LoadIfPresent(MRecDictionary, MediationNetwork::AppLovinMax);
  // The tier tables do not record a network, so these calls load whichever unit holds the tier,
  // not necessarily a MAX one.
  LoadIfPresent(InterstitialDictionary, AdPriority::Hi);
  LoadIfPresent(InterstitialDictionary, AdPriority::Lo);
  co_await Wait(0.1);
  LoadIfPresent(RewardedDictionary, AdPriority::Hi);
  LoadIfPresent(RewardedDictionary, AdPriority::Lo);
  JoinBus();
  co_await NextFrame();
}

Routine HybridAdManager::LoadNextScene(bool byPassLoadingTime) { return HandOverToNextScene(*this, byPassLoadingTime); }

// Passes Log along so that the shared tier choice writes under this manager's debug switch. True
// ends the search in ShowFirstTier; false lets it go on to the low tier.
bool HybridAdManager::CallShow(const TierTable& table, AdPriority tier, std::string_view format) {
  return CallShowTier(table, tier, format, [this](std::string_view line) { Log(line); });
}

// These six take no arguments because ShowFirstTier expects member functions that return bool and
// have no parameters.
bool HybridAdManager::CallShowSplashHi() { return CallShow(SplashDictionary, AdPriority::Hi, "Splash"); }
bool HybridAdManager::CallShowSplashLo() { return CallShow(SplashDictionary, AdPriority::Lo, "Splash"); }
bool HybridAdManager::CallShowInterstitialHi() { return CallShow(InterstitialDictionary, AdPriority::Hi, "Interstitial"); }
bool HybridAdManager::CallShowInterstitialLo() { return CallShow(InterstitialDictionary, AdPriority::Lo, "Interstitial"); }
bool HybridAdManager::CallShowRewardedHi() { return CallShow(RewardedDictionary, AdPriority::Hi, "Rewarded"); }
bool HybridAdManager::CallShowRewardedLo() { return CallShow(RewardedDictionary, AdPriority::Lo, "Rewarded"); }

// Reached from the start-up hand-over and, by handler name, 0.1 s after a return to the
// foreground. Show_Ads is not consulted here.
void HybridAdManager::ShowSplash() {
  ShowFirstTier(*this, &HybridAdManager::CallShowSplashHi, &HybridAdManager::CallShowSplashLo, "Splash Hi Show Called.",
                "Splash Show Called.", "No Splash Found and Called.");
}

void HybridAdManager::ShowInterstitial() {
  // The fallback of true keeps interstitials on when no value is published. A refusal returns
  // before the tiers are tried, so it does not prompt a load either.
  if (!RemoteConfig::Instance().GetRemoteConfigBool("Show_Ads", true)) return;
  ShowFirstTier(*this, &HybridAdManager::CallShowInterstitialHi, &HybridAdManager::CallShowInterstitialLo,
                "Interstitial Hi Show Called.", "Interstitial Show Called.", "No Interstitial Found and Called.");
}

bool HybridAdManager::IsRewardedReady() const { return AnyTierReady(RewardedDictionary); }

void HybridAdManager::ShowRewarded(RewardedAdCompletedCallBackDelegate rewardedAdCompletedCallBackDelegate,
                               std::function<void()> notShown) {
  // Both callbacks are stored before a tier is tried, so an answer that arrives during the show
  // call finds them. If no unit takes the request, both are dropped and neither runs.
  ServeRewarded(*this, std::move(rewardedAdCompletedCallBackDelegate), std::move(notShown));
}

void HybridAdManager::RewardedVideoCompleted(const RewardedVideoCompletedEvent&) { CompleteReward(*this); }

void HybridAdManager::RewardedVideoNotCompleted(const RewardedVideoNotCompletedEvent&) { FailReward(*this); }

// Both networks' banners get the operation, MAX first, and a network without a unit is skipped.
// Unlike HandleMRec, this reads no switch of its own.
void HybridAdManager::HandleBanner(BannerFunctionToExecute fn) {
  for (MediationNetwork network : {MediationNetwork::AppLovinMax, MediationNetwork::Admob}) {
    auto it = BannersDictionary.find(network);
    AbstractAd* ad = it == BannersDictionary.end() ? nullptr : it->second.get();
    if (!ad) continue;
    switch (fn) {
      case BannerFunctionToExecute::Show: ad->ShowAd(); break;
      case BannerFunctionToExecute::Hide: ad->HideAd(); break;
      case BannerFunctionToExecute::Destroy: ad->DestroyAd(); break;
    }
  }
}

void HybridAdManager::HandleMRec(BannerFunctionToExecute fn) {
  // With ads switched off only showing is refused: a hide or destroy must still take down an MREC
  // that went up before the switch changed, or it would stay over the game for good.
  if (fn == BannerFunctionToExecute::Show && !RemoteConfig::Instance().GetRemoteConfigBool("Show_Ads", true)) return;
  for (MediationNetwork network : {MediationNetwork::AppLovinMax, MediationNetwork::Admob}) {
    auto it = MRecDictionary.find(network);
    AbstractAd* ad = it == MRecDictionary.end() ? nullptr : it->second.get();
    if (!ad) continue;
    switch (fn) {
      case BannerFunctionToExecute::Show: ad->ShowAd(); break;
      case BannerFunctionToExecute::Hide: ad->HideAd(); break;
      case BannerFunctionToExecute::Destroy: ad->DestroyAd(); break;
    }
  }
}

void HybridAdManager::OnAppStateChanged(sdk::admob::AppState state) { ForegroundChanged(*this, state); }

namespace {

// Content and the runner name the banner operation by its enumerator ("Show", "Hide", "Destroy").
void WithOperation(const std::string& text, const std::function<void(BannerFunctionToExecute)>& f) {
  BannerFunctionToExecute fn{};
  // An unknown name ends in the log line below and returns before f runs, so the initial value of
  // fn is never used as an operation.
  try {
    Codec<BannerFunctionToExecute>::Parse(fn, text);
  } catch (const ValueError&) {
    Debug::LogWarningf("'{}' is not a banner operation (Show, Hide, Destroy)", text);
    return;
  }
  f(fn);
}

}  // namespace

void HybridAdManager::HandleBannerNamed(std::string operation) {
  WithOperation(operation, [this](BannerFunctionToExecute fn) { HandleBanner(fn); });
}

void HybridAdManager::HandleMRecNamed(std::string operation) {
  WithOperation(operation, [this](BannerFunctionToExecute fn) { HandleMRec(fn); });
}

// Handler names are part of the contract: Start invokes StartLoadingWithDelay by string and
// ForegroundChanged invokes ShowSplash, so a rename must cover both places. The tables are exposed
// as text, and the pending reward callback only as whether it is set.
void RegisterHybridAdManager() {
  auto b = TypeRegistry::Get().Register<HybridAdManager>("HybridAdManager");
  WithSingeltonFields(b)
      .Field("isInit", &HybridAdManager::isInit)
      .Field("isInitAppLovinMax", &HybridAdManager::isInitAppLovinMax)
      .Field("isInitAdmob", &HybridAdManager::isInitAdmob)
      .Field("debug", &HybridAdManager::debug)
      .Field("_nextSceneLoadingTime", &HybridAdManager::_nextSceneLoadingTime)
      .Field("OnRewardedVideoCompleted", &HybridAdManager::OnRewardedVideoCompleted)
      .Field("IsAppInBackgroundForShowingAds", &HybridAdManager::IsAppInBackgroundForShowingAds)
      .Field("allAds", &HybridAdManager::allAds)
      .Field("testDeviceAdvertisingIds", &HybridAdManager::testDeviceAdvertisingIds)
      .Property("_rewardedAdCompletedCallBackDelegate",
                [](HybridAdManager& m) { return static_cast<bool>(m._rewardedAdCompletedCallBackDelegate); })
      .Property("BannersDictionary", [](HybridAdManager& m) { return TableText(m.BannersDictionary); })
      .Property("MRecDictionary", [](HybridAdManager& m) { return TableText(m.MRecDictionary); })
      .Property("InterstitialDictionary", [](HybridAdManager& m) { return TableText(m.InterstitialDictionary); })
      .Property("RewardedDictionary", [](HybridAdManager& m) { return TableText(m.RewardedDictionary); })
      .Property("SplashDictionary", [](HybridAdManager& m) { return TableText(m.SplashDictionary); })
      .Property("IsInit", [](HybridAdManager& m) { return m.IsInit(); })
      .Property("IsAppLovinInit", [](HybridAdManager& m) { return m.IsAppLovinInit(); })
      .Property("IsAdMobInit", [](HybridAdManager& m) { return m.IsAdMobInit(); })
      .Property("IsRewardedReady", [](HybridAdManager& m) { return m.IsRewardedReady(); })
      .Handler("ShowInterstitial", &HybridAdManager::ShowInterstitial)
      .Handler("ShowSplash", &HybridAdManager::ShowSplash)
      // Without a callback of its own (a button or the runner), a granted reward is written to the log.
      .HandlerFn("ShowRewarded",
                 [](HybridAdManager& m) { m.ShowRewarded([] { Debug::Log("HybridAdManager reward callback ran."); }); })
      .Handler("HandleBanner", &HybridAdManager::HandleBannerNamed)
      .Handler("HandleMRec", &HybridAdManager::HandleMRecNamed)
      .Handler("AssignReferences", &HybridAdManager::AssignReferences)
      .Handler("StartLoadingWithDelay", &HybridAdManager::StartLoadingWithDelay)
      .Handler("InitializeHybridAdManager", &HybridAdManager::InitializeHybridAdManager)
      .Handler("InitializeAllAds", &HybridAdManager::InitializeAllAds)
      .Handler("InitAdMob", &HybridAdManager::InitAdMob)
      .Handler("InitAppLovinMax", &HybridAdManager::InitAppLovinMax)
      .Handler("RefreshReferences", &HybridAdManager::RefreshReferences);
}

}  // namespace vh::VelmoraPlugin
