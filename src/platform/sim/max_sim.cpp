/*
 * Simulates the MAX SDK: MaxSim forwards each call with its format to Core, which keeps one state
 * for each format and ad unit id. A load takes its outcome from the hub's script and posts the
 * answer, which updates the state and then raises the event. Show uses up a ready ad and opens a
 * Session, which Earn and Close complete, either when the show time has passed or when the hub
 * asks for it. Ad views are loaded by CreateView and pay an impression once loaded and visible.
 * Loads fail until InitializeSdk has completed with success.
 */
#include "platform/sim/max_sim.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "platform/core/content.h"
#include "platform/core/runtime.h"
#include "platform/sim/ad_network_hub.h"

namespace vh::sim {

using namespace sdk::max;
using Details = AdDetails;

namespace {

enum class Kind { AppOpen, Interstitial, Rewarded, Banner, MRec };

// Also forms the map keys in Core::Key, so two formats must not share a name.
const char* KindName(Kind k) {
  switch (k) {
    case Kind::AppOpen: return "AppOpen";
    case Kind::Interstitial: return "Interstitial";
    case Kind::Rewarded: return "Rewarded";
    case Kind::Banner: return "Banner";
    case Kind::MRec: return "MREC";
  }
  return "";
}

// The adFormat reported in AdInfo, unless the ad's details carry a "format" entry.
const char* FormatCode(Kind k) {
  switch (k) {
    case Kind::AppOpen: return "APPOPEN";
    case Kind::Interstitial: return "INTER";
    case Kind::Rewarded: return "REWARDED";
    case Kind::Banner: return "BANNER";
    case Kind::MRec: return "MREC";
  }
  return "";
}

// The order must match the enumerators of both BannerPosition and AdViewPosition, which
// CreateBanner and CreateMRec cast to int: 7 gives "BottomCenter". Outside 0 to 8 the name is
// empty.
const char* PositionName(int p) {
  static const char* names[] = {"TopLeft",    "TopCenter",  "TopRight",     "CenterLeft", "Centered",
                                "CenterRight", "BottomLeft", "BottomCenter", "BottomRight"};
  return p >= 0 && p < 9 ? names[p] : "";
}

// A scripted "message" replaces the text only; the code stays 204 for no fill and -1 for other
// failures.
ErrorInfo LoadError(const AdOutcome& o) {
  if (o.kind == AdOutcomeKind::NoFill) return ErrorInfo{204, o.Detail("message", "No Fill"), ""};
  return ErrorInfo{-1, o.Detail("message", "Unspecified Error"), ""};
}

// How long a load request may go unanswered before a new load of the same id replaces it.
constexpr double kJoinedLoadTimeout = 60.0;  // s

// State of one full-screen ad unit. The next ad can load while the current one is on screen, so
// ready and showing may both be set, and IsReady has to test both.
struct FullState {
  Kind kind = Kind::Interstitial;
  std::string adUnitId;
  bool loading = false;
  bool callerWaiting = false;  // a caller's load waits for this answer (not only MAX's own reload)
  bool ready = false;
  bool showing = false;
  double expiresAt = 0.0;  // s of game time
  double loadStartedAt = 0.0;  // s of game time
  // Number of the newest load; answers, expiry timers and retries that carry an older number do
  // nothing.
  std::uint64_t loadSerial = 0;
  Details details;
  AdInfo info;
};

// State of one banner or MREC. loaded and visible are independent, so a show request made before
// the fill is remembered and takes effect when the ad arrives.
struct ViewState {
  Kind kind = Kind::Banner;
  std::string adUnitId;
  bool loading = false;
  bool loaded = false;
  bool visible = false;
  bool destroyed = false;
  bool impressionDone = false;
  double loadStartedAt = 0.0;  // s of real time
  std::uint64_t loadSerial = 0;
  // 0 until CreateView has registered the view with the hub.
  std::uint64_t viewKey = 0;
  AdInfo info;
};

}  // namespace

// Held by shared_ptr so that queued work can refer to it weakly: whatever the hub still has queued
// when MaxSim is destroyed finds the pointer expired and does nothing.
struct MaxSim::Core : std::enable_shared_from_this<MaxSim::Core> {
  Core(Runtime& r, AdNetworkHub& h) : rt(r), hub(h) {}

