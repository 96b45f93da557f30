/*
 * Runs the AdMob banner and medium-rectangle units, which share one class and differ in their
 * traits. LoadAd creates a network view for the current id, subscribes to its events and sends the
 * request; a fill makes the unit ready, while a failure or a missing answer moves to the next id
 * with a fresh view after a delay. When the ids run out the unit goes idle, and a later ShowAd
 * starts the list again. ViewOverlap decides whether the view may be on screen at its edge, so
 * loading, showing, hiding and destroying all report to it.
 */
#include "plugin/ads/admob_banner_ads.h"

#include <nlohmann/json.hpp>

#include "plugin/ads/internet_checker.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"
#include "platform/sdk/admob.h"
#include "plugin/services/remote_config.h"
#include "plugin/services/solar_engine_setup.h"

namespace vh::VelmoraPlugin {

using namespace sdk::admob;

AdMobAdView::AdMobAdView(const Traits& traits) : traits_(traits) {
  mediationNetwork = MediationNetwork::Admob;
  adType = traits.format;
  adPriority = AdPriority::None;
}

// Repeats the Forget of OnDestroy, so the unit also leaves ViewOverlap if it is destroyed without
// that call.
AdMobAdView::~AdMobAdView() { ViewOverlap::Forget(*this); }

ScreenEdge AdMobAdView::Edge() const {
  switch (adPosition) {
    case AdPosition::Top:
    case AdPosition::TopLeft:
    case AdPosition::TopRight: return ScreenEdge::Top;
    case AdPosition::Center: return ScreenEdge::Centre;
    default: return ScreenEdge::Bottom;
  }
}

// The network's published test banner id; the medium rectangle uses it too.
const char* AdMobAdView::TestID() { return "ca-app-pub-3940256099942544/6300978111"; }

void AdMobAdView::InitializeAd() { InitializeWith(traits_.emptyLine, false); }

// A test unit requests the test id whatever its list holds. The list still sets the number of
// tries, because failures step through it as usual.
bool AdMobAdView::RequestsWith(std::string_view adUnitId) const {
  return isTestAd ? adUnitId == TestID() : AbstractAd::RequestsWith(adUnitId);
}

void AdMobAdView::CreateBannerView() {
  if (traits_.mrec) Log(Line("Creating {0} {1} view"));
  else Log("Creating banner view");
  if (_bannerView) DropView();
  if (Priority < 0 || Priority >= static_cast<int>(adIds.size())) Priority = 0;
  CurrAdId = adIds[Priority];
  MobileAds* sdk = sdk::admob::Current();
  if (!sdk) return;
  AdSize size = traits_.mrec ? AdSize::MediumRectangle() : AdSize::CurrentOrientationAnchoredAdaptive(AdSize::FullWidth);
  _bannerView = sdk->CreateBannerView(isTestAd ? TestID() : CurrAdId, size, adPosition);
}

void AdMobAdView::Subscribe() {
  // Once per view: a second subscription would handle every event twice.
  if (!_bannerView || viewEvents_.connected()) return;
  viewEvents_.Clear();
  viewEvents_.Hold(_bannerView->OnBannerAdLoaded.Connect(this, &AdMobAdView::OnBannerLoaded),
                   _bannerView->OnBannerAdLoadFailed.Connect(this, &AdMobAdView::OnBannerFailed),
                   _bannerView->OnAdPaid.Connect(this, &AdMobAdView::OnBannerPaid));
}

void AdMobAdView::Unsubscribe() { viewEvents_.Clear(); }

void AdMobAdView::LoadAd() {
  if (!CanStartLoad()) {
    // CanStartLoad checks initialised before connected, so a refusal with isInit set means there
    // is no connection.
    if (isInit) idle_ = true;  // skipped offline: the next show request loads
    return;
  }
  if (!sdk::admob::Current()) return;
  // An existing view is bound to the id it was created with, so that id is requested. Without a
  // view this picks the id CreateBannerView will pick, with the same fallback to the first.
  std::string id = _bannerView ? CurrAdId : adIds[Priority >= 0 && Priority < static_cast<int>(adIds.size()) ? Priority : 0];
  // Asked before a view is made, so that a request dropped because another is in flight leaves the
  // unit as it is.
  if (!BeginLoad(isTestAd ? TestID() : id)) return;
  if (!_bannerView) CreateBannerView();
  if (!_bannerView) return;
  Subscribe();
  idle_ = false;
  Log(Line("Loading {0} {1}."));
  // Taken before the request goes out, so the watch is tied to this request even if an answer
  // arrives inside the call.
  std::uint64_t serial = loadSerial();
  _bannerView->LoadAd(AdRequest{});
  WatchForAnswer(serial);
}


void AdMobAdView::OnNoAnswer() { FailLoad("no answer"); }

void AdMobAdView::OnBannerLoaded() {
  EndLoad("fill");
  NoteFill();
  Priority = 0;
  SetAdReady(true);
  Log(Line(" {0} {1} loaded an ad with response : ") + (_bannerView ? ToString(_bannerView->GetResponseInfo()) : ""));
  if (!ViewOverlap::Loaded(*this)) {
    if (_bannerView) _bannerView->Hide();  // asked to show, but another view took its edge meanwhile
    return;
  }
  if (!selfShowOnLoad) HideAd();
}

void AdMobAdView::OnBannerFailed(const AdError& error) {
  EndLoad("failed: " + error.ToString());
  FailLoad(error.ToString());
}

// Shared by the network's failure event and the answer timeout. With three ids, failures at
// positions 0 and 1 schedule a load of the next id; the one at position 2 raises Priority to 3,
// which resets it to 0 and leaves the unit idle.
void AdMobAdView::FailLoad(const std::string& errorText) {
  SetAdReady(false);
  ViewOverlap::Released(*this);
  Log(Line("{0} {1} failed to load an ad with error : ") + errorText);
  ++Priority;
  if (Priority >= static_cast<int>(adIds.size())) {
    Priority = 0;  // the view stays; nothing retries until the next show request
    idle_ = true;
    NoteListRanOut();
    return;
  }
  // The view must go before the retry: LoadAd would otherwise reuse it, and with it the id that
  // has just failed.
  DropView();
  ScheduleLoad(nextAdLoadDelay);
}

void AdMobAdView::OnBannerPaid(const AdValue& adValue) {
  ResponseInfo info = _bannerView ? _bannerView->GetResponseInfo() : ResponseInfo{};
  const AdapterResponseInfo* source = info.GetLoadedAdapterResponseInfo();
  const std::string sourceName = source ? source->adSourceName : "";
  // A zero of unknown precision means the value was not reported, so it is counted apart from real
  // revenue and not sent on.
  if (adValue.precision == AdValue::PrecisionType::Unknown && adValue.value == 0) {
    NotePaid(0, false, sourceName);
    Log(Line("{0} {1} paid event without a value; no revenue reported."));
    return;
  }
  // AdMob reports values in millionths of the currency unit: 2500 becomes 0.0025.
  NotePaid(static_cast<double>(adValue.value) / 1e6, true, sourceName);
  SolarEngineSetup::Instance().LogAdImpressionForAdmob(info, adValue, adType);
}

void AdMobAdView::ShowAd() {
  // The switch defaults to off, so without a remote value nothing is shown or loaded here.
  if (!RemoteConfig::Instance().GetRemoteConfigBool("Enable_Extra_Ads_Android", false)) return;
  if (!isInit) {
    Log(Line("{0} {1} Show Called But Returned."));
    return;
  }
  if (idle_ && !AdReady() && !LoadInFlight()) {
    // Nothing loads (the list ran out and the kept view has no ad, or a load was skipped offline):
    // start the list again with a new view.
    DropView();
    LoadAd();
  }
  // After a restart above, the view exists but its ad is still loading; the show request is
  // already placed with ViewOverlap, and OnBannerLoaded asks it again when the ad arrives.
  if (_bannerView) {
    if (traits_.mrec) Log(Line("Showing {0} {1} {2} ad."));
    NoteShow(CurrAdId);
    if (!ViewOverlap::RequestShow(*this)) {
      _bannerView->Hide();
      Log(Line("{0} {1} {2} ad waits hidden: another ad view is on screen at its edge."));
      return;
    }
    _bannerView->Show();
  } else {
    Log(Line("{0} {1} is not ready yet."));
  }
}

void AdMobAdView::ShowWaiting() {
  if (_bannerView) _bannerView->Show();
}

void AdMobAdView::HideAd() {
  // Withdrawn even when there is no view, so an earlier show request does not stay registered.
  ViewOverlap::Withdraw(*this);
  if (!_bannerView) return;
  if (traits_.mrec) Log(Line("Hiding {0} {1} {2} ad."));
  _bannerView->Hide();
}

void AdMobAdView::DestroyAd() {
  ViewOverlap::Withdraw(*this);
  DropView();
}

void AdMobAdView::DropView() {
  if (!_bannerView) return;
  // Handlers are disconnected before the view is destroyed, so no event of the old view can reach
  // the unit and be taken for one of its successor.
  Unsubscribe();
  if (traits_.mrec) Log(Line("Destroying {0} {1} {2} ad."));
  else Log("Destroying banner ad.");
  _bannerView->Destroy();
  _bannerView.reset();
  SetAdReady(false);
  ViewOverlap::Released(*this);
}

void AdMobAdView::OnDestroy() {
  ViewOverlap::Forget(*this);
  if (!_bannerView) return;
  Unsubscribe();
  _bannerView->Destroy();
  _bannerView.reset();
}

AdmobBanner::AdmobBanner() : AdMobAdView(Traits{AdType::Banner, "{0} {1} {2} ID's List Is Empty", false}) {}
void AdmobBanner::UpdateScript() {
  if (enableThisAd) Stamp(MediationNetwork::Admob, AdType::Banner, AdPriority::None);
}

AdMobMRec::AdMobMRec() : AdMobAdView(Traits{AdType::MREC, "{0} {1} {2} ID's List Is Empty Or Ad Is Disabled", true}) {}
void AdMobMRec::UpdateScript() {
  if (enableThisAd) Stamp(MediationNetwork::Admob, AdType::MREC, AdPriority::None);
}

void RegisterAdMobBannerAds() {
  auto& r = TypeRegistry::Get();
  r.Register<AdMobAdView>("AdMobAdView")
      .Inherits<AbstractAd>()
      .Field("isTestAd", &AdMobAdView::isTestAd)
      .Field("adPosition", &AdMobAdView::adPosition)
      .Field("selfShowOnLoad", &AdMobAdView::selfShowOnLoad)
      .Property("TestID", [](AdMobAdView&) { return std::string(AdMobAdView::TestID()); })
      .Property("_bannerView", [](AdMobAdView& u) { return u.HasView(); });
  r.Register<AdmobBanner>("AdmobBanner").Inherits<AdMobAdView>();
  r.Register<AdMobMRec>("AdMobMRec").Inherits<AdMobAdView>();
}

}  // namespace vh::VelmoraPlugin
