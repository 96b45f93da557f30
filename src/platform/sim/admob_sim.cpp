/*
 * Plays the AdMob SDK with scripted outcomes. Core holds the SDK-wide state; a load or show takes
 * its outcome from the hub when it is called, and the result reaches the app later through
 * Core::Deliver. A loaded full-screen ad shares an AdState with its pending callbacks, and a
 * Session carries one show through reward and close. Banners keep their own state and mirror it
 * into a hub view. Initialize has to be called before loads, which otherwise answer with an error.
 * Pending callbacks hold weak references, so they lapse once the SDK or the ad is gone.
 */
#include "platform/sim/admob_sim.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/content.h"
#include "platform/core/runtime.h"
#include "platform/device/device.h"
#include "platform/sim/ad_network_hub.h"

namespace vh::sim {

using namespace sdk::admob;
using Details = AdDetails;

namespace {

// Core::Code puts this before the error number, so a no-fill is logged as
// "com.google.android.gms.ads 3".
constexpr const char* kDomain = "com.google.android.gms.ads";

enum class Format { AppOpen, Interstitial, Rewarded };

const char* FormatName(Format f) {
  switch (f) {
    case Format::AppOpen: return "AppOpen";
    case Format::Interstitial: return "Interstitial";
    case Format::Rewarded: return "Rewarded";
  }
  return "";
}

const char* PositionName(AdPosition p) {
  switch (p) {
    case AdPosition::Top: return "Top";
    case AdPosition::Bottom: return "Bottom";
    case AdPosition::TopLeft: return "TopLeft";
    case AdPosition::TopRight: return "TopRight";
    case AdPosition::BottomLeft: return "BottomLeft";
    case AdPosition::BottomRight: return "BottomRight";
    case AdPosition::Center: return "Center";
  }
  return "";
}

// Details are text, so absent ones fall back to 0 micros, USD and precise; an unrecognised
// precision also counts as precise. The amount comes from micros= and is rounded: "2500.6" gives
// 2501. revenue= is not read here.
AdValue ValueOf(const Details& d) {
  AdValue v;
  v.value = static_cast<std::int64_t>(std::llround(NumberDetailOf(d, "micros", 0)));
  v.currencyCode = DetailOf(d, "currency", "USD");
  std::string p = DetailOf(d, "precision", "precise");
  v.precision = p == "unknown"     ? AdValue::PrecisionType::Unknown
                : p == "estimated" ? AdValue::PrecisionType::Estimated
                : p == "publisher" ? AdValue::PrecisionType::PublisherProvided
                                   : AdValue::PrecisionType::Precise;
  return v;
}

// adapter=none leaves the loaded adapter's entry unset. Otherwise network=Unity gives the instance
// name "Unity (default)", and a latency of 0.5 s becomes 500 ms.
ResponseInfo ResponseOf(const Details& d, std::uint64_t serial, double latency) {
  ResponseInfo r;
  r.responseId = fmt::format("sim-admob-response-{}", serial);
  std::string adapter = DetailOf(d, "adapter", "com.google.ads.mediation.admob.AdMobAdapter");
  if (adapter != "none") {
    AdapterResponseInfo a;
    a.adapterClassName = adapter;
    a.adSourceName = DetailOf(d, "network", "AdMob Network");
    a.adSourceId = DetailOf(d, "sourceid", "sim-ad-source");
    a.adSourceInstanceName = a.adSourceName + " (default)";
    a.adSourceInstanceId = a.adSourceId + "-0";
    a.latencyMillis = static_cast<std::int64_t>(latency * 1000.0);
    r.loadedAdapterResponseInfo = a;
  }
  return r;
}

// State of a loaded full-screen ad, shared by the ad object and the callbacks in flight.
struct AdState {
  Format format = Format::Interstitial;
  std::string adUnitId;
  double expiresAt = 0.0;  // s of game time
  // Set when a show takes its outcome, even one that then fails to display, so an ad gets a single
  // try.
  bool shown = false;
  // Silences the ad's later open, close and failure events, but not a reward already due.
  bool destroyed = false;
  std::uint64_t heldToken = 0;  // the request log's record of the held ad
  ResponseInfo response;
  Details details;
};

}  // namespace

// Shared ownership is what makes weak_from_this work: AdMobSim holds the lasting reference, while
// ads, views and queued callbacks hold weak ones.
struct AdMobSim::Core : std::enable_shared_from_this<AdMobSim::Core> {
  Core(Runtime& r, AdNetworkHub& h) : rt(r), hub(h) {}