  Runtime& rt;
  AdNetworkHub& hub;
  Event<const SdkConfiguration&> initEvent;
  FullScreenEvents interstitial;
  FullScreenEvents appOpen;
  RewardedEvents rewarded;
  AdViewEvents banner;
  AdViewEvents mrec;
  std::vector<std::string> testIds;
  bool initCalled = false;
  bool initDone = false;
  bool initOk = false;
  std::uint64_t serial = 0;
  std::map<std::string, FullState> ads;    // by format and id
  std::map<std::string, ViewState> views;  // by format and id

  // One showing of one ad. It has its own copies of info and reward because a new load may refill
  // the FullState meanwhile; earned and closed make sure that each end event goes out at most
  // once.
  struct Session {
    std::string key;
    std::uint64_t token = 0;
    bool earned = false;
    bool closed = false;
    AdInfo info;
    Reward reward;
  };

  [[nodiscard]] const AdNetworkSimConfig& net() const { return hub.config().max; }
  // The format is part of the key, so the same id used as Interstitial and as Rewarded has two
  // separate states.
  static std::string Key(Kind k, const std::string& id) { return std::string(KindName(k)) + ":" + id; }

  // The callbacks passed in capture a bare `this`, so they must go through here and not straight
  // to hub.Post. It relies on weak_from_this and so cannot be used in Core's constructor.
  void Post(double delay, std::function<void()> fn, std::string what) {
    hub.Post(
        delay,
        [w = weak_from_this(), fn = std::move(fn)] {
          if (w.lock()) fn();
        },
        std::move(what));
  }

  FullScreenEvents& EventsOf(Kind k) {
    if (k == Kind::AppOpen) return appOpen;
    if (k == Kind::Rewarded) return rewarded;
    return interstitial;
  }
  AdViewEvents& ViewEventsOf(Kind k) { return k == Kind::MRec ? mrec : banner; }

  // Every level is checked before it is indexed, since operator[] on a const JSON object requires
  // the key to exist.
  [[nodiscard]] bool HasSdkKey() const {
    const Content* content = rt.content();
    if (!content) return false;
    const auto& s = content->settings();
    return s.is_object() && s.contains("applovin") && s["applovin"].is_object() && s["applovin"].contains("sdkKey") &&
           s["applovin"]["sdkKey"].is_string() && !s["applovin"]["sdkKey"].get<std::string>().empty();
  }
  // Both flags are needed: initDone is also set by an initialisation that failed.
  [[nodiscard]] bool Serving() const { return initDone && initOk; }

  [[nodiscard]] double Expiry(Kind k) const {
    if (k == Kind::AppOpen) return net().expiryAppOpen;
    if (k == Kind::Rewarded) return net().expiryRewarded;
    return net().expiryInterstitial;
  }

  AdInfo MakeInfo(Kind k, const std::string& id, const Details& d) {
    AdInfo info;
    info.adUnitIdentifier = id;
    info.adFormat = DetailOf(d, "format", FormatCode(k));
    info.networkName = DetailOf(d, "network", "AppLovin");
    info.networkPlacement = DetailOf(d, "placement", "");
    // Every call draws a new number, so rebuilding the info of an ad also changes its creative
    // identifier.
    info.creativeIdentifier = fmt::format("sim-creative-{}", ++serial);
    // A missing revenue becomes -1 with precision "undefined"; a revenue of 0.0015 without a
    // precision is reported as "exact".
    info.revenue = NumberDetailOf(d, "revenue", -1.0);
    info.revenuePrecision = DetailOf(d, "precision", info.revenue < 0 ? "undefined" : "exact");
    return info;
  }

  // A load before a successful initialisation fails after the usual latency.
  void AnswerUninitialised(const std::string& id, std::function<void(const ErrorInfo&)> raise, const char* what) {
    Post(
        hub.config().load.seconds,
        [this, id, raise = std::move(raise)] {
          hub.NoteLoadAnswer(id, "error (SDK not initialised)");
          hub.requestLog().Answer(id, "load", "error", "-1", "SDK not initialized", hub.now());
          raise(ErrorInfo{-1, "SDK not initialized", ""});
        },
        what);
  }

  // ---- full-screen formats ----------------------------------------------------------------------

