/*
 * Runs the AdMob side of the ads: prepares the units, starts the SDK, loads each unit once it is
 * up and passes show requests on to them. Start sorts allAds into a map per full-screen format,
 * keyed by tier, plus one banner and one medium rectangle; the show calls then look only there.
 * Loading waits for OnAdMobInitialized. Reward results return over the event bus, not from the
 * unit directly, and much of the shared work is done by free functions that take the manager as an
 * argument.
 */
#include "plugin/ads/admob_manager.h"

#include <nlohmann/json.hpp>

#include "plugin/ads/admob_start.h"
#include "plugin/ads/manager_requests.h"

#include "plugin/base/event_manager.h"
#include "plugin/ads/internet_checker.h"
#include "platform/core/reflection.h"
#include "platform/sdk/admob.h"
#include "plugin/services/remote_config.h"

namespace vh::VelmoraPlugin {

// Off the process-wide bus and the SDK's notifier with its connections, even when the run ends
// without OnDestroy.
AdMobManager::~AdMobManager() = default;

void AdMobManager::Log(std::string_view message) const {
  if (debug) Debug::Log(message);
}

void AdMobManager::Start() {
  // The appState_ test keeps a repeated Start from connecting twice, which would deliver each
  // state change twice.
  if (auto* admob = sdk::admob::Current(); admob && !appState_)
    appState_ = admob->AppStateChanged().Connect(this, &AdMobManager::OnAppStateChanged);
  InitializeAllAds();
  AssignReferences();
  // The method is given by name, so the string has to stay the same as the handler name in
  // RegisterAdMobManager.
  Invoke("StartLoadingWithDelay", 0.5f);
}

// Goes from back to front: with three units the order is 2, 1, 0. Empty references are skipped,
// here and in the other walks over allAds.
void AdMobManager::InitializeAllAds() {
  for (auto it = allAds.rbegin(); it != allAds.rend(); ++it)
    if (AbstractAd* ad = it->get()) ad->InitializeAd();
}

// Only adds to the maps, so a repeated call leaves existing entries in place. To replace them,
// clear first, as RefreshReferences does.
void AdMobManager::AssignReferences() {
  for (const Ref<AbstractAd>& ref : allAds) {
    AbstractAd* ad = ref.get();
    if (!ad) continue;
    // Walking from the front and keeping existing entries: the earlier unit in allAds wins.
    switch (ad->adType) {
      case AdType::RewardedVideo: RewardedDictionary.try_emplace(ad->adPriority, ad); break;
      case AdType::Splash: SplashDictionary.try_emplace(ad->adPriority, ad); break;
      case AdType::Interstitial: InterstitialDictionary.try_emplace(ad->adPriority, ad); break;
      // A plain assignment, unlike the maps above: of two banner units in allAds, the later one is
      // kept. The medium rectangle works the same way.
      case AdType::Banner: bannerAd = ad; break;
      case AdType::MREC: mRecAd = ad; break;
      default: break;
    }
  }
}

// Rebuilds the list from the manager's child objects; a unit on the manager's own object is not
// collected. The maps and both single references must be emptied before AssignReferences, which
// would otherwise keep old entries for tiers already filled and for formats no longer present. The
// units found are neither initialised nor loaded here.
void AdMobManager::RefreshReferences() {
  allAds.clear();
  std::vector<AbstractAd*> found;
  for (Transform* child : transform().children()) child->gameObject().GetComponentsInChildren<AbstractAd>(found, false);
  for (AbstractAd* ad : found) allAds.emplace_back(ad);
  InterstitialDictionary.clear();
  RewardedDictionary.clear();
  SplashDictionary.clear();
  bannerAd = Ref<AbstractAd>();
  mRecAd = Ref<AbstractAd>();
  AssignReferences();
}

// The connection is tested once and the result used twice: offline, AdMob is not started and the
// scene hand-over is told to bypass its loading time. The hand-over is started either way.
void AdMobManager::StartLoadingWithDelay() {
  bool connected = InternetChecker::Instance().IsInternetAvailable();
  if (connected) InitAdmob();
  StartCoroutine(LoadNextScene(!connected));
}

void AdMobManager::InitAdmob() {
  if (!isInit) StartAdMob(*this);
}

// When the adapter report is rejected, isInit stays untouched and no unit loads, so InitAdmob can
// still start the SDK on a later call.
void AdMobManager::OnAdMobInitialized(const sdk::admob::InitializationStatus* status) {
  if (!ReportAdMobAdapters(status)) return;
  isInit = true;
  StartCoroutine(LoadAdsAdMobAds());
  Debug::Log("Ad Manager Init Completed.Now Starting To Load AdMob Ads");
}

Routine AdMobManager::LoadAdsAdMobAds() {
  // Walks a copy, because a unit's LoadAd could lead to code that changes allAds, and that would
  // invalidate the iteration.
  for (const Ref<AbstractAd>& ref : std::vector<Ref<AbstractAd>>(allAds))
    if (AbstractAd* ad = ref.get()) ad->LoadAd();
  // Connected only if not yet held: a second pass through here would otherwise make one completed
  // video run the reward handler twice.
  if (!rewardedCompleted_)
    rewardedCompleted_ = EventManager::Connect<RewardedVideoCompletedEvent>(this, &AdMobManager::RewardedVideoCompleted);
  if (!rewardedNotCompleted_)
    rewardedNotCompleted_ =
        EventManager::Connect<RewardedVideoNotCompletedEvent>(this, &AdMobManager::RewardedVideoNotCompleted);
  // Nothing follows the wait, but the co_await is what makes this function a coroutine that can
  // return a Routine.
  co_await NextFrame();
}

Routine AdMobManager::LoadNextScene(bool byPassLoadingTime) { return HandOverToNextScene(*this, byPassLoadingTime); }

namespace {
// The returned lambda keeps a bare pointer to the manager, so it is meant for use within the call
// it is passed to, not for storing.
auto Logger(const AdMobManager* m) {
  return [m](std::string_view line) { m->Log(line); };
}
}  // namespace

// These wrappers take no arguments and return bool so that ShowFirstTier can receive them as
// member pointers, one for each tier.
bool AdMobManager::CallShowSplashHi() { return CallShowTier(SplashDictionary, AdPriority::Hi, "Splash", Logger(this)); }
bool AdMobManager::CallShowSplashLo() { return CallShowTier(SplashDictionary, AdPriority::Lo, "Splash", Logger(this)); }
bool AdMobManager::CallShowInterstitialHi() {
  return CallShowTier(InterstitialDictionary, AdPriority::Hi, "Interstitial", Logger(this));
}
bool AdMobManager::CallShowInterstitialLo() {
  return CallShowTier(InterstitialDictionary, AdPriority::Lo, "Interstitial", Logger(this));
}
bool AdMobManager::CallShowRewardedHi() { return CallShowTier(RewardedDictionary, AdPriority::Hi, "Rewarded", Logger(this)); }
bool AdMobManager::CallShowRewardedLo() { return CallShowTier(RewardedDictionary, AdPriority::Lo, "Rewarded", Logger(this)); }

// The high tier is passed first and the low tier second, and the log texts follow the same order,
// with the text for no ad at the end.
void AdMobManager::ShowSplash() {
  ShowFirstTier(*this, &AdMobManager::CallShowSplashHi, &AdMobManager::CallShowSplashLo, "Splash Hi Show Called.",
                "Splash Show Called.", "No Splash Found and Called.");
}

void AdMobManager::ShowInterstitial() {
  ShowFirstTier(*this, &AdMobManager::CallShowInterstitialHi, &AdMobManager::CallShowInterstitialLo,
                "Interstitial Hi Show Called.", "Interstitial Show Called.", "No Interstitial Found and Called.");
}

bool AdMobManager::IsRewardedReady() const { return AnyTierReady(RewardedDictionary); }

// Both callbacks are moved on, so this method keeps nothing; what becomes of them is decided in
// ServeRewarded.
void AdMobManager::ShowRewarded(RewardedAdCompletedCallBackDelegate rewardedAdCompletedCallBackDelegate,
                               std::function<void()> notShown) {
  ServeRewarded(*this, std::move(rewardedAdCompletedCallBackDelegate), std::move(notShown));
}

// The event's content is ignored: CompleteReward gets only the manager, so the reward is settled
// from the manager's own state and not from the unit that raised it.
void AdMobManager::RewardedVideoCompleted(const RewardedVideoCompletedEvent&) { CompleteReward(*this); }

void AdMobManager::RewardedVideoNotCompleted(const RewardedVideoNotCompletedEvent&) { FailReward(*this); }

void AdMobManager::Apply(const Ref<AbstractAd>& unit, BannerFunctionToExecute fn) {
  AbstractAd* ad = unit.get();
  if (!ad) return;
  switch (fn) {
    case BannerFunctionToExecute::Show: ad->ShowAd(); break;
    case BannerFunctionToExecute::Hide: ad->HideAd(); break;
    case BannerFunctionToExecute::Destroy: ad->DestroyAd(); break;
  }
}

void AdMobManager::HandleBanner(BannerFunctionToExecute fn) { Apply(bannerAd, fn); }
void AdMobManager::HandleMRec(BannerFunctionToExecute fn) { Apply(mRecAd, fn); }

// For callers that have only text. An unknown name has to return from the catch block: fn starts
// at its zero value, and falling through would pass that operation on as if it had been asked for.
void AdMobManager::HandleBannerNamed(std::string operation) {
  BannerFunctionToExecute fn{};
  try {
    Codec<BannerFunctionToExecute>::Parse(fn, operation);
  } catch (const ValueError&) {
    return;
  }
  HandleBanner(fn);
}

// Follows the same rule as HandleBannerNamed: text that does not parse leaves the medium rectangle
// as it is.
void AdMobManager::HandleMRecNamed(std::string operation) {
  BannerFunctionToExecute fn{};
  try {
    Codec<BannerFunctionToExecute>::Parse(fn, operation);
  } catch (const ValueError&) {
    return;
  }
  HandleMRec(fn);
}

void AdMobManager::OnAppStateChanged(sdk::admob::AppState state) { ForegroundChanged(*this, state); }

// Publishes the manager's fields and methods by name. The reward callback is exposed only as
// whether one is set, and ShowRewarded needs a wrapper that supplies a logging callback, because
// the handler has none to pass. The banner handlers are bound to the versions that take text.
void RegisterAdMobManager() {
  auto b = TypeRegistry::Get().Register<AdMobManager>("AdMobManager");
  WithSingeltonFields(b)
      .Field("isInit", &AdMobManager::isInit)
      .Field("debug", &AdMobManager::debug)
      .Field("_nextSceneLoadingTime", &AdMobManager::_nextSceneLoadingTime)
      .Field("OnRewardedVideoCompleted", &AdMobManager::OnRewardedVideoCompleted)
      .Field("IsAppInBackgroundForShowingAds", &AdMobManager::IsAppInBackgroundForShowingAds)
      .Field("allAds", &AdMobManager::allAds)
      .Field("bannerAd", &AdMobManager::bannerAd)
      .Field("mRecAd", &AdMobManager::mRecAd)
      .Property("_rewardedAdCompletedCallBackDelegate",
                [](AdMobManager& m) { return static_cast<bool>(m._rewardedAdCompletedCallBackDelegate); })
      .Property("IsInit", [](AdMobManager& m) { return m.IsInit(); })
      .Property("IsRewardedReady", [](AdMobManager& m) { return m.IsRewardedReady(); })
      .Handler("ShowInterstitial", &AdMobManager::ShowInterstitial)
      .Handler("ShowSplash", &AdMobManager::ShowSplash)
      .HandlerFn("ShowRewarded", [](AdMobManager& m) { m.ShowRewarded([] { Debug::Log("AdMobManager reward callback ran."); }); })
      .Handler("HandleBanner", &AdMobManager::HandleBannerNamed)
      .Handler("HandleMRec", &AdMobManager::HandleMRecNamed)
      .Handler("InitializeAllAds", &AdMobManager::InitializeAllAds)
      .Handler("AssignReferences", &AdMobManager::AssignReferences)
      .Handler("StartLoadingWithDelay", &AdMobManager::StartLoadingWithDelay)
      .Handler("InitAdmob", &AdMobManager::InitAdmob)
      .Handler("RefreshReferences", &AdMobManager::RefreshReferences);
}

}  // namespace vh::VelmoraPlugin