  Runtime& rt;
  AdNetworkHub& hub;
  Event<AppState> appState;
  // Changes no delivery; it just decides whether Deliver warns.
  bool mainThread = false;
  bool warnedOffMainThread = false;
  // Together the three flags give the start-up state: called but not done still accepts loads,
  // done without ok refuses them.
  bool initCalled = false;
  bool initDone = false;
  bool initOk = false;
  // Numbers the responses of fills, shared by full-screen ads and banners so that response ids do
  // not repeat within one core.
  std::uint64_t serial = 0;

  // One show in progress. It holds the ad weakly but the state and reward callback strongly, so an
  // ad object released during the show cannot take the reward with it.
  struct Session {
    std::weak_ptr<FullScreenAd> ad;
    std::shared_ptr<AdState> st;
    std::function<void(const Reward&)> onReward;
    Reward reward;
    std::uint64_t token = 0;
    // earned and closed make reward and close happen at most once, whether the timer or the hub
    // asks first.
    bool earned = false;
    bool closed = false;
  };

  [[nodiscard]] const AdNetworkSimConfig& net() const { return hub.config().admob; }

  // SDK callbacks pass through here, including those with no delay. The lock on w lasts while fn
  // runs, which is why callbacks may capture a raw Core pointer, as Load, Earn and Initialize do.
  void Deliver(double delay, std::function<void()> fn, std::string what) {
    hub.Post(
        delay,
        [w = weak_from_this(), fn = std::move(fn)] {
          auto c = w.lock();
          if (!c) return;
          // Warns once per core and still delivers the event.
          if (!c->mainThread && !c->warnedOffMainThread) {
            c->warnedOffMainThread = true;
            Debug::LogWarning(
                "AdMob (simulated): ad events are raised on the SDK's own thread; call "
                "SetRaiseAdEventsOnMainThread(true) before initialising.");
          }
          fn();
        },
        std::move(what));
  }

  [[nodiscard]] bool HasAppId() const {
    const Content* content = rt.content();
    if (!content) return false;
    const auto& s = content->settings();
    // Each level is tested before it is read: operator[] with a missing key is undefined on a
    // const json, and get<std::string> throws on another type.
    return s.is_object() && s.contains("admob") && s["admob"].is_object() && s["admob"].contains("appId") &&
           s["admob"]["appId"].is_string() && !s["admob"]["appId"].get<std::string>().empty();
  }

  // True from the call to Initialize until it ends in failure, so loads sent during start-up are
  // accepted.
  [[nodiscard]] bool Serving() const { return initCalled && !(initDone && !initOk); }

  [[nodiscard]] double Expiry(Format f) const {
    switch (f) {
      case Format::AppOpen: return net().expiryAppOpen;
      case Format::Interstitial: return net().expiryInterstitial;
      case Format::Rewarded: return net().expiryRewarded;
    }
    return net().expiryInterstitial;
  }

  // The error as the request log shows it: "domain code".
  static std::string Code(const AdError& e) { return e.domain + " " + std::to_string(e.code); }

  // Outcomes other than NoFill map to code 2. A message= detail replaces the default text.
  static AdError LoadError(const AdOutcome& o) {
    if (o.kind == AdOutcomeKind::NoFill) return AdError{3, kDomain, o.Detail("message", "No fill.")};
    return AdError{2, kDomain, o.Detail("message", "Network error.")};
  }