  void Load(Kind kind, const std::string& id) {
    hub.NoteLoadRequest(id, "AppLovinMax", KindName(kind));
    // Decided at the request: an initialisation that completes during the latency does not rescue
    // the load. No scripted outcome is used up.
    if (!Serving()) {
      AnswerUninitialised(id, [this, kind, id](const ErrorInfo& e) { EventsOf(kind).OnAdLoadFailedEvent.Invoke(id, e); },
                          "MAX load");
      return;
    }
    std::string key = Key(kind, id);
    FullState& s = ads[key];
    s.kind = kind;
    s.adUnitId = id;
    // Set before the join test below, so a caller who joins a reload started by MAX itself turns
    // its answer into a caller's answer.
    s.callerWaiting = true;
    // A load of the id already under way is joined, unless it has gone unanswered for as long as a
    // caller waits (kJoinedLoadTimeout): that request is given up and a new one sent, whose answer
    // is the only one delivered.
    if (s.loading && hub.now() - s.loadStartedAt < kJoinedLoadTimeout) return;
    // An ad still held is announced again without a new request and without taking an outcome from
    // the script.
    if (s.ready && !s.showing && hub.now() < s.expiresAt) {
      Post(
          0,
          [this, key] {
            FullState& st = ads[key];
            // The ad may have been shown or have expired since the post. Clearing callerWaiting
            // also merges several quick loads into one event.
            if (!st.ready || !st.callerWaiting) return;
            st.callerWaiting = false;
            hub.NoteLoadAnswer(st.adUnitId, "fill (already loaded)");
            hub.requestLog().Answer(st.adUnitId, "load", "fill", "", "", hub.now());
            AdInfo info = st.info;
            EventsOf(st.kind).OnAdLoadedEvent.Invoke(st.adUnitId, info);
          },
          "MAX load");
      return;
    }
    StartLoad(key);
  }

  // Common start of a caller's load, an expiry reload and a retry; each takes one outcome from the
  // script.
  void StartLoad(const std::string& key) {
    FullState& s = ads[key];
    s.loading = true;
    s.ready = false;
    s.loadStartedAt = hub.now();
    std::uint64_t mySerial = ++s.loadSerial;
    AdOutcome o = hub.outcomes().NextLoad(s.adUnitId);
    // loading stays set, and only Load's timeout ends the wait: unanswered since 10 s, a load at
    // 40 s joins it (30 < 60), while one at 75 s starts a new request.
    if (o.kind == AdOutcomeKind::NoAnswer) return;  // never answered
    // A negative time means the script gave none, so the configured latency applies.
    double latency = o.seconds >= 0 ? o.seconds : hub.config().load.seconds;
    Post(
        latency,
        [this, key, mySerial, o] {
          FullState& st = ads[key];
          // Drops the late answer of a request that has been replaced: after a second StartLoad
          // loadSerial is 2, and an answer carrying 1 ends here.
          if (st.loadSerial != mySerial || !st.loading) return;
          st.loading = false;
          // Read before it is cleared, because it decides how the answer is noted and whether a
          // failure is retried here.
          bool caller = st.callerWaiting;
          st.callerWaiting = false;
          ErrorInfo error = o.kind == AdOutcomeKind::Fill ? ErrorInfo{} : LoadError(o);
          std::string code = o.kind == AdOutcomeKind::Fill ? "" : std::to_string(error.code);
          std::string filledBy = o.kind == AdOutcomeKind::Fill ? DetailOf(MergeDetails(net().impression, o.details), "network", "AppLovin") : "";
          if (caller) hub.NoteLoadAnswer(st.adUnitId, o, code, error.message, filledBy);
          else hub.NoteNetworkReloadAnswer(st.adUnitId, o, code, error.message, filledBy);
          if (o.kind == AdOutcomeKind::Fill) {
            // The state is complete before the event is raised, so a handler may show the ad
            // straight away.
            st.ready = true;
            st.expiresAt = hub.now() + Expiry(st.kind);
            hub.NoteHeld(st.adUnitId, st.expiresAt);
            st.details = MergeDetails(net().impression, o.details);
            st.info = MakeInfo(st.kind, st.adUnitId, st.details);
            ScheduleExpiry(key, mySerial);
            AdInfo info = st.info;
            EventsOf(st.kind).OnAdLoadedEvent.Invoke(st.adUnitId, info);
          } else {
            // Only MAX's own reload is retried; after a failed caller's load the next attempt is
            // up to the caller.
            if (!caller) RetryReload(key, mySerial);
            EventsOf(st.kind).OnAdLoadFailedEvent.Invoke(st.adUnitId, LoadError(o));
          }
        },
        "MAX load");
  }

