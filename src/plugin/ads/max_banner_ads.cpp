/*
 * Runs one on-screen ad view, a banner or a medium rectangle, through load, show, hide and
 * destroy; MaxAdView holds the shared logic and two thin subclasses supply the format's SDK calls
 * and events. LoadAd requests the id at Priority, and the answer returns through the subclass
 * handlers to HandleLoaded or HandleLoadFailed, where a failure steps Priority and schedules
 * another attempt. ViewOverlap is asked before a view is put up and told when it leaves. Show,
 * hide and destroy act on CurrAdId, the id last requested, and not on Priority.
 */
#include "plugin/ads/max_banner_ads.h"

#include <nlohmann/json.hpp>

#include "plugin/ads/internet_checker.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"
#include "platform/sdk/max.h"
#include "plugin/services/firebase_setup.h"
#include "plugin/services/remote_config.h"
#include "plugin/services/solar_engine_setup.h"

namespace vh::VelmoraPlugin {

using namespace sdk::max;

MaxAdView::MaxAdView(AdType format) {
  mediationNetwork = MediationNetwork::AppLovinMax;
  adType = format;
  adPriority = AdPriority::None;
}

void MaxAdView::InitializeAd() {
  InitializeWith(IsMRec() ? "{0} {1} {2} ID's List Is Empty" : "{0} {1} {2} ID's List Is Empty Or Ad Is Disabled", false);
}

void MaxAdView::LoadAd() {
  if (!CanStartLoad()) {
    // ShowAd returns on an uninitialised unit before it reads idle_, so the flag is only worth
    // raising after initialisation. ShowAd also checks AdReady and LoadInFlight, so a raised flag
    // alone starts no second load.
    if (isInit) idle_ = true;  // skipped offline: the next show request loads
    return;
  }
  // With three ids, Priority 0, 1 and 2 request an ad and 3 takes the else branch, as 0 does with
  // an empty list. The cast keeps the comparison signed: against the unsigned size, a negative
  // Priority would turn into a huge number and look like the end of the list.
  if (Priority < static_cast<int>(adIds.size())) {
    if (!sdk::max::Current()) return;
    const std::string& id = adIds[Priority < 0 ? 0 : Priority];
    // When BeginLoad refuses, CurrAdId keeps its old value, so hide and destroy still address the
    // view requested before.
    if (!BeginLoad(id)) return;
    idle_ = false;
    CurrAdId = id;
    Log((IsMRec() ? "Trying to load MRec ad: " : "Trying to load banner ad: ") + CurrAdId);
    // Both groups are connected before SdkCreate, so an answer raised during that call already
    // finds its handlers.
    SubscribeToAdLoadEvents();
    SubscribeToPersistentBannerEvents();
    SdkCreate(CurrAdId);
    WatchForAnswer(loadSerial());
  } else {
    Log(Line("No more {0} {1} {2} IDs to try."));
    // No load is scheduled here, which is what stops the retries. The raised idle_ is the mark by
    // which ShowAd knows to begin again.
    Priority = 0;
    idle_ = true;
    NoteListRanOut();
  }
}


void MaxAdView::OnNoAnswer() {
  Log(fmt::format("Failed to load {0} {1} : {2}, Error: {3}", ToString(mediationNetwork), ToString(adType), CurrAdId,
                  "no answer"));
  // SdkDestroy goes through Current(), hence the check. It must run before the next LoadAd puts
  // another id into CurrAdId.
  if (sdk::max::Current()) SdkDestroy(CurrAdId);  // the silent view: a late answer must not show it
  MoveOnAfterFailure();
}

void MaxAdView::HandleLoaded(const std::string& adUnitId) {
  EndLoad("fill");
  NoteFill();
  Log((IsMRec() ? "MREC ad loaded successfully: " : "Banner ad loaded successfully: ") + adUnitId);
  // Ready goes up before ViewOverlap is asked, because Covering answers from AdReady; HideAd below
  // needs it up as well.
  SetAdReady(true);
  // With the load group gone, later fills of the same view, such as a refresh, do not run this
  // handler again until LoadAd reconnects the group.
  UnsubscribeFromAdLoadEvents();
  if (!ViewOverlap::Loaded(*this)) {
    SdkHide(CurrAdId);  // asked to show, but another view took its edge meanwhile
    return;
  }
  if (IsMRec()) {
    if (!selfShowOnLoad) HideAd();
  } else if (selfShowOnLoad) {
    ShowAd();
  }
}

// Shared end of a reported failure and of a missing answer. Priority may step past the last id:
// with two ids, failures take it from 0 to 1 to 2, and the scheduled LoadAd then finds nothing at
// 2 and resets it.
void MaxAdView::MoveOnAfterFailure() {
  UnsubscribeAll();
  SetAdReady(false);
  // Ready is already down at this point, so Covering is false when ViewOverlap learns that the
  // edge is free.
  ViewOverlap::Released(*this);
  ++Priority;
  ScheduleLoad(nextAdLoadDelay);
}

void MaxAdView::HandleLoadFailed(const std::string& adUnitId, const ErrorInfo& error) {
  EndLoad("failed: " + error.message);
  Log(fmt::format("Failed to load {0} {1} : {2}, Error: {3}", ToString(mediationNetwork), ToString(adType), adUnitId,
                  error.message));
  MoveOnAfterFailure();
}

void MaxAdView::HandleRevenue(const std::string& adUnitId, const AdInfo& adInfo) {
  // Zero passes as a real amount. A negative figure is noted as an unpaid event with 0, and
  // neither Firebase nor SolarEngine hears of it, so no total is lowered.
  if (adInfo.revenue < 0) {
    NotePaid(0, false, adInfo.networkName);
    Log(Line("{0} {1} {2} revenue event without a revenue; no revenue reported."));
    return;
  }
  NotePaid(adInfo.revenue, true, adInfo.networkName);
  FirebaseSetup::Instance().LogAdImpressionForAppLovinMax(adUnitId, adInfo);
  SolarEngineSetup::Instance().LogAdImpressionForMax(adInfo, adType);
}

void MaxAdView::ShowAd() {
  // HideAd and DestroyAd do not read this switch, so a view already on screen can still be taken
  // down after the switch goes off.
  if (!RemoteConfig::Instance().GetRemoteConfigBool("Enable_Extra_Ads_Android", false)) return;
  if (!isInit) {
    Log(Line("{0} {1} Show Called But Returned."));
    return;
  }
  // LoadAd sets CurrAdId when it starts a request, so the empty check has to follow it. The show
  // then goes on for the id just requested, and HandleLoaded settles the matter when the ad
  // arrives.
  if (idle_ && !AdReady() && !LoadInFlight()) LoadAd();  // nothing loads: start the list (again)
  if (CurrAdId.empty()) {
    Log(Line("{0} {1} Show Called But Returned Due To Not Ad Unit Found."));
    return;
  }
  if (!sdk::max::Current()) return;
  NoteShow(CurrAdId);
  // A refusal is not a failure: the view keeps its ad and stays hidden, and ShowWaiting can put it
  // up later.
  if (!ViewOverlap::RequestShow(*this)) {
    SdkHide(CurrAdId);
    Log(Line("{0} {1} {2} ad waits hidden: another ad view is on screen at its edge."));
    return;
  }
  SdkShow(CurrAdId);
  Log(Line("Showing {0} {1} {2} ad."));
}

// Puts up a view whose show was requested earlier, so it skips the remote switch, NoteShow and
// RequestShow that ShowAd goes through.
void MaxAdView::ShowWaiting() {
  if (!sdk::max::Current() || CurrAdId.empty()) return;
  SdkShow(CurrAdId);
  Log(Line("Showing {0} {1} {2} ad."));
}

void MaxAdView::HideAd() {
  // The withdrawal comes before the checks, so a view that is still loading gives up its claim on
  // the edge too, although there is nothing to hide yet.
  ViewOverlap::Withdraw(*this);
  if (!isInit || !AdReady()) {
    Log(Line("Hiding {0} {1} {2} ad Failed Because it is Not Initialized."));
    return;
  }
  if (CurrAdId.empty()) {
    Log(Line("{0} {1} Hide Called But Returned Due To Not Ad Unit Found."));
    return;
  }
  if (!sdk::max::Current()) return;
  if (IsMRec()) Log(Line("Hiding {0} {1} {2} ad."));
  SdkHide(CurrAdId);
}

void MaxAdView::DestroyAd() {
  ViewOverlap::Withdraw(*this);
  if (!isInit || !AdReady()) {
    Log(Line("Destroying {0} {1} {2} ad Failed Because it is Not Initialized."));
    return;
  }
  if (!sdk::max::Current()) return;
  // The handlers go before the SDK call, so events raised while the view is being destroyed do not
  // reach this unit.
  UnsubscribeAll();
  if (IsMRec()) Log(Line("Destroying {0} {1} {2} ad."));
  SdkDestroy(CurrAdId);
  SetAdReady(false);
}

void MaxAdView::SubscribeToAdLoadEvents() {
  // LoadAd comes here for each id it requests. Without this return a second set of handlers would
  // be connected and one fill or payment would be handled twice.
  if (loadEvents_.connected()) return;
  loadEvents_.Clear();  // a group whose event list went with its SDK is connected anew
  ConnectLoadEvents(loadEvents_);
}
void MaxAdView::UnsubscribeFromAdLoadEvents() { loadEvents_.Clear(); }
void MaxAdView::SubscribeToPersistentBannerEvents() {
  if (persistentEvents_.connected()) return;
  persistentEvents_.Clear();
  ConnectPersistentEvents(persistentEvents_);
}
void MaxAdView::UnsubscribeFromPersistentBannerEvents() { persistentEvents_.Clear(); }

void MaxAdView::UnsubscribeAll() {
  UnsubscribeFromAdLoadEvents();
  UnsubscribeFromPersistentBannerEvents();
}

void MaxAdView::OnDestroy() {
  ViewOverlap::Forget(*this);
  UnsubscribeAll();
}

// Covers a unit that goes without OnDestroy, so that ViewOverlap is not left holding a dead view.
// After OnDestroy it is a second Forget of the same view.
MaxAdView::~MaxAdView() { ViewOverlap::Forget(*this); }

// The bounds 2 and 5 are the last positions of the first two rows: 1 gives Top, 4 gives Centre and
// 7 gives Bottom. This rests on the numeric order of the SDK's enums, and another order would make
// views compete for the wrong edge.
ScreenEdge MaxAdView::EdgeOfPosition(int position) {
  // TopLeft, TopCenter, TopRight, then the three centre and the three bottom positions.
  return position <= 2 ? ScreenEdge::Top : position <= 5 ? ScreenEdge::Centre : ScreenEdge::Bottom;
}

// ---- banner ---------------------------------------------------------------------------------------

MaxBanner::MaxBanner() : MaxAdView(AdType::Banner), bannerPosition(BannerPosition::BottomCenter) { selfShowOnLoad = true; }
void MaxBanner::UpdateScript() {
  if (enableThisAd) Stamp(MediationNetwork::AppLovinMax, AdType::Banner, AdPriority::None);
}

void MaxBanner::OnBannerAdLoadedEvent(const std::string& id, const AdInfo&) { HandleLoaded(id); }
void MaxBanner::OnBannerAdLoadFailedEvent(const std::string& id, const ErrorInfo& e) { HandleLoadFailed(id, e); }
void MaxBanner::OnBannerAdClickedEvent(const std::string&, const AdInfo&) {}
void MaxBanner::OnBannerAdRevenuePaidEvent(const std::string& id, const AdInfo& info) { HandleRevenue(id, info); }
void MaxBanner::OnBannerAdExpandedEvent(const std::string&, const AdInfo&) {}
void MaxBanner::OnBannerAdCollapsedEvent(const std::string&, const AdInfo&) {}

// Needs a live SDK, since Current() is dereferenced; LoadAd tests it just before subscribing.
void MaxBanner::ConnectLoadEvents(Connections& group) {
  auto& e = sdk::max::Current()->Banner();
  group.Hold(e.OnAdLoadedEvent.Connect(this, &MaxBanner::OnBannerAdLoadedEvent),
             e.OnAdLoadFailedEvent.Connect(this, &MaxBanner::OnBannerAdLoadFailedEvent));
}
void MaxBanner::ConnectPersistentEvents(Connections& group) {
  auto& e = sdk::max::Current()->Banner();
  group.Hold(e.OnAdClickedEvent.Connect(this, &MaxBanner::OnBannerAdClickedEvent),
             e.OnAdRevenuePaidEvent.Connect(this, &MaxBanner::OnBannerAdRevenuePaidEvent),
             e.OnAdExpandedEvent.Connect(this, &MaxBanner::OnBannerAdExpandedEvent),
             e.OnAdCollapsedEvent.Connect(this, &MaxBanner::OnBannerAdCollapsedEvent));
}
// These wrappers do not test Current(). Their callers do, or run inside an SDK event, as
// HandleLoaded does.
void MaxBanner::SdkCreate(const std::string& id) { sdk::max::Current()->CreateBanner(id, bannerPosition); }
void MaxBanner::SdkShow(const std::string& id) { sdk::max::Current()->ShowBanner(id); }
void MaxBanner::SdkHide(const std::string& id) { sdk::max::Current()->HideBanner(id); }
void MaxBanner::SdkDestroy(const std::string& id) { sdk::max::Current()->DestroyBanner(id); }

// ---- MREC -----------------------------------------------------------------------------------------

MaxMRec::MaxMRec() : MaxAdView(AdType::MREC), adViewPosition(AdViewPosition::TopCenter) {}
void MaxMRec::UpdateScript() {
  if (enableThisAd) Stamp(MediationNetwork::AppLovinMax, AdType::MREC, AdPriority::None);
}

void MaxMRec::OnMrecAdLoadedEvent(const std::string& id, const AdInfo&) { HandleLoaded(id); }
void MaxMRec::OnMrecAdLoadFailedEvent(const std::string& id, const ErrorInfo& e) { HandleLoadFailed(id, e); }
void MaxMRec::OnMrecAdClickedEvent(const std::string&, const AdInfo&) {}
void MaxMRec::OnMrecAdRevenuePaidEvent(const std::string& id, const AdInfo& info) { HandleRevenue(id, info); }
void MaxMRec::OnMrecAdExpandedEvent(const std::string&, const AdInfo&) {}
void MaxMRec::OnMrecAdCollapsedEvent(const std::string&, const AdInfo&) {}

// The medium rectangle has its own event set in the SDK, so a banner's fill or failure does not
// arrive here.
void MaxMRec::ConnectLoadEvents(Connections& group) {
  auto& e = sdk::max::Current()->MRec();
  group.Hold(e.OnAdLoadedEvent.Connect(this, &MaxMRec::OnMrecAdLoadedEvent),
             e.OnAdLoadFailedEvent.Connect(this, &MaxMRec::OnMrecAdLoadFailedEvent));
}
void MaxMRec::ConnectPersistentEvents(Connections& group) {
  auto& e = sdk::max::Current()->MRec();
  group.Hold(e.OnAdClickedEvent.Connect(this, &MaxMRec::OnMrecAdClickedEvent),
             e.OnAdRevenuePaidEvent.Connect(this, &MaxMRec::OnMrecAdRevenuePaidEvent),
             e.OnAdExpandedEvent.Connect(this, &MaxMRec::OnMrecAdExpandedEvent),
             e.OnAdCollapsedEvent.Connect(this, &MaxMRec::OnMrecAdCollapsedEvent));
}
void MaxMRec::SdkCreate(const std::string& id) { sdk::max::Current()->CreateMRec(id, adViewPosition); }
void MaxMRec::SdkShow(const std::string& id) { sdk::max::Current()->ShowMRec(id); }
void MaxMRec::SdkHide(const std::string& id) { sdk::max::Current()->HideMRec(id); }
void MaxMRec::SdkDestroy(const std::string& id) { sdk::max::Current()->DestroyMRec(id); }

// The base is registered before the two types that inherit it, and selfShowOnLoad is registered
// once, on that base, for both formats.
void RegisterMaxBannerAds() {
  auto& r = TypeRegistry::Get();
  r.Register<MaxAdView>("MaxAdView").Inherits<AbstractAd>().Field("selfShowOnLoad", &MaxAdView::selfShowOnLoad);
  r.Register<MaxBanner>("MaxBanner").Inherits<MaxAdView>().Field("bannerPosition", &MaxBanner::bannerPosition);
  r.Register<MaxMRec>("MaxMRec").Inherits<MaxAdView>().Field("adViewPosition", &MaxMRec::adViewPosition);
}

}  // namespace vh::VelmoraPlugin