  // Ad is the SDK interface the caller sees, SimAd the class that implements it. The outcome is
  // drawn at the call, so queued outcomes go to loads in calling order even when a later load has
  // the shorter latency.
  template <class Ad, class SimAd>
  void Load(Format format, const std::string& adUnitId, LoadCallback<Ad> done) {
    hub.NoteLoadRequest(adUnitId, "Admob", FormatName(format));
    // A load refused for lack of start-up takes nothing from the queue, so the scripted outcome
    // waits for the next one.
    AdOutcome o = Serving() ? hub.outcomes().NextLoad(adUnitId) : AdOutcome{AdOutcomeKind::Error, -1, {}};
    if (o.kind == AdOutcomeKind::NoAnswer) return;  // the request is never answered
    // fill@2 answers after 2 s; a plain fill has seconds -1 and uses the configured latency.
    double latency = o.seconds >= 0 ? o.seconds : hub.config().load.seconds;
    Deliver(
        latency,
        [this, format, adUnitId, done, o, latency] {
          // Decided when the answer comes: an initialisation that failed meanwhile serves nothing.
          if (!Serving()) {
            hub.NoteLoadAnswer(adUnitId, "error (SDK not initialised)");
            AdError e{0, kDomain, "Internal error: the Mobile Ads SDK is not initialized."};
            hub.requestLog().Answer(adUnitId, "load", "error", Code(e), e.message, hub.now());
            done(nullptr, &e);
            return;
          }
          if (o.kind != AdOutcomeKind::Fill) {
            AdError e = LoadError(o);
            hub.NoteLoadAnswer(adUnitId, o, Code(e), e.message);
            done(nullptr, &e);
            return;
          }
          auto ad = std::make_shared<SimAd>();
          auto st = std::make_shared<AdState>();
          st->format = format;
          st->adUnitId = adUnitId;
          // The lifetime runs from the answer, not the request: an answer at 10 with an expiry of
          // 60 gives 70.
          st->expiresAt = hub.now() + Expiry(format);
          // Merged so that the load's own details win over the network's configured impression.
          st->details = MergeDetails(net().impression, o.details);
          st->response = ResponseOf(st->details, ++serial, latency);
          ad->core = weak_from_this();
          ad->st = st;
          hub.NoteLoadAnswer(adUnitId, o, "", "", DetailOf(st->details, "network", "AdMob Network"));
          // The token has to be stored before done runs, because done may destroy the ad at once
          // and Destroy releases it by this token.
          st->heldToken = hub.NoteHeld(adUnitId, st->expiresAt);
          // The ad survives this call just if the callback keeps its pointer.
          done(ad, nullptr);
        },
        "AdMob load");
  }

  // Records the failure at once and raises the event later, if the ad still exists and has not
  // been destroyed by then.
  void Fail(const std::weak_ptr<FullScreenAd>& weak, const std::shared_ptr<AdState>& st, AdError e) {
    hub.NoteShow(st->adUnitId, "failed to open: " + e.message);
    hub.NoteShowAnswer(st->adUnitId, false, Code(e), e.message);
    Deliver(
        0,
        [weak, st, e] {
          if (auto a = weak.lock(); a && !st->destroyed) a->OnAdFullScreenContentFailed.Invoke(e);
        },
        "AdMob show failure");
  }