  // An expired ad is reloaded by MAX itself; the id's global events report the reload.
  void ScheduleExpiry(const std::string& key, std::uint64_t loadSerial) {
    // The delay is the remaining life: filled at 100 s with an expiry of 3600 s, the callback is
    // due at 3700 s.
    Post(
        ads[key].expiresAt - hub.now(),
        [this, key, loadSerial] {
          FullState& st = ads[key];
          // Nothing to do if the ad was replaced by a newer load or has been used up by a show.
          if (st.loadSerial != loadSerial || !st.ready || st.showing) return;
          st.ready = false;
          hub.NoteReleased(st.adUnitId);
          hub.NoteNetworkReload(st.adUnitId, "AppLovinMax", KindName(st.kind));
          StartLoad(key);
        },
        "MAX ad expiry");
  }

  void RetryReload(const std::string& key, std::uint64_t loadSerial) {
    Post(
        net().reloadRetrySeconds,
        [this, key, loadSerial] {
          FullState& st = ads[key];
          // A load started meanwhile has raised loadSerial and cancels this retry. A reload that
          // fails again comes back here through StartLoad.
          if (st.loadSerial != loadSerial || st.loading || st.ready || st.showing) return;
          hub.NoteNetworkReload(st.adUnitId, "AppLovinMax", KindName(st.kind));
          StartLoad(key);
        },
        "MAX reload");
  }

  [[nodiscard]] bool IsReady(Kind kind, const std::string& id) const {
    auto it = ads.find(Key(kind, id));
    // The clock is tested as well as ready, because the expiry callback may run a little after the
    // moment of expiry.
    return it != ads.end() && it->second.ready && !it->second.showing && hub.now() < it->second.expiresAt;
  }

  void DisplayFailed(Kind kind, const std::string& id, ErrorInfo e, AdInfo info) {
    hub.NoteShow(id, "failed to display: " + e.message);
    hub.NoteShowAnswer(id, false, std::to_string(e.code), e.message);
    Post(
        0, [this, kind, id, e, info] { EventsOf(kind).OnAdDisplayFailedEvent.Invoke(id, e, info); }, "MAX display failure");
  }

  void Show(Kind kind, const std::string& id) {
    std::string key = Key(kind, id);
    auto it = ads.find(key);
    // An id that was never loaded still needs an info for the failure event, so one without
    // revenue is made up.
    AdInfo info = it != ads.end() ? it->second.info : AdInfo{id, FormatCode(kind), "", "", "", "", -1.0, "undefined"};
    hub.NoteShowAttempt(id, "AppLovinMax", KindName(kind));
    // These two refusals come before NextShow and before ready is cleared, so they cost neither a
    // scripted outcome nor the loaded ad.
    if (!IsReady(kind, id)) return DisplayFailed(kind, id, ErrorInfo{-24, "Ad not ready", ""}, info);
    if (hub.OnScreen()) return DisplayFailed(kind, id, ErrorInfo{-23, "Another ad is already showing", ""}, info);
    FullState& s = it->second;
    AdOutcome o = hub.outcomes().NextShow(id);
    // Cleared before the DisplayFail test, so an ad that fails to display is used up too.
    s.ready = false;  // a shown ad is used up
    if (o.kind == AdOutcomeKind::DisplayFail)
      return DisplayFailed(kind, id, ErrorInfo{-4205, o.Detail("message", "Ad Display Failed"), ""}, info);
    hub.NoteShow(id, o.ToString());
    hub.NoteShowAnswer(id, true, "", "");
    s.showing = true;
    Details d = MergeDetails(s.details, o.details);
    // Without details for this show the info of the load is kept, including its creative
    // identifier.
    if (!o.details.empty()) info = MakeInfo(kind, id, d);
    const AdSimConfig& cfg = hub.config();
    // A scripted time wins; otherwise an early close has its own default and anything else takes
    // the normal show time.
    double seconds = o.seconds >= 0 ? o.seconds : o.kind == AdOutcomeKind::CloseEarly ? cfg.closeEarlySeconds : cfg.show.seconds;
    bool earns = kind == Kind::Rewarded && o.kind == AdOutcomeKind::Watch;

    // Shared by the hub's two callbacks and the timed end below, so whichever comes first is seen
    // by the others.
    auto session = std::make_shared<Session>();
    session->key = key;
    session->info = info;
    session->reward = Reward{DetailOf(d, "rewardtype", "coins"), static_cast<int>(NumberDetailOf(d, "amount", 1))};
    // The hub calls close and earnReward directly and not through Post, so they need their own
    // check that Core still exists.
    std::weak_ptr<Core> self = weak_from_this();
    AdNetworkHub::FullScreenShow show;
    show.network = "AppLovinMax";
    show.format = KindName(kind);
    show.adUnitId = id;
    show.seconds = seconds;
    show.rewarded = kind == Kind::Rewarded;
    show.close = [self, session] {
      if (auto c = self.lock()) c->Close(*session);
    };
    show.earnReward = [self, session] {
      if (auto c = self.lock()) c->Earn(*session, false);
    };
    session->token = hub.BeginFullScreen(std::move(show), net().fullScreenPausesApp);
    Post(
        0,
        [this, kind, id, info] {
          EventsOf(kind).OnAdDisplayedEvent.Invoke(id, info);
          EventsOf(kind).OnAdRevenuePaidEvent.Invoke(id, info);
        },
        "MAX impression");
    Post(
        seconds,
        [this, session, earns] {
          // Already closed through the hub: the timed end then adds neither a reward nor a second
          // hidden event.
          if (session->closed) return;
          if (!earns) return Close(*session);
          if (hub.config().rewardFirst) {
            Earn(*session, false);
            Close(*session);
          } else {
            Close(*session);
            // Close has just set closed, so Earn has to be told that a reward after the close is
            // wanted here.
            Earn(*session, true);
          }
        },
        "MAX show end");
  }

