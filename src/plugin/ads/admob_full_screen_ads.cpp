/*
 * Loads one full-screen ad at a time for each unit, shows it on request and starts the next load
 * once it is spent. LoadAd picks an id and sends a typed SDK request; the answer comes back
 * through OnLoadCompleted, which either stores the ad in ad_ and hooks its events or hands over to
 * FailLoad to move along the list. ShowAd uses the stored ad, and its close and failure events
 * lead back to LoadAd. The classes at the end differ in their Traits and in how UpdateScript
 * stamps them.
 */
#include "plugin/ads/admob_full_screen_ads.h"

#include "plugin/base/event_manager.h"
#include "plugin/ads/internet_checker.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"
#include "platform/sdk/admob.h"
#include "plugin/services/firebase_setup.h"
#include "plugin/services/remote_config.h"
#include "plugin/services/solar_engine_setup.h"

namespace vh::VelmoraPlugin {

using namespace sdk::admob;

namespace {

// The network's published test ad-unit ids.
constexpr const char* kTestAppOpen = "ca-app-pub-3940256099942544/9257395921";
constexpr const char* kTestInterstitial = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* kTestRewarded = "ca-app-pub-3940256099942544/5224354917";

}  // namespace

// adType and adPriority are what AdMobManager::AssignReferences files the unit under, so they are
// set here, before any manager code can read them.
AdMobFullScreenAd::AdMobFullScreenAd(const Traits& traits) : traits_(traits) {
  mediationNetwork = MediationNetwork::Admob;
  adType = traits.format;
  adPriority = traits.tier;
}

AdMobFullScreenAd::~AdMobFullScreenAd() = default;

void AdMobFullScreenAd::InitializeAd() { InitializeWith("{0} {1} {2} ID's List Is Empty", true); }

// In test mode the id list is never sent to the network, so only the test id counts as one this
// unit requests.
bool AdMobFullScreenAd::RequestsWith(std::string_view adUnitId) const {
  return isTestAd ? adUnitId == traits_.testId : AbstractAd::RequestsWith(adUnitId);
}

// Each check can end the attempt before anything changes for the ad in hand: DropAd comes only
// after BeginLoad has accepted, so a refused load leaves ad_ and requestedId_ as they were.
void AdMobFullScreenAd::LoadAd() {
  if (!MayLoad(traits_.remoteSwitch)) return;
  MobileAds* sdk = sdk::admob::Current();
  if (!sdk) return;
  // Brings a stale index back to the start: with three ids, a Priority of 3 or -1 becomes 0.
  if (Priority < 0 || Priority >= static_cast<int>(adIds.size())) Priority = 0;
  std::string id = isTestAd ? traits_.testId : adIds[Priority];
  if (!BeginLoad(id)) return;
  // Kept apart from heldAdUnitId_ because the id becomes the held one only if this request fills.
  requestedId_ = id;
  DropAd();
  Log(Line(traits_.loadingLine));
  AdRequest request;
  if (traits_.keyword) request.keywords.push_back(kRequestKeyword);
  // The SDK may answer after the unit has been destroyed, so the callback holds a Ref and checks
  // it instead of keeping a bare this pointer.
  Ref<AdMobFullScreenAd> self(this);
  // Travels with the request and returns in OnLoadCompleted, where EndLoad uses it to turn away an
  // answer the unit no longer waits for.
  std::uint64_t serial = loadSerial();
  auto done = [self, serial](std::shared_ptr<FullScreenAd> ad, const AdError* error) {
    if (AdMobFullScreenAd* unit = self.get()) {
      unit->OnLoadCompleted(serial, std::move(ad), error);
    } else if (ad) {
      ad->Destroy();  // the unit is gone: nobody will show it
    }
  };
  // The SDK has a separate call and ad type for each format. The small lambdas convert each result
  // to the FullScreenAd base, so all formats share one completion path.
  switch (traits_.format) {
    case AdType::Splash:
      sdk->LoadAppOpenAd(id, request, [done](std::shared_ptr<AppOpenAd> ad, const AdError* e) { done(ad, e); });
      break;
    case AdType::RewardedVideo:
      sdk->LoadRewardedAd(id, request, [done](std::shared_ptr<RewardedAd> ad, const AdError* e) { done(ad, e); });
      break;
    default:
      sdk->LoadInterstitialAd(id, request, [done](std::shared_ptr<InterstitialAd> ad, const AdError* e) { done(ad, e); });
      break;
  }
  WatchForAnswer(serial);
}


void AdMobFullScreenAd::OnNoAnswer() { FailLoad("no answer"); }

// EndLoad must come first: a late answer must not touch Priority, the ready flag or an ad that a
// newer request has brought. Without an error object the failure text is "no ad", so an empty
// answer is recorded as "failed: no ad".
void AdMobFullScreenAd::OnLoadCompleted(std::uint64_t serial, std::shared_ptr<FullScreenAd> ad, const AdError* error) {
  std::string errorText = error ? error->ToString() : std::string("no ad");
  if (!EndLoad(serial, ad && !error ? "fill" : "failed: " + errorText)) {
    if (ad) ad->Destroy();  // the answer to a request the unit has given up on
    return;
  }
  if (!ad || error) {
    FailLoad(errorText);
    return;
  }
  Log(Line(traits_.loadedLine) + ToString(ad->GetResponseInfo()));
  ad_ = std::move(ad);
  heldAdUnitId_ = requestedId_;
  // Success at any position rewinds the list: if the third id filled, the reload after closing
  // still begins with the first.
  Priority = 0;
  SetAdReady(true);
  SetLoadingCycleRunning(false);
  NoteFill();
  // Needs ad_ to be set already, since the handlers are attached through it. Each ad is a new
  // object, so this is repeated for each fill.
  RegisterReloadHandler();
}

// Logs before moving on, so the line carries the index that failed. With three ids, failures at 0
// and 1 schedule another load; at 2 the index reaches 3, returns to 0 and the cycle ends. In test
// mode the list length still sets the number of tries, though each one sends the test id.
void AdMobFullScreenAd::FailLoad(const std::string& errorText) {
  if (traits_.oneLineLoadFailure)
    Log(fmt::format("Priority {0} : {1} {2} {3} Admob App OpenLo ad failed to load an ad with error:{4}", Priority,
                    ToString(mediationNetwork), ToString(adType), ToString(adPriority), errorText));
  else
    Log(fmt::format("Priority {0} : {1} {2} {3} ad failed to load an ad ", Priority, ToString(mediationNetwork),
                    ToString(adType), ToString(adPriority)) +
        "with error : " + errorText);
  ++Priority;
  if (Priority >= static_cast<int>(adIds.size())) {
    Priority = 0;
    SetLoadingCycleRunning(false);
    NoteListRanOut();
  } else {
    ScheduleLoad(nextAdLoadDelay);
    SetAdReady(false);
    SetLoadingCycleRunning(true);
  }
}

void AdMobFullScreenAd::RegisterReloadHandler() {
  ad_->OnAdFullScreenContentClosed.Add(this, &AdMobFullScreenAd::OnAdFullScreenContentClosed);
  ad_->OnAdFullScreenContentFailed.Add(this, &AdMobFullScreenAd::OnAdFullScreenContentFailed);
  ad_->OnAdImpressionRecorded.Add(this, &AdMobFullScreenAd::OnAdImpressionRecorded);
  ad_->OnAdPaid.Add(this, &AdMobFullScreenAd::OnAdPaid);
}

// Leaves the ready flag alone; ShowAd clears it itself after dropping an expired ad.
void AdMobFullScreenAd::DropAd() {
  if (!ad_) return;
  ad_->Destroy();
  ad_.reset();
}

void AdMobFullScreenAd::OnAdFullScreenContentClosed() {
  Log(Line("{0} {1} {2} ad full screen content closed."));
  LoadAd();
  if (traits_.format == AdType::RewardedVideo) EventManager::RaiseEvent(AdEvents::RewardedVideoClosed());
}

// The not-completed event goes out before the reload, so the manager hears of the failed reward
// before this unit starts a new request.
void AdMobFullScreenAd::OnAdFullScreenContentFailed(const AdError& error) {
  NoteShowFailed();
  if (traits_.format == AdType::RewardedVideo) EventManager::RaiseEvent(AdEvents::RewardedVideoNotCompleted());
  Log(Line("{0} {1} {2} ad failed to open full screen content ") + "with error : " + error.ToString());
  LoadAd();
}

void AdMobFullScreenAd::OnAdImpressionRecorded() { FirebaseSetup::Instance().LogEvent("AppOpen_Inter_Rewarded_Impression"); }

// The ad may already have been dropped when its paid event arrives; an empty ResponseInfo then
// stands in and the revenue is still noted.
void AdMobFullScreenAd::OnAdPaid(const AdValue& adValue) {
  ResponseInfo info = ad_ ? ad_->GetResponseInfo() : ResponseInfo{};
  const AdapterResponseInfo* source = info.GetLoadedAdapterResponseInfo();
  const std::string sourceName = source ? source->adSourceName : "";
  // Precision unknown with no value is how the network says it has no value: nothing to attribute.
  if (adValue.precision == AdValue::PrecisionType::Unknown && adValue.value == 0) {
    NotePaid(0, false, sourceName);
    Log(Line("{0} {1} {2} ad paid event without a value; no revenue reported."));
    return;
  }
  // The network reports millionths of the currency unit: a value of 12500 is noted as 0.0125. A
  // zero with a known precision also gets here and counts as a reported value.
  NotePaid(static_cast<double>(adValue.value) / 1e6, true, sourceName);
  SolarEngineSetup::Instance().LogAdImpressionForAdmob(info, adValue, adType);
}

void AdMobFullScreenAd::ShowAd() {
  if (traits_.format == AdType::RewardedVideo) {
    if (!isInit || !ad_) return;
    // Not showable but still marked ready means the ad expired while held. If the flag is already
    // down, the ad has been used, and its close or failure event does the reloading.
    if (!ad_->CanShowAd()) {
      if (AdReady()) {
        // Held so long that it expired: drop it and load a fresh one.
        DropAd();
        SetAdReady(false);
        LoadAd();
      }
      return;
    }
    // The event and the cleared flag come before Show, so whatever Show sets off already sees this
    // ad as spent.
    EventManager::RaiseEvent(AdEvents::RewardedShowing());
    SetAdReady(false);
    NoteShow(heldAdUnitId_);
    Ref<AdMobFullScreenAd> self(this);
    // The cast is valid because LoadAd chose the SDK call by the same traits_.format, which fixes
    // the concrete type of ad_. The same holds for the two casts further down.
    static_cast<RewardedAd&>(*ad_).Show([self](const Reward& reward) {
      if (AdMobFullScreenAd* unit = self.get()) unit->OnUserEarnedReward(reward);
    });
    return;
  }
  if (traits_.showChecksInit && !isInit) return;
  if (ad_ && ad_->CanShowAd()) {
    Log(Line(traits_.showingLine));
    NoteShow(heldAdUnitId_);
    if (traits_.format == AdType::Splash) static_cast<AppOpenAd&>(*ad_).Show();
    else static_cast<InterstitialAd&>(*ad_).Show();
    SetAdReady(false);
    return;
  }
  Log(Line("{0} {1} {2} ad is not ready yet."));
  // Reloads only when a held ad claimed to be ready. With no ad in hand the request just logs, and
  // loading is left to the cycle.
  if (ad_ && AdReady()) {
    DropAd();
    SetAdReady(false);
    LoadAd();
  }
}

// Runs when the reward is earned, separately from the close event. AdMobManager reacts to the
// completed event; the reward's type and amount go only into the log line.
void AdMobFullScreenAd::OnUserEarnedReward(const Reward& reward) {
  NoteReward();
  // Both tiers write these two lines, whatever debugAd says.
  Debug::Log("Hi Rewarded Video Completed");
  EventManager::RaiseEvent(AdEvents::RewardedVideoCompleted());
  Debug::Logf("Hi Rewarded ad rewarded the user. Type: {0}, amount: {1}.", reward.type, reward.amount);
}

void AdMobFullScreenAd::OnDestroy() { DropAd(); }

// ---- the six classes ----------------------------------------------------------------------------

AdMobAppOpenHi::AdMobAppOpenHi()
    : AdMobFullScreenAd(Traits{AdType::Splash, AdPriority::Hi, AppOpenMultiAdUnitKey, false, kTestAppOpen}) {}
// Gives Stamp the same network, format and tier as the constructor; change the two together.
void AdMobAppOpenHi::UpdateScript() {
  if (enableThisAd) Stamp(MediationNetwork::Admob, AdType::Splash, AdPriority::Hi);
}

namespace {
// The first five fields are given in order and the rest start from the defaults in Traits, so only
// the wording and checks that differ are assigned afterwards.
AdMobFullScreenAd::Traits AppOpenLoTraits() {
  AdMobFullScreenAd::Traits t{AdType::Splash, AdPriority::Lo, nullptr, false, kTestAppOpen};
  t.loadingLine = "Loading the {0} {1} {2}.";
  t.loadedLine = "{0} {1} {2} loaded with response : ";
  t.showingLine = "Showing {0} {1} {2}.";
  t.oneLineLoadFailure = true;
  t.showChecksInit = false;
  return t;
}
}  // namespace

AdMobAppOpenLo::AdMobAppOpenLo() : AdMobFullScreenAd(AppOpenLoTraits()) {}
void AdMobAppOpenLo::UpdateScript() {
  if (!enableThisAd) return;
  OnValidate();
  Stamp(MediationNetwork::Admob, AdType::Splash, AdPriority::Lo);
}

// The true after the switch key turns on the targeting keyword, which the interstitial and
// rewarded units send and the app-open units do not.
AdmobInterstitialHi::AdmobInterstitialHi()
    : AdMobFullScreenAd(Traits{AdType::Interstitial, AdPriority::Hi, InterstitialMultiAdUnitKey, true, kTestInterstitial}) {}
void AdmobInterstitialHi::UpdateScript() {
  if (enableThisAd) Stamp(MediationNetwork::Admob, AdType::Interstitial, AdPriority::Hi);
}

AdMobInterstitialLo::AdMobInterstitialLo()
    : AdMobFullScreenAd(Traits{AdType::Interstitial, AdPriority::Lo, nullptr, true, kTestInterstitial}) {}
void AdMobInterstitialLo::UpdateScript() {
  if (enableThisAd) Stamp(MediationNetwork::Admob, AdType::Interstitial, AdPriority::Lo);
}

AdMobRewardedHi::AdMobRewardedHi()
    : AdMobFullScreenAd(Traits{AdType::RewardedVideo, AdPriority::Hi, RewardedMultiAdUnitKey, true, kTestRewarded}) {}
void AdMobRewardedHi::UpdateScript() {
  if (enableThisAd) Stamp(MediationNetwork::Admob, AdType::RewardedVideo, AdPriority::Hi);
}

AdMobRewardedLo::AdMobRewardedLo()
    : AdMobFullScreenAd(Traits{AdType::RewardedVideo, AdPriority::Lo, nullptr, true, kTestRewarded}) {}
void AdMobRewardedLo::UpdateScript() {
  if (enableThisAd) Stamp(MediationNetwork::Admob, AdType::RewardedVideo, AdPriority::Lo);
}

namespace {

// The property keeps the name of a per-format ad field but yields only whether an ad is held. The
// inner template keyword is required because the type returned by Register<T> depends on T.
template <class T>
void RegisterUnit(const char* name, const char* adField) {
  TypeRegistry::Get().Register<T>(name).template Inherits<AdMobFullScreenAd>().Property(adField, [](T& u) {
    return u.HoldsAd();
  });
}

}  // namespace

void RegisterAdMobFullScreenAds() {
  TypeRegistry::Get()
      .Register<AdMobFullScreenAd>("AdMobFullScreenAd")
      .Inherits<AbstractAd>()
      .Field("isTestAd", &AdMobFullScreenAd::isTestAd)
      .Property("TestID", [](AdMobFullScreenAd& u) { return std::string(u.TestID()); });
  RegisterUnit<AdMobAppOpenHi>("AdMobAppOpenHi", "_appOpenAd");
  RegisterUnit<AdMobAppOpenLo>("AdMobAppOpenLo", "_appOpenAd");
  RegisterUnit<AdmobInterstitialHi>("AdmobInterstitialHi", "_interstitialAd");
  RegisterUnit<AdMobInterstitialLo>("AdMobInterstitialLo", "_interstitialAd");
  RegisterUnit<AdMobRewardedHi>("AdMobRewardedHi", "_rewardedAd");
  RegisterUnit<AdMobRewardedLo>("AdMobRewardedLo", "_rewardedAd");
}

}  // namespace vh::VelmoraPlugin