  // Checks the ad, draws the outcome, takes the screen, then posts the opening events and the end
  // of the show. The refusals come before the draw, so they use up no scripted outcome.
  void Show(const std::shared_ptr<FullScreenAd>& ad, const std::shared_ptr<AdState>& st,
            std::function<void(const Reward&)> onReward) {
    std::weak_ptr<FullScreenAd> weak = ad;
    if (st->destroyed) return;  // a destroyed ad is gone for the SDK
    hub.NoteShowAttempt(st->adUnitId, "Admob", FormatName(st->format));
    if (st->shown) return Fail(weak, st, AdError{1, kDomain, "The ad has already been shown."});
    // Showing exactly at expiresAt is refused, in line with CanShowAd's strict comparison.
    if (hub.now() >= st->expiresAt) return Fail(weak, st, AdError{1, kDomain, "The ad has expired."});
    // shown is still false here, so an ad refused because the screen is taken can be shown later.
    if (hub.OnScreen()) return Fail(weak, st, AdError{1, kDomain, "Another full screen ad is already showing."});
    AdOutcome o = hub.outcomes().NextShow(st->adUnitId);
    st->shown = true;
    if (o.kind == AdOutcomeKind::DisplayFail)
      return Fail(weak, st, AdError{0, kDomain, o.Detail("message", "The ad failed to show.")});
    hub.NoteShow(st->adUnitId, o.ToString());
    hub.NoteShowAnswer(st->adUnitId, true, "", "");
    // A show's details override those of the load, so a queued show can change the value paid or
    // the reward.
    Details d = MergeDetails(st->details, o.details);
    const AdSimConfig& cfg = hub.config();
    // watch@8 lasts 8 s. Without a time, CloseEarly and the other outcomes each have their own
    // configured duration.
    double seconds = o.seconds >= 0 ? o.seconds : o.kind == AdOutcomeKind::CloseEarly ? cfg.closeEarlySeconds : cfg.show.seconds;
    bool earns = st->format == Format::Rewarded && o.kind == AdOutcomeKind::Watch;

    auto session = std::make_shared<Session>();
    session->ad = weak;
    session->st = st;
    session->onReward = std::move(onReward);
    session->reward = Reward{DetailOf(d, "rewardtype", "coins"), NumberDetailOf(d, "amount", 1)};
    // The hub keeps these closures, so they hold the core weakly and do not extend its life.
    std::weak_ptr<Core> self = weak_from_this();
    AdNetworkHub::FullScreenShow show;
    show.network = "Admob";
    show.format = FormatName(st->format);
    show.adUnitId = st->adUnitId;
    show.seconds = seconds;
    show.rewarded = st->format == Format::Rewarded;
    // Lets the hub end the show ahead of the timer, which then finds closed set and does nothing.
    show.close = [self, session] {
      if (auto c = self.lock()) c->Close(*session);
    };
    show.earnReward = [self, session] {
      if (auto c = self.lock()) c->Earn(session, false);
    };
    // The token arrives after the closures were built; they see it because they share the session.
    session->token = hub.BeginFullScreen(std::move(show), net().fullScreenPausesApp);

    AdValue value = ValueOf(d);
    // One delivery raises all three events, which fixes their order as opened, impression, paid.
    Deliver(
        0,
        [weak, st, value] {
          auto a = weak.lock();
          if (!a || st->destroyed) return;
          a->OnAdFullScreenContentOpened.Invoke();
          a->OnAdImpressionRecorded.Invoke();
          a->OnAdPaid.Invoke(value);
        },
        "AdMob impression");
    Deliver(
        seconds,
        [self, session, earns] {
          auto c = self.lock();
          if (!c || session->closed) return;
          if (!earns) return c->Close(*session);
          // Either order can be configured. Close sets closed, so a reward that follows it must
          // pass afterClose as true or Earn would drop it.
          if (c->hub.config().rewardFirst) {
            c->Earn(session, false);
            c->Close(*session);
          } else {
            c->Close(*session);
            c->Earn(session, true);
          }
        },
        "AdMob show end");
  }

  // The reward belongs to the show, so it reaches the show's callback even when the ad object has
  // been destroyed in between (a close handler that reloads at once does that).
  void Earn(const std::shared_ptr<Session>& s, bool afterClose) {
    if (s->earned || (s->closed && !afterClose) || s->st->format != Format::Rewarded) return;
    // Marked before posting, so a second call in the meantime posts no second reward.
    s->earned = true;
    hub.MarkRewardEarned(s->token);
    Deliver(
        0,
        [this, s] {
          hub.NoteRewardDelivered();
          // App-open and interstitial shows pass an empty callback, and calling an empty
          // std::function would throw.
          if (s->onReward) s->onReward(s->reward);
        },
        "AdMob reward");
  }