  // Pays at most once and only for the rewarded format; after a close it refuses unless afterClose
  // is set.
  void Earn(Session& s, bool afterClose) {
    FullState& st = ads[s.key];
    if (s.earned || (s.closed && !afterClose) || st.kind != Kind::Rewarded) return;
    s.earned = true;
    hub.MarkRewardEarned(s.token);
    // Id, reward and info are captured by value because the event runs later than this call.
    Post(
        0,
        [this, id = st.adUnitId, reward = s.reward, info = s.info] {
          hub.NoteRewardDelivered();
          rewarded.OnAdReceivedRewardEvent.Invoke(id, reward, info);
        },
        "MAX reward");
  }

  void Close(Session& s) {
    if (s.closed) return;
    s.closed = true;
    FullState& st = ads[s.key];
    st.showing = false;
    // The show is ended with the hub before the hidden event is posted, so handlers of that event
    // run after it is over.
    hub.EndFullScreen(s.token);
    Post(
        0, [this, kind = st.kind, id = st.adUnitId, info = s.info] { EventsOf(kind).OnAdHiddenEvent.Invoke(id, info); },
        "MAX hide");
  }

  // ---- ad views -----------------------------------------------------------------------------------

  void Sync(ViewState& v) {
    // The hub's view counts as visible only when loaded as well: ShowBanner before the fill leaves
    // it false, and the Sync after the fill turns it true.
    if (auto* hv = hub.View(v.viewKey)) {
      hv->loaded = v.loaded;
      hv->visible = v.loaded && v.visible;
    }
  }

