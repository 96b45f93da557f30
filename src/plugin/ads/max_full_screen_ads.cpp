/*
 * Runs full-screen ads, interstitial, app-open and rewarded, through a list of ad-unit ids. LoadAd
 * requests the id at Priority; a fill makes the unit ready, while a failure steps to the next id
 * after a delay. ShowAd hands a ready ad to the SDK, and its hide or display failure schedules the
 * next load. Format classes map SDK events and calls onto the shared handlers, and six concrete
 * classes supply the traits. Load events stay connected until the load is answered or given up,
 * persistent ones until a hide or failure, lasting ones until OnDestroy.
 */
#include "plugin/ads/max_full_screen_ads.h"

#include <algorithm>

#include "plugin/base/event_manager.h"
#include "plugin/ads/hybrid_ad_manager.h"
#include "plugin/ads/internet_checker.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"
#include "platform/sdk/max.h"
#include "plugin/services/firebase_setup.h"
#include "plugin/services/remote_config.h"
#include "plugin/services/solar_engine_setup.h"

namespace vh::VelmoraPlugin {

using namespace sdk::max;

// The differences between the six classes are mostly data in traits_, read by the shared methods,
// so a new variant needs a record rather than overrides of the load and show logic.
MaxFullScreenAd::MaxFullScreenAd(const Traits& traits) : traits_(traits) {
  mediationNetwork = MediationNetwork::AppLovinMax;
  adType = traits.format;
  adPriority = traits.tier;
}

MaxFullScreenAd::~MaxFullScreenAd() = default;

void MaxFullScreenAd::InitializeAd() { InitializeWith("{0} {1} {2} ID's List Is Empty", traits_.emptyListIsError); }

// MAX raises one event per format for all ids, so a Hi and a Lo unit of the same format both hear
// each one. This test keeps a unit to its own list; an id listed in both units would pass in both.
bool MaxFullScreenAd::Owns(const std::string& adUnitId) const {
  return std::find(adIds.begin(), adIds.end(), adUnitId) != adIds.end();
}

// ShowAd raises the flag, and a hide or a failure lowers it. A unit without the trait leaves it
// alone, so its own hide cannot clear a flag that another unit has raised. The manager may be
// absent, and then nothing is set.
void MaxFullScreenAd::SetManagerFlag(bool on) const {
  if (!traits_.touchesManagerFlag) return;
  if (HybridAdManager* manager = HybridAdManager::InstanceOrNull()) manager->IsAppInBackgroundForShowingAds = on;
}

void MaxFullScreenAd::LoadAd() {
  // remoteSwitch is null for units that have no switch of their own; the Hi interstitial and the
  // Hi rewarded unit pass a key.
  if (!MayLoad(traits_.remoteSwitch)) return;
  // With two ids, Priority 0 and 1 request an ad and 2 means that both have failed. An empty list
  // takes the else branch at once. The signed cast keeps a negative Priority on this side, and the
  // clamp below maps it to the first id.
  if (Priority < static_cast<int>(adIds.size())) {
    if (!sdk::max::Current()) return;
    const std::string& id = adIds[std::max(Priority, 0)];
    // On a refusal CurrAdId stays as it was, so ShowAd and AnswersTheLoad go on working with the
    // id requested earlier.
    if (!BeginLoad(id)) return;
    CurrAdId = id;
    // The id is either joined on after the line is formatted or passed in for a {3} placeholder.
    // The interstitial templates have neither, so their load line does not name the id.
    Log(traits_.loadLineAppendsId ? Line(traits_.loadLine) + CurrAdId : Line(traits_.loadLine, CurrAdId));
    // The handlers must be in place before SdkLoad, or an answer raised during the call would be
    // lost and the unit would wait for the no-answer watch.
    SubscribeToAdLoadEvents();
    SubscribeToPersistentEvents();
    SdkLoad(CurrAdId);
    WatchForAnswer(loadSerial());
  } else {
    // The list has run out. Left at the end, the unit could come back only through the hide of an
    // ad it can no longer have; back at the first id with the cycle down, the next show request
    // (the manager loads an idle unit) starts the list again, as an AdMob unit does.
    Log(Line("No more {0} {1} {2} IDs to try."));
    Priority = 0;
    SetLoadingCycleRunning(false);
    NoteListRanOut();
  }
}

void MaxFullScreenAd::ShowAd() {
  if (!enableThisAd) {
    Log(Line(traits_.disabledLine));
    return;
  }
  if (!sdk::max::Current() || CurrAdId.empty()) return;
  // The SDK is asked instead of AdReady, because an ad that filled earlier can have expired since.
  if (SdkIsReady(CurrAdId)) {
    // The flag and showing_ go up before SdkShow, so a hide or display failure raised inside the
    // call finds them set and clears them. Set afterwards, they would stay up with no ad on
    // screen.
    SetManagerFlag(true);
    NoteShow(CurrAdId);
    showing_ = true;
    SdkShow(CurrAdId);
    return;
  }
  // While showing_ is up, the SDK may report the id as not ready simply because its ad is on
  // screen. Nothing is done then, since the hide will start the next load.
  if (AdReady() && !showing_) {
    // The ad expired and MAX's own reload brought none: the unit has nothing to show. It stops
    // saying ready and loads again; the manager tries the next tier.
    Log(Line("{0} {1} {2} ad is not ready yet."));
    SetAdReady(false);
    // The running cycle covers the wait for the scheduled load, so the unit does not look idle
    // meanwhile. Priority is untouched, so the retry asks for the same id that had filled.
    SetLoadingCycleRunning(true);
    ScheduleLoad(nextAdLoadDelay);
  }
}


// A late answer does no harm to the list: the load events are dropped at once, and when LoadAd
// connects them again CurrAdId names the next id. With ids A and B, a fill for A that arrives
// while B is loading fails AnswersTheLoad.
void MaxFullScreenAd::OnNoAnswer() {
  Log(Line("Failed to load {0} {1} {2} ad: {3}, Error: {4}", CurrAdId, "no answer"));
  MoveOnAfterFailure();
}

// Stricter than Owns, which the show, hide and revenue handlers use. With A and B in the list and
// B requested, a failure reported for A is ignored here and Priority does not move.
bool MaxFullScreenAd::AnswersTheLoad(const std::string& adUnitId) const {
  // Load events of the unit's other ids (MAX reloading an ad of an earlier id by itself) are not the
  // answer to the load in flight: taking them for it would move the waterfall on under a request
  // still out, or call the unit ready with an id that has no ad.
  return Owns(adUnitId) && adUnitId == CurrAdId;
}

void MaxFullScreenAd::HandleLoaded(const std::string& adUnitId) {
  if (!AnswersTheLoad(adUnitId)) return;
  EndLoad("fill");
  NoteFill();
  const char* line = adType == AdType::RewardedVideo ? " {0} {1} {2} ad loaded with response : "
                                                      : "{0} {1} {2} ad loaded with response : ";
  Log(Line(line) + adUnitId);
  SetAdReady(true);
  SetLoadingCycleRunning(false);
  // The persistent events stay connected, because the display, payment and hide of this ad are
  // still to come. Priority stays at the id that filled.
  UnsubscribeFromAdLoadEvents();
}

// Serves load failures, missing answers and display failures alike, so an id whose ad could not be
// displayed is also passed over by the next load. Priority may go one past the end, and LoadAd
// deals with that.
void MaxFullScreenAd::MoveOnAfterFailure() {
  UnsubscribeFromAdLoadEvents();
  UnsubscribeFromPersistentEvents();
  SetAdReady(false);
  SetLoadingCycleRunning(true);
  ++Priority;
  // Matters after a display failure, where ShowAd had raised the flag and no hide will follow to
  // lower it.
  SetManagerFlag(false);
  ScheduleLoad(nextAdLoadDelay);
}

void MaxFullScreenAd::HandleLoadFailed(const std::string& adUnitId, const ErrorInfo& error) {
  if (!AnswersTheLoad(adUnitId)) return;
  // The load is closed before MoveOnAfterFailure schedules another, so the two requests do not
  // overlap in the base class's bookkeeping.
  EndLoad("failed: " + error.message);
  Log(Line("Failed to load {0} {1} {2} ad: {3}, Error: {4}", adUnitId, error.message));
  MoveOnAfterFailure();
}

void MaxFullScreenAd::HandleDisplayed(const std::string& adUnitId) {
  if (!Owns(adUnitId)) return;
  // One display logs both events, so it counts once under each name.
  FirebaseSetup::Instance().LogEvent("Inter_Rewarded_Impression");
  FirebaseSetup::Instance().LogEvent("AppOpen_Inter_Rewarded_Impression");
}

void MaxFullScreenAd::HandleDisplayFailed(const std::string& adUnitId, const ErrorInfo& error) {
  if (!Owns(adUnitId)) return;
  Log(Line("Failed to display {0} {1} {2} ad: {3}, Error: {4}", adUnitId, error.message));
  // The old value is kept because showing_ must be down before the unit moves on, yet the two
  // reports below depend on whether this unit had asked for the show.
  bool wasShowing = showing_;
  showing_ = false;
  if (wasShowing) NoteShowFailed();
  MoveOnAfterFailure();
  // The caller of a rewarded request learns that no ad opened (its offer says none is available).
  if (wasShowing && adType == AdType::RewardedVideo)
    if (HybridAdManager* manager = HybridAdManager::InstanceOrNull()) manager->RewardedVideoNotShown();
}

void MaxFullScreenAd::HandleHidden(const std::string& adUnitId) {
  if (!Owns(adUnitId)) return;
  showing_ = false;
  // Only the persistent group goes. The lasting group stays, so a reward that arrives after the
  // hide is still heard.
  UnsubscribeFromPersistentEvents();
  SetAdReady(false);
  SetLoadingCycleRunning(true);
  // After a shown ad the list starts over, unlike after a failure: if the third of three ids had
  // filled, the next request goes to the first id and not to a fourth position.
  Priority = 0;
  SetManagerFlag(false);
  ScheduleLoad(nextAdLoadDelay);
}

void MaxFullScreenAd::HandleRevenue(const std::string& adUnitId, const AdInfo& adInfo) {
  if (!Owns(adUnitId)) return;
  // MAX reports -1 when the network gave no revenue: a negative value would subtract revenue.
  if (adInfo.revenue < 0) {
    NotePaid(0, false, adInfo.networkName);
    Log(Line("{0} {1} {2} revenue event without a revenue; no revenue reported."));
    return;
  }
  NotePaid(adInfo.revenue, true, adInfo.networkName);
  FirebaseSetup::Instance().LogAdImpressionForAppLovinMax(adUnitId, adInfo);
  // App-open payments, whose type is Splash, go to NotePaid and Firebase but not to SolarEngine.
  if (adType != AdType::Splash) SolarEngineSetup::Instance().LogAdImpressionForMax(adInfo, adType);
}

// Does not look at showing_, since the hide may already have cleared it when the reward comes.
// Listeners must therefore accept the completed and closed events in either order.
void MaxFullScreenAd::HandleReward(const std::string& adUnitId) {
  if (!Owns(adUnitId)) return;
  NoteReward();
  EventManager::RaiseEvent(AdEvents::RewardedVideoCompleted());
}

namespace {
// Connects a group unless all of it is still connected (a group whose event list went, with its SDK,
// is connected anew to the SDK of now).
template <class ConnectGroup>
void ConnectOnce(Connections& group, ConnectGroup connect) {
  if (group.connected()) return;
  // A group that has lost only some of its connections is emptied first; otherwise the surviving
  // handlers would be connected a second time.
  group.Clear();
  connect(group);
}
}  // namespace

void MaxFullScreenAd::SubscribeToAdLoadEvents() {
  ConnectOnce(loadEvents_, [this](Connections& g) { ConnectLoadEvents(g); });
}
void MaxFullScreenAd::UnsubscribeFromAdLoadEvents() { loadEvents_.Clear(); }
// After a hide, the next LoadAd connects the persistent group again, while the lasting group is
// normally still up and is skipped.
void MaxFullScreenAd::SubscribeToPersistentEvents() {
  ConnectOnce(persistentEvents_, [this](Connections& g) { ConnectPersistentEvents(g); });
  ConnectOnce(lastingEvents_, [this](Connections& g) { ConnectLastingEvents(g); });
}
void MaxFullScreenAd::UnsubscribeFromPersistentEvents() { persistentEvents_.Clear(); }
// The only place that drops the lasting events while the unit exists, so no reward is heard after
// it.
void MaxFullScreenAd::UnsubscribeAll() {
  loadEvents_.Clear();
  persistentEvents_.Clear();
  lastingEvents_.Clear();
}

// A unit destroyed without OnDestroy (its object never woke, say) lets go of its connections with
// its members.
void MaxFullScreenAd::OnDestroy() { UnsubscribeAll(); }

// ---- interstitial ---------------------------------------------------------------------------------

void MaxInterstitialAd::OnInterstitialLoadedEvent(const std::string& id, const AdInfo&) { HandleLoaded(id); }
void MaxInterstitialAd::OnInterstitialLoadFailedEvent(const std::string& id, const ErrorInfo& e) { HandleLoadFailed(id, e); }
void MaxInterstitialAd::OnInterstitialDisplayedEvent(const std::string& id, const AdInfo&) { HandleDisplayed(id); }
// The failed-to-display event carries an error and ad details; the shared handler needs only the
// id and the error.
void MaxInterstitialAd::OnInterstitialAdFailedToDisplayEvent(const std::string& id, const ErrorInfo& e, const AdInfo&) {
  HandleDisplayFailed(id, e);
}
void MaxInterstitialAd::OnInterstitialClickedEvent(const std::string&, const AdInfo&) {}
void MaxInterstitialAd::OnInterstitialHiddenEvent(const std::string& id, const AdInfo&) { HandleHidden(id); }
void MaxInterstitialAd::OnInterstitialRevenueEvent(const std::string& id, const AdInfo& info) { HandleRevenue(id, info); }

// Current() is dereferenced without a test. LoadAd has checked it before it subscribes, and
// another caller would have to do the same.
void MaxInterstitialAd::ConnectLoadEvents(Connections& group) {
  auto& e = sdk::max::Current()->Interstitial();
  group.Hold(e.OnAdLoadedEvent.Connect(this, &MaxInterstitialAd::OnInterstitialLoadedEvent),
             e.OnAdLoadFailedEvent.Connect(this, &MaxInterstitialAd::OnInterstitialLoadFailedEvent));
}
// These five handlers cover the time from show to hide, and their group is cleared by HandleHidden
// and after failures.
void MaxInterstitialAd::ConnectPersistentEvents(Connections& group) {
  auto& e = sdk::max::Current()->Interstitial();
  group.Hold(e.OnAdClickedEvent.Connect(this, &MaxInterstitialAd::OnInterstitialClickedEvent),
             e.OnAdRevenuePaidEvent.Connect(this, &MaxInterstitialAd::OnInterstitialRevenueEvent),
             e.OnAdHiddenEvent.Connect(this, &MaxInterstitialAd::OnInterstitialHiddenEvent),
             e.OnAdDisplayFailedEvent.Connect(this, &MaxInterstitialAd::OnInterstitialAdFailedToDisplayEvent),
             e.OnAdDisplayedEvent.Connect(this, &MaxInterstitialAd::OnInterstitialDisplayedEvent));
}
// LoadAd and ShowAd test Current() before they reach these three calls, which do not test it
// themselves.
void MaxInterstitialAd::SdkLoad(const std::string& id) { sdk::max::Current()->LoadInterstitial(id); }
bool MaxInterstitialAd::SdkIsReady(const std::string& id) const { return sdk::max::Current()->IsInterstitialReady(id); }
void MaxInterstitialAd::SdkShow(const std::string& id) { sdk::max::Current()->ShowInterstitial(id, "", ""); }

// ---- app-open -------------------------------------------------------------------------------------

void MaxAppOpenAd::OnAppOpenAdLoadedEvent(const std::string& id, const AdInfo&) { HandleLoaded(id); }
void MaxAppOpenAd::OnAppOpenAdLoadFailedEvent(const std::string& id, const ErrorInfo& e) { HandleLoadFailed(id, e); }
void MaxAppOpenAd::OnAppOpenAdFailedToDisplayEvent(const std::string& id, const ErrorInfo& e, const AdInfo&) {
  HandleDisplayFailed(id, e);
}
void MaxAppOpenAd::OnAppOpenAdClickedEvent(const std::string&, const AdInfo&) {}
void MaxAppOpenAd::OnAppOpenAdHiddenEvent(const std::string& id, const AdInfo&) { HandleHidden(id); }
void MaxAppOpenAd::OnAppOpenAdRevenuePaidEvent(const std::string& id, const AdInfo& info) { HandleRevenue(id, info); }

// App-open events form a set of their own in the SDK, so only the Hi and Lo app-open units have to
// tell each other's ids apart here.
void MaxAppOpenAd::ConnectLoadEvents(Connections& group) {
  auto& e = sdk::max::Current()->AppOpen();
  group.Hold(e.OnAdLoadedEvent.Connect(this, &MaxAppOpenAd::OnAppOpenAdLoadedEvent),
             e.OnAdLoadFailedEvent.Connect(this, &MaxAppOpenAd::OnAppOpenAdLoadFailedEvent));
}
void MaxAppOpenAd::ConnectPersistentEvents(Connections& group) {
  auto& e = sdk::max::Current()->AppOpen();
  group.Hold(e.OnAdDisplayFailedEvent.Connect(this, &MaxAppOpenAd::OnAppOpenAdFailedToDisplayEvent),
             e.OnAdClickedEvent.Connect(this, &MaxAppOpenAd::OnAppOpenAdClickedEvent),
             e.OnAdHiddenEvent.Connect(this, &MaxAppOpenAd::OnAppOpenAdHiddenEvent),
             e.OnAdRevenuePaidEvent.Connect(this, &MaxAppOpenAd::OnAppOpenAdRevenuePaidEvent));
}
void MaxAppOpenAd::SdkLoad(const std::string& id) { sdk::max::Current()->LoadAppOpenAd(id); }
bool MaxAppOpenAd::SdkIsReady(const std::string& id) const { return sdk::max::Current()->IsAppOpenAdReady(id); }
void MaxAppOpenAd::SdkShow(const std::string& id) { sdk::max::Current()->ShowAppOpenAd(id, "", ""); }

// ---- rewarded -------------------------------------------------------------------------------------

void MaxRewardedAd::OnRewardedAdLoadedEvent(const std::string& id, const AdInfo&) { HandleLoaded(id); }
void MaxRewardedAd::OnRewardedAdLoadFailedEvent(const std::string& id, const ErrorInfo& e) { HandleLoadFailed(id, e); }
void MaxRewardedAd::OnRewardedAdDisplayedEvent(const std::string& id, const AdInfo&) { HandleDisplayed(id); }
void MaxRewardedAd::OnRewardedAdFailedToDisplayEvent(const std::string& id, const ErrorInfo& e, const AdInfo&) {
  HandleDisplayFailed(id, e);
}
void MaxRewardedAd::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {}
void MaxRewardedAd::OnRewardedAdHiddenEvent(const std::string& id, const AdInfo&) {
  // HandleHidden makes the same test but does not report the result. Without this line, the hide
  // of a Hi ad would also make the Lo unit raise the closed event, and listeners would hear it
  // twice.
  if (!Owns(id)) return;
  HandleHidden(id);
  // Raised after HandleHidden, so a listener that asks for another ad sees this unit already reset
  // and reloading.
  EventManager::RaiseEvent(AdEvents::RewardedVideoClosed());
}
// The SDK's reward details are dropped: listeners learn that the video was completed, not what or
// how much the network reported.
void MaxRewardedAd::OnRewardedAdReceivedRewardEvent(const std::string& id, const sdk::max::Reward&, const AdInfo&) {
  HandleReward(id);
}
void MaxRewardedAd::OnRewardedAdRevenuePaidEvent(const std::string& id, const AdInfo& info) { HandleRevenue(id, info); }

void MaxRewardedAd::ConnectLoadEvents(Connections& group) {
  auto& e = sdk::max::Current()->Rewarded();
  group.Hold(e.OnAdLoadedEvent.Connect(this, &MaxRewardedAd::OnRewardedAdLoadedEvent),
             e.OnAdLoadFailedEvent.Connect(this, &MaxRewardedAd::OnRewardedAdLoadFailedEvent));
}
void MaxRewardedAd::ConnectPersistentEvents(Connections& group) {
  auto& e = sdk::max::Current()->Rewarded();
  group.Hold(e.OnAdDisplayedEvent.Connect(this, &MaxRewardedAd::OnRewardedAdDisplayedEvent),
             e.OnAdClickedEvent.Connect(this, &MaxRewardedAd::OnRewardedAdClickedEvent),
             e.OnAdRevenuePaidEvent.Connect(this, &MaxRewardedAd::OnRewardedAdRevenuePaidEvent),
             e.OnAdHiddenEvent.Connect(this, &MaxRewardedAd::OnRewardedAdHiddenEvent),
             e.OnAdDisplayFailedEvent.Connect(this, &MaxRewardedAd::OnRewardedAdFailedToDisplayEvent));
}
void MaxRewardedAd::ConnectLastingEvents(Connections& group) {
  // A network may deliver the reward after the hide.
  group.Hold(sdk::max::Current()->Rewarded().OnAdReceivedRewardEvent.Connect(this, &MaxRewardedAd::OnRewardedAdReceivedRewardEvent));
}
void MaxRewardedAd::SdkLoad(const std::string& id) { sdk::max::Current()->LoadRewardedAd(id); }
bool MaxRewardedAd::SdkIsReady(const std::string& id) const { return sdk::max::Current()->IsRewardedAdReady(id); }
void MaxRewardedAd::SdkShow(const std::string& id) { sdk::max::Current()->ShowRewardedAd(id, "", ""); }

// ---- the six classes ------------------------------------------------------------------------------

namespace {
// Shared by five of the six classes; MaxAppOpenLo passes a text of its own.
constexpr const char* kDisabled = "{0} {1} {2} Show Called But This Ad Is Disabled.";
}  // namespace

// The traits are given by position and include three booleans side by side, so a swap would
// compile and silently change behaviour. The {3} in this load line takes the id, which is why
// appending is off.
MaxAppOpenHi::MaxAppOpenHi()
    : MaxAppOpenAd(Traits{AdType::Splash, AdPriority::Hi, nullptr, "Trying to load {0} {1} {2} ad:{3}", false, false,
                          false, kDisabled}) {}
void MaxAppOpenHi::UpdateScript() {
  if (!enableThisAd) return;
  // The stamp follows OnValidate, so network, format and tier end up with the stamped values. A
  // disabled unit gets neither call.
  OnValidate();
  Stamp(MediationNetwork::AppLovinMax, AdType::Splash, AdPriority::Hi);
}

// This load line ends in a colon without a placeholder, so the id is appended to it instead.
MaxAppOpenLo::MaxAppOpenLo()
    : MaxAppOpenAd(Traits{AdType::Splash, AdPriority::Lo, nullptr, "Trying to load {0} {1} {2} ad: ", true, false, true,
                          "{0} {1} {2} Load Called But This Ad Is Disabled."}) {}
void MaxAppOpenLo::UpdateScript() {
  if (enableThisAd) Stamp(MediationNetwork::AppLovinMax, AdType::Splash, AdPriority::Lo);
}

// The key is the remote switch that MayLoad receives, so the Hi interstitial can be held back
// remotely while the Lo one, which passes null, is not tied to that key.
MaxInterstitialHi::MaxInterstitialHi()
    : MaxInterstitialAd(Traits{AdType::Interstitial, AdPriority::Hi, InterstitialMultiAdUnitKey,
                               "Loading the {0} {1} {2}.", false, true, false, kDisabled}) {}
void MaxInterstitialHi::UpdateScript() {
  if (!enableThisAd) return;
  OnValidate();
  Stamp(MediationNetwork::AppLovinMax, AdType::Interstitial, AdPriority::Hi);
}

MaxInterstitialLo::MaxInterstitialLo()
    : MaxInterstitialAd(Traits{AdType::Interstitial, AdPriority::Lo, nullptr, "Loading the {0} {1} {2}.", false, false,
                               true, kDisabled}) {}
void MaxInterstitialLo::UpdateScript() {
  if (!enableThisAd) return;
  OnValidate();
  Stamp(MediationNetwork::AppLovinMax, AdType::Interstitial, AdPriority::Lo);
}

// The load line has no placeholders at all, so the Hi and the Lo rewarded unit log the same words
// and only the appended id tells them apart.
MaxRewardedHi::MaxRewardedHi()
    : MaxRewardedAd(Traits{AdType::RewardedVideo, AdPriority::Hi, RewardedMultiAdUnitKey, "Trying to load Rewarded ad: ",
                           true, false, false, kDisabled}) {}
void MaxRewardedHi::UpdateScript() {
  if (!enableThisAd) return;
  OnValidate();
  Stamp(MediationNetwork::AppLovinMax, AdType::RewardedVideo, AdPriority::Hi);
}

MaxRewardedLo::MaxRewardedLo()
    : MaxRewardedAd(Traits{AdType::RewardedVideo, AdPriority::Lo, nullptr, "Trying to load Rewarded ad: ", true, false,
                           false, kDisabled}) {}
void MaxRewardedLo::UpdateScript() {
  if (!enableThisAd) return;
  OnValidate();
  Stamp(MediationNetwork::AppLovinMax, AdType::RewardedVideo, AdPriority::Lo);
}

// The six classes are registered directly under MaxFullScreenAd. The three format classes between
// them are not registered, so the registry's hierarchy is one level flatter than the C++ one.
void RegisterMaxFullScreenAds() {
  auto& r = TypeRegistry::Get();
  r.Register<MaxFullScreenAd>("MaxFullScreenAd").Inherits<AbstractAd>();
  r.Register<MaxAppOpenHi>("MaxAppOpenHi").Inherits<MaxFullScreenAd>();
  r.Register<MaxAppOpenLo>("MaxAppOpenLo").Inherits<MaxFullScreenAd>();
  r.Register<MaxInterstitialHi>("MaxInterstitialHi").Inherits<MaxFullScreenAd>();
  r.Register<MaxInterstitialLo>("MaxInterstitialLo").Inherits<MaxFullScreenAd>();
  r.Register<MaxRewardedHi>("MaxRewardedHi").Inherits<MaxFullScreenAd>();
  r.Register<MaxRewardedLo>("MaxRewardedLo").Inherits<MaxFullScreenAd>();
}

}  // namespace vh::VelmoraPlugin