  void Close(Session& s) {
    if (s.closed) return;
    s.closed = true;
    // The hub is told before the closed event is posted, so a handler that shows the next ad runs
    // after this show has ended.
    hub.EndFullScreen(s.token);
    Deliver(
        0,
        [weak = s.ad, st = s.st] {
          if (auto a = weak.lock(); a && !st->destroyed) a->OnAdFullScreenContentClosed.Invoke();
        },
        "AdMob close");
  }
};

namespace {

// Adds the shared behaviour to each SDK ad interface. Load must set core and st before handing the
// ad out, since the methods use st unchecked.
template <class Base>
class SimFullScreenAd : public Base, public std::enable_shared_from_this<SimFullScreenAd<Base>> {
 public:
  std::weak_ptr<AdMobSim::Core> core;
  std::shared_ptr<AdState> st;

  // Looks at this ad alone: true does not rule out a refusal because another ad is on screen. Once
  // the SDK is gone it returns false.
  [[nodiscard]] bool CanShowAd() const override {
    auto c = core.lock();
    return c && !st->destroyed && !st->shown && c->hub.now() < st->expiresAt;
  }
  void Destroy() override {
    if (st->destroyed) return;
    st->destroyed = true;
    // A destroyed ad is no longer held (a late answer the caller gave up on, say).
    if (auto c = core.lock()) c->hub.NoteReleased(st->adUnitId, st->heldToken);
  }
  [[nodiscard]] ResponseInfo GetResponseInfo() const override { return st->response; }

 protected:
  // Needs the ad to be owned by a shared_ptr, as make_shared in Load ensures. With the SDK gone,
  // nothing is shown and no event follows.
  void DoShow(std::function<void(const Reward&)> onReward) {
    if (auto c = core.lock()) c->Show(this->shared_from_this(), st, std::move(onReward));
  }
};

class SimAppOpenAd final : public SimFullScreenAd<AppOpenAd> {
 public:
  void Show() override { DoShow({}); }
};

class SimInterstitialAd final : public SimFullScreenAd<InterstitialAd> {
 public:
  void Show() override { DoShow({}); }
};

class SimRewardedAd final : public SimFullScreenAd<RewardedAd> {
 public:
  void Show(std::function<void(const Reward&)> onUserEarnedReward) override { DoShow(std::move(onUserEarnedReward)); }
};

// Unlike a full-screen ad, a banner can be loaded again and again; its flags describe the latest
// load that was answered.
class SimBannerView final : public BannerView, public std::enable_shared_from_this<SimBannerView> {
 public:
  std::weak_ptr<AdMobSim::Core> core;
  std::string adUnitId;
  std::uint64_t viewKey = 0;
  bool loaded = false;
  bool hidden = false;
  bool destroyed = false;
  bool impressionDone = false;
  // Number of the newest load, compared in Answer to drop results of earlier ones.
  std::uint64_t loadSerial = 0;
  ResponseInfo response;
  Details details;

  void LoadAd(const AdRequest&) override {
    auto c = core.lock();
    if (destroyed || !c) return;
    if (auto* view = c->hub.View(viewKey)) c->hub.NoteLoadRequest(adUnitId, "Admob", view->format);
    else c->hub.NoteLoadRequest(adUnitId);
    // Raised before the outcome is known, so even a load that never gets an answer supersedes the
    // one before it.
    std::uint64_t mySerial = ++loadSerial;
    std::weak_ptr<SimBannerView> self = weak_from_this();
    AdOutcome o = c->Serving() ? c->hub.outcomes().NextLoad(adUnitId) : AdOutcome{AdOutcomeKind::Error, -1, {}};
    if (o.kind == AdOutcomeKind::NoAnswer) return;
    double latency = o.seconds >= 0 ? o.seconds : c->hub.config().load.seconds;
    c->Deliver(
        latency,
        [self, mySerial, o, latency] {
          if (auto v = self.lock()) v->Answer(mySerial, o, latency);
        },
        "AdMob banner load");
  }