  void CreateView(Kind kind, const std::string& id, int position) {
    hub.NoteLoadRequest(id, "AppLovinMax", KindName(kind));
    std::string key = Key(kind, id);
    ViewState& v = views[key];
    // A first or destroyed view starts from a fresh state. Creating one that still exists only
    // loads it again; its position and visibility stay as they were.
    if (v.viewKey == 0 || v.destroyed) {
      v = ViewState{};
      v.kind = kind;
      v.adUnitId = id;
      v.viewKey = hub.AddView(AdNetworkHub::AdView{"AppLovinMax", KindName(kind), id, PositionName(position), false, false});
    }
    // The view is already registered at this point, but it stays empty until CreateView is called
    // again after a successful initialisation.
    if (!Serving()) {
      AnswerUninitialised(id, [this, kind, id](const ErrorInfo& e) { ViewEventsOf(kind).OnAdLoadFailedEvent.Invoke(id, e); },
                          "MAX ad view load");
      return;
    }
    // As for full-screen ads: a load left unanswered as long as a caller waits is given up.
    if (v.loading && hub.now() - v.loadStartedAt < kJoinedLoadTimeout) return;
    v.loading = true;
    v.loadStartedAt = hub.now();
    std::uint64_t mySerial = ++v.loadSerial;
    AdOutcome o = hub.outcomes().NextLoad(id);
    if (o.kind == AdOutcomeKind::NoAnswer) return;
    double latency = o.seconds >= 0 ? o.seconds : hub.config().load.seconds;
    Post(
        latency,
        [this, key, mySerial, o] {
          ViewState& vs = views[key];
          ErrorInfo error = o.kind == AdOutcomeKind::Fill ? ErrorInfo{} : LoadError(o);
          // Noted before the test below, so the answer of a replaced load is still recorded
          // although it changes nothing.
          hub.NoteLoadAnswer(vs.adUnitId, o, o.kind == AdOutcomeKind::Fill ? "" : std::to_string(error.code), error.message,
                             o.kind == AdOutcomeKind::Fill ? DetailOf(MergeDetails(net().impression, o.details), "network", "AppLovin") : "");
          if (vs.loadSerial != mySerial || vs.destroyed) return;
          vs.loading = false;
          // Id and info are copied because a handler may destroy and recreate the view, which
          // resets this state in place.
          std::string id = vs.adUnitId;
          if (o.kind == AdOutcomeKind::Fill) {
            vs.loaded = true;
            // Each fill may pay one impression of its own.
            vs.impressionDone = false;
            vs.info = MakeInfo(vs.kind, id, MergeDetails(net().impression, o.details));
            Sync(vs);
            AdInfo info = vs.info;
            ViewEventsOf(vs.kind).OnAdLoadedEvent.Invoke(id, info);
            QueueImpression(key);
          } else {
            // A failed load also takes the ad loaded before it off the view.
            vs.loaded = false;
            Sync(vs);
            ViewEventsOf(vs.kind).OnAdLoadFailedEvent.Invoke(id, LoadError(o));
          }
        },
        "MAX ad view load");
  }

  // Destroyed views keep their map entry, so callbacks still queued find the flag there; for
  // callers they no longer exist.
  ViewState* FindView(Kind kind, const std::string& id) {
    auto it = views.find(Key(kind, id));
    return it == views.end() || it->second.destroyed ? nullptr : &it->second;
  }

  // Queued by both the fill and the show, since either may come last. The conditions are tested at
  // delivery, and impressionDone lets only the first of several callbacks pay.
  void QueueImpression(const std::string& key) {
    Post(
        0,
        [this, key] {
          ViewState& vs = views[key];
          if (vs.destroyed || !vs.loaded || !vs.visible || vs.impressionDone) return;
          vs.impressionDone = true;
          AdInfo info = vs.info;
          ViewEventsOf(vs.kind).OnAdRevenuePaidEvent.Invoke(vs.adUnitId, info);
        },
        "MAX ad view impression");
  }

  void ShowView(Kind kind, const std::string& id) {
    ViewState* v = FindView(kind, id);
    if (!v) return;  // MAX ignores views it does not know (or has destroyed)
    v->visible = true;
    Sync(*v);
    QueueImpression(Key(kind, id));
  }
  void HideView(Kind kind, const std::string& id) {
    if (ViewState* v = FindView(kind, id)) {
      // impressionDone is left alone, so hiding and showing the same ad does not pay twice.
      v->visible = false;
      Sync(*v);
    }
  }
  void DestroyView(Kind kind, const std::string& id) {
    if (ViewState* v = FindView(kind, id)) {
      v->destroyed = true;
      v->visible = false;
      hub.RemoveView(v->viewKey);
    }
  }
};

MaxSim::MaxSim(Runtime& rt, AdNetworkHub& hub) : core_(std::make_shared<Core>(rt, hub)) {}
MaxSim::~MaxSim() = default;

void MaxSim::SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& ids) { core_->testIds = ids; }

const std::vector<std::string>& MaxSim::testDeviceAdvertisingIdentifiers() const { return core_->testIds; }

// An empty device id never matches, even if the list contains an empty string.
bool MaxSim::IsTestDevice() const {
  const std::string& device = core_->net().deviceAdvertisingId;
  return !device.empty() && std::find(core_->testIds.begin(), core_->testIds.end(), device) != core_->testIds.end();
}

void MaxSim::InitializeSdk() {
  // A repeated call never initialises again, not even after a failure: it repeats the known
  // result, or does nothing while the first is pending.
  if (core_->initCalled) {
    // A later call reports the result again once it is known (the pending report reaches everyone).
    if (core_->initDone)
      core_->Post(
          0,
          [c = core_.get()] {
            SdkConfiguration config{c->initOk, "US"};
            c->initEvent.Invoke(config);
          },
          "MAX initialisation");
    return;
  }
  core_->initCalled = true;
  // Settled at the call; the settings are not read again when the initialisation completes.
  bool ok = core_->HasSdkKey() && core_->net().initSucceeds;
  core_->hub.requestLog().InitStarted("AppLovinMax", core_->hub.now());
  core_->Post(
      core_->net().initSeconds,
      [c = core_.get(), ok] {
        // Both flags are set before the event, so a handler can load ads at once.
        c->initDone = true;
        c->initOk = ok;
        c->hub.requestLog().InitEnded("AppLovinMax", ok, c->hub.AdapterReport(c->net(), "ready", "not ready", false),
                                      c->net().sdkVersion, c->hub.now());
        SdkConfiguration config{ok, "US"};
        c->initEvent.Invoke(config);
      },
      "MAX initialisation");
}

bool MaxSim::IsInitialized() const { return core_->Serving(); }
Event<const SdkConfiguration&>& MaxSim::OnSdkInitializedEvent() { return core_->initEvent; }

FullScreenEvents& MaxSim::Interstitial() { return core_->interstitial; }
FullScreenEvents& MaxSim::AppOpen() { return core_->appOpen; }
RewardedEvents& MaxSim::Rewarded() { return core_->rewarded; }
AdViewEvents& MaxSim::Banner() { return core_->banner; }
AdViewEvents& MaxSim::MRec() { return core_->mrec; }

void MaxSim::LoadInterstitial(const std::string& id) { core_->Load(Kind::Interstitial, id); }
bool MaxSim::IsInterstitialReady(const std::string& id) const { return core_->IsReady(Kind::Interstitial, id); }
// The two unnamed strings have no effect on the simulated show; the same holds for the app-open
// and rewarded variants.
void MaxSim::ShowInterstitial(const std::string& id, const std::string&, const std::string&) {
  core_->Show(Kind::Interstitial, id);
}
void MaxSim::LoadAppOpenAd(const std::string& id) { core_->Load(Kind::AppOpen, id); }
bool MaxSim::IsAppOpenAdReady(const std::string& id) const { return core_->IsReady(Kind::AppOpen, id); }
void MaxSim::ShowAppOpenAd(const std::string& id, const std::string&, const std::string&) { core_->Show(Kind::AppOpen, id); }
void MaxSim::LoadRewardedAd(const std::string& id) { core_->Load(Kind::Rewarded, id); }
bool MaxSim::IsRewardedAdReady(const std::string& id) const { return core_->IsReady(Kind::Rewarded, id); }
void MaxSim::ShowRewardedAd(const std::string& id, const std::string&, const std::string&) {
  core_->Show(Kind::Rewarded, id);
}

void MaxSim::CreateBanner(const std::string& id, BannerPosition position) {
  core_->CreateView(Kind::Banner, id, static_cast<int>(position));
}
void MaxSim::ShowBanner(const std::string& id) { core_->ShowView(Kind::Banner, id); }
void MaxSim::HideBanner(const std::string& id) { core_->HideView(Kind::Banner, id); }
void MaxSim::DestroyBanner(const std::string& id) { core_->DestroyView(Kind::Banner, id); }
void MaxSim::CreateMRec(const std::string& id, AdViewPosition position) {
  core_->CreateView(Kind::MRec, id, static_cast<int>(position));
}
void MaxSim::ShowMRec(const std::string& id) { core_->ShowView(Kind::MRec, id); }
void MaxSim::HideMRec(const std::string& id) { core_->HideView(Kind::MRec, id); }
void MaxSim::DestroyMRec(const std::string& id) { core_->DestroyView(Kind::MRec, id); }

}  // namespace vh::sim