  // The hub is told of the answer first, then stale ones stop. With loads 1 and 2 in flight,
  // answer 1 is noted but changes nothing in the view, as 1 is not 2.
  void Answer(std::uint64_t serialOfLoad, const AdOutcome& given, double latency) {
    auto c = core.lock();
    if (!c) return;
    AdOutcome o = c->Serving() ? given
                               : AdOutcome{AdOutcomeKind::Error, -1,
                                           {{"message", "Internal error: the Mobile Ads SDK is not initialized."}}};
    if (o.kind == AdOutcomeKind::Fill) {
      c->hub.NoteLoadAnswer(adUnitId, o, "", "", DetailOf(MergeDetails(c->net().impression, o.details), "network", "AdMob Network"));
    } else {
      AdError e = c->LoadError(o);
      c->hub.NoteLoadAnswer(adUnitId, o, c->Code(e), e.message);
    }
    if (destroyed || serialOfLoad != loadSerial) return;  // destroyed, or a later load supersedes it
    if (o.kind == AdOutcomeKind::Fill) {
      loaded = true;
      impressionDone = false;
      details = MergeDetails(c->net().impression, o.details);
      response = ResponseOf(details, ++c->serial, latency);
      // The hub view is updated before the event, so a handler finds it current.
      Sync();
      OnBannerAdLoaded.Invoke();
      // Queued after the loaded event, so a handler that hides the banner can still prevent the
      // impression.
      QueueImpression();
    } else {
      // A failed reload also takes down the ad shown before it, while GetResponseInfo keeps
      // returning the last fill's response.
      loaded = false;
      Sync();
      OnBannerAdLoadFailed.Invoke(AdMobSim::Core::LoadError(o));
    }
  }

  // May come before any load: it then just clears hidden, and the impression waits for the fill.
  void Show() override {
    if (destroyed) return;
    hidden = false;
    Sync();
    QueueImpression();
  }
  // The ad stays loaded, so a later Show brings it back without counting a second impression.
  void Hide() override {
    if (destroyed) return;
    hidden = true;
    Sync();
  }
  void Destroy() override {
    if (destroyed) return;
    destroyed = true;
    if (auto c = core.lock()) c->hub.RemoveView(viewKey);
  }
  [[nodiscard]] ResponseInfo GetResponseInfo() const override { return response; }

 private:
  void Sync() {
    auto c = core.lock();
    if (!c) return;
    if (auto* v = c->hub.View(viewKey)) {
      v->loaded = loaded;
      v->visible = loaded && !hidden;
    }
  }
  // A loaded view that is visible at the next delivery counts one impression per load.
  void QueueImpression() {
    auto c = core.lock();
    if (!c) return;
    c->Deliver(
        0,
        [self = weak_from_this()] {
          auto v = self.lock();
          // Tested at delivery, not when queued: Show followed at once by Hide counts nothing, and
          // two queued checks count one impression.
          if (!v || v->destroyed || !v->loaded || v->hidden || v->impressionDone) return;
          v->impressionDone = true;
          v->OnAdImpressionRecorded.Invoke();
          v->OnAdPaid.Invoke(ValueOf(v->details));
        },
        "AdMob banner impression");
  }
};

// user is the Core pointer registered by the constructor, so the cast must match what is passed
// there.
void OnDevicePause(void* user, bool paused) {
  auto* core = static_cast<AdMobSim::Core*>(user);
  core->Deliver(
      0,
      [w = core->weak_from_this(), paused] {
        if (auto c = w.lock()) c->appState.Invoke(paused ? AppState::Background : AppState::Foreground);
      },
      "AdMob app state");
}

}  // namespace

AdMobSim::AdMobSim(Runtime& rt, AdNetworkHub& hub) : core_(std::make_shared<Core>(rt, hub)) {
  // The device is added before the SDKs and destroyed before them, so the listener never outlives us
  // while pauses can still happen.
  Device::Current().AddPauseListener(core_.get(), &OnDevicePause);
}

AdMobSim::~AdMobSim() = default;

void AdMobSim::SetRaiseAdEventsOnMainThread(bool on) { core_->mainThread = on; }

// Success is settled at the call, from the app id and the configuration, and reported after
// initSeconds. onComplete is invoked untested, so it must not be empty.
void AdMobSim::Initialize(std::function<void(const InitializationStatus*)> onComplete) {
  core_->initCalled = true;
  bool ok = core_->HasAppId() && core_->net().initSucceeds;
  core_->hub.requestLog().InitStarted("Admob", core_->hub.now());
  core_->Deliver(
      core_->net().initSeconds,
      [c = core_.get(), onComplete = std::move(onComplete), ok] {
        c->initDone = true;
        c->initOk = ok;
        c->hub.requestLog().InitEnded("Admob", ok, c->hub.AdapterReport(c->net(), "Ready", "Timeout", ok), c->net().sdkVersion,
                                      c->hub.now());
        if (!ok) {
          // A null status is how failure is reported.
          onComplete(nullptr);
          return;
        }
        InitializationStatus status;
        // An adapter that is not ready appears as NotReady without failing the initialisation.
        for (const auto& [name, ready] : c->net().adapters)
          status.adapterStatusMap[name] =
              AdapterStatus{ready ? AdapterState::Ready : AdapterState::NotReady, ready ? "Ready" : "Timeout", 12};
        // With no adapters configured, one entry is added so that the map is not empty.
        if (status.adapterStatusMap.empty())
          status.adapterStatusMap["com.google.android.gms.ads.MobileAds"] = AdapterStatus{AdapterState::Ready, "Ready", 0};
        onComplete(&status);
      },
      "AdMob initialisation");
}

Event<AppState>& AdMobSim::AppStateChanged() { return core_->appState; }

// The request's contents play no part in this or the other two loads; the ad unit id alone picks
// the outcome.
void AdMobSim::LoadAppOpenAd(const std::string& adUnitId, const AdRequest&, LoadCallback<AppOpenAd> done) {
  core_->Load<AppOpenAd, SimAppOpenAd>(Format::AppOpen, adUnitId, std::move(done));
}

void AdMobSim::LoadInterstitialAd(const std::string& adUnitId, const AdRequest&, LoadCallback<InterstitialAd> done) {
  core_->Load<InterstitialAd, SimInterstitialAd>(Format::Interstitial, adUnitId, std::move(done));
}

void AdMobSim::LoadRewardedAd(const std::string& adUnitId, const AdRequest&, LoadCallback<RewardedAd> done) {
  core_->Load<RewardedAd, SimRewardedAd>(Format::Rewarded, adUnitId, std::move(done));
}

std::shared_ptr<BannerView> AdMobSim::CreateBannerView(const std::string& adUnitId, AdSize size, AdPosition position) {
  auto view = std::make_shared<SimBannerView>();
  view->core = core_;
  view->adUnitId = adUnitId;
  // Exactly 300x250 is an MREC; another size, such as 320x50, is a Banner.
  bool mrec = size.width == 300 && size.height == 250;
  // The view is registered as neither loaded nor visible, and stays so until a load fills.
  view->viewKey = core_->hub.AddView(AdNetworkHub::AdView{"Admob", mrec ? "MREC" : "Banner", adUnitId,
                                                          PositionName(position), false, false});
  return view;
}

// Stricter than Serving: false while start-up is still running.
bool AdMobSim::initialized() const { return core_->initDone && core_->initOk; }
bool AdMobSim::raisesEventsOnMainThread() const { return core_->mainThread; }

}  // namespace vh::sim
