/*
 * Holds the state shared by the simulated ad networks and turns their JSON set-up into an
 * AdSimConfig. SetConfig stores that config and hands its load and show outcomes to the outcome
 * script as fallbacks. Delayed callbacks wait in a queue that OnFrameBegin runs. A full-screen ad
 * is identified by the token BeginFullScreen returns, and later calls must present it to change or
 * end that show. The Note methods feed a short text log per ad unit id, the structured request
 * log, or both; Report writes out the text log with the screen state.
 */
#include "platform/sim/ad_network_hub.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/content.h"
#include "platform/core/runtime.h"
#include "platform/device/device.h"

namespace vh::sim {
namespace {

// Bounds only the text lines kept for the report; the send times in awaitingSince are stored apart
// and are not trimmed by it.
constexpr std::size_t kRecordsPerId = 64;

[[noreturn]] void Bad(const std::string& file, const std::string& place, const std::string& what) {
  throw ContentError(file + ": " + place + ": " + what);
}

double Number(const nlohmann::json& j, const std::string& file, const std::string& place, double lo, double hi) {
  if (!j.is_number()) Bad(file, place, "expected a number, found " + JsonExcerpt(j));
  double v = j.get<double>();
  // Written as a negated range test so that NaN, for which both comparisons are false, is rejected
  // too. Both bounds are inclusive.
  if (!(v >= lo && v <= hi)) Bad(file, place, fmt::format("expected a number from {} to {}", lo, hi));
  return v;
}

bool Bool(const nlohmann::json& j, const std::string& file, const std::string& place) {
  if (!j.is_boolean()) Bad(file, place, "expected true or false, found " + JsonExcerpt(j));
  return j.get<bool>();
}

// Parses one outcome through the same grammar as scripted outcomes. The load flag says which
// family is allowed, so "watch" under the load key is an error.
AdOutcome Outcome(const nlohmann::json& j, const std::string& file, const std::string& place, bool load) {
  if (!j.is_string()) Bad(file, place, "expected an outcome such as \"fill@0.5\", found " + JsonExcerpt(j));
  std::vector<std::string> words;
  std::string text = j.get<std::string>(), w;
  // The added space ends the last word, so no separate flush is needed after the loop. Repeated
  // spaces yield no empty words.
  for (char c : text + " ") {
    if (c == ' ') {
      if (!w.empty()) words.push_back(w);
      w.clear();
    } else {
      w += c;
    }
  }
  std::vector<AdOutcome> parsed;
  try {
    parsed = ParseAdOutcomes(words);
  } catch (const AdOutcomeError& e) {
    Bad(file, place, e.what());
  }
  if (parsed.size() != 1 || IsLoadOutcome(parsed[0].kind) != load)
    Bad(file, place, load ? "expected one load outcome (fill, nofill, error, noanswer)"
                          : "expected one show outcome (watch, closeearly, displayfail)");
  return parsed[0];
}

void Details(const nlohmann::json& j, const std::string& file, const std::string& place,
             std::map<std::string, std::string, std::less<>>& out) {
  if (!j.is_object()) Bad(file, place, "expected an object of impression details");
  // The parser accepts a detail only after an outcome, so a dummy "fill" leads the list. Only its
  // details are kept, which gives set-up details the same key and number checks as scripted ones.
  std::vector<std::string> words{"fill"};
  for (auto& [k, v] : j.items()) {
    // Numbers become text through dump, so 0.0015 is passed on as "revenue=0.0015". Other types
    // leave the value empty and are refused below, while an empty string gets through to the
    // parser.
    std::string value = v.is_string() ? v.get<std::string>() : v.is_number() ? v.dump() : "";
    if (value.empty() && !v.is_string()) Bad(file, place + "/" + k, "expected a text or a number");
    words.push_back(k + "=" + value);
  }
  try {
    out = ParseAdOutcomes(words).front().details;
  } catch (const AdOutcomeError& e) {
    Bad(file, place, e.what());
  }
}

// Starts from the struct's defaults and overwrites only the keys present. The place grows with the
// nesting, for example "/networks/Admob/expirySeconds/rewarded", so an error points at the exact
// value.
AdNetworkSimConfig Network(const nlohmann::json& j, const std::string& file, const std::string& place) {
  AdNetworkSimConfig n;
  if (!j.is_object()) Bad(file, place, "expected an object");
  for (auto& [k, v] : j.items()) {
    std::string at = place + "/" + k;
    if (k == "initSeconds") n.initSeconds = Number(v, file, at, 0, 1e6);
    else if (k == "initSucceeds") n.initSucceeds = Bool(v, file, at);
    else if (k == "reloadRetrySeconds") n.reloadRetrySeconds = Number(v, file, at, 0.1, 1e6);
    else if (k == "fullScreenPausesApp") n.fullScreenPausesApp = Bool(v, file, at);
    else if (k == "impression") Details(v, file, at, n.impression);
    else if (k == "expirySeconds") {
      if (v.is_number()) {
        // A single number sets all three formats; the object form below changes only the formats
        // it names.
        n.expiryAppOpen = n.expiryInterstitial = n.expiryRewarded = Number(v, file, at, 1, 1e9);
      } else if (v.is_object()) {
        for (auto& [f, s] : v.items()) {
          double secs = Number(s, file, at + "/" + f, 1, 1e9);
          if (f == "appOpen") n.expiryAppOpen = secs;
          else if (f == "interstitial") n.expiryInterstitial = secs;
          else if (f == "rewarded") n.expiryRewarded = secs;
          else Bad(file, at + "/" + f, "expected appOpen, interstitial or rewarded");
        }
      } else {
        Bad(file, at, "expected seconds, or an object of seconds per format");
      }
    } else if (k == "sdkVersion" || k == "deviceAdvertisingId") {
      if (!v.is_string()) Bad(file, at, "expected a text");
      (k == "sdkVersion" ? n.sdkVersion : n.deviceAdvertisingId) = v.get<std::string>();
    } else if (k == "adapters") {
      if (!v.is_object()) Bad(file, at, "expected an object of adapter class name to ready (true/false)");
      for (auto& [name, a] : v.items()) {
        // true/false, or { "ready": true, "version": "12.6.1.0" }
        std::string where = at + "/" + name;
        if (a.is_object()) {
          // Ready unless stated otherwise, so an entry that gives only a version counts as a ready
          // adapter.
          bool ready = true;
          for (auto& [f, fv] : a.items()) {
            if (f == "ready") ready = Bool(fv, file, where + "/ready");
            else if (f == "version" && fv.is_string()) n.adapterVersions[name] = fv.get<std::string>();
            else Bad(file, where + "/" + f, "expected ready (true/false) or version (a text)");
          }
          n.adapters.emplace_back(name, ready);
        } else {
          n.adapters.emplace_back(name, Bool(a, file, where));
        }
      }
    } else {
      // Unknown keys are errors, so a misspelt setting cannot silently leave its default in force.
      Bad(file, at, "unknown key");
    }
  }
  return n;
}

}  // namespace

AdSimConfig::AdSimConfig() {
  admob.impression = {{"micros", "2500"}, {"currency", "USD"}, {"precision", "precise"}};
  max.impression = {{"network", "AppLovin"}, {"revenue", "0.0015"}};
}

AdSimConfig AdSimConfig::FromJson(const nlohmann::json& j, const std::string& file) {
  AdSimConfig c;
  if (!j.is_object()) Bad(file, "", "the ad network set-up must be a JSON object");
  for (auto& [k, v] : j.items()) {
    std::string at = "/" + k;
    if (k == "load") c.load = Outcome(v, file, at, true);
    else if (k == "show") c.show = Outcome(v, file, at, false);
    else if (k == "closeEarlySeconds") c.closeEarlySeconds = Number(v, file, at, 0, 1e6);
    else if (k == "rewardOrder") {
      // Comparing the JSON value directly also covers other types: a number or null equals neither
      // text and ends in the error.
      if (v == "rewardFirst") c.rewardFirst = true;
      else if (v == "closeFirst") c.rewardFirst = false;
      else Bad(file, at, "expected \"rewardFirst\" or \"closeFirst\"");
    } else if (k == "networks") {
      if (!v.is_object()) Bad(file, at, "expected an object with \"Admob\" and \"AppLovinMax\"");
      for (auto& [name, n] : v.items()) {
        if (name == "Admob") c.admob = Network(n, file, at + "/" + name);
        else if (name == "AppLovinMax") c.max = Network(n, file, at + "/" + name);
        else Bad(file, at + "/" + name, "expected \"Admob\" or \"AppLovinMax\"");
      }
    } else {
      Bad(file, at, "unknown key");
    }
  }
  // A scripted load or show without @ takes the configured default's time.
  if (c.load.seconds < 0) c.load.seconds = 0.5;
  // Parsed times cannot be negative, so a negative value here means the text had no @. "watch"
  // becomes 5 seconds, while "watch@0" stays at 0.
  if (c.show.seconds < 0) c.show.seconds = 5.0;
  return c;
}

namespace {

AdSimConfig ConfigOf(const Runtime& rt) {
  const Content* content = rt.content();
  if (!content) return {};
  std::error_code ec;
  // The error_code overload does not throw on a file system error; a failed check then gives the
  // defaults, just as a missing file does.
  if (!std::filesystem::exists(content->dir() / AdNetworkHub::kConfigFile, ec)) return {};
  return AdSimConfig::FromJson(content->ReadJson(AdNetworkHub::kConfigFile), AdNetworkHub::kConfigFile);
}

}  // namespace

AdNetworkHub::AdNetworkHub(Runtime& rt) : AdNetworkHub(rt, ConfigOf(rt)) {}

// The config goes through SetConfig rather than the initialiser list so that the outcome script
// receives its fallbacks as well.
AdNetworkHub::AdNetworkHub(Runtime& rt, AdSimConfig config) : runtime_(rt), queue_(rt.clock()) {
  SetConfig(std::move(config));
}

AdNetworkHub* AdNetworkHub::Find(const Runtime& rt) { return rt.GetSubsystem<AdNetworkHub>(); }

// Replaces only the script's fallbacks. Outcomes already queued and defaults set per ad unit id
// stay and still take precedence.
void AdNetworkHub::SetConfig(AdSimConfig config) {
  config_ = std::move(config);
  outcomes_.SetFallbacks(config_.load, config_.show);
}

// Wall-clock time: an ad expires, and a latency runs out, while the app is in the background too.
void AdNetworkHub::ViewRect(const std::string& position, glm::vec2 size, glm::vec2 canvas, glm::vec2& min) {
  // Left and Right match anywhere in the name, Top and Bottom only at its start, and an axis
  // without a match stays centred. On a 1080 by 1920 canvas a 960 by 150 banner at "BottomCenter"
  // gets min (60, 0), and at "TopLeft" (0, 1770).
  auto has = [&](const char* w) { return position.find(w) != std::string::npos; };
  float x = (canvas.x - size.x) * 0.5f, y = (canvas.y - size.y) * 0.5f;
  if (has("Left")) x = 0.0f;
  if (has("Right")) x = canvas.x - size.x;
  if (position.rfind("Top", 0) == 0) y = canvas.y - size.y;
  if (position.rfind("Bottom", 0) == 0) y = 0.0f;
  min = {x, y};
}

// Any format other than "MREC" is sized as a banner: 320 by 50 dp gives 960 by 150 canvas units,
// and an MREC gives 900 by 750.
glm::vec2 AdNetworkHub::ViewSize(const AdView& view) { return (view.format == "MREC" ? kMrecDp : kBannerDp) * kUnitsPerDp; }

// A full-screen ad answers for every point without a look at the views. A view counts only when it
// is both loaded and visible, and its edges belong to it.
bool AdNetworkHub::CoversPoint(glm::vec2 p, glm::vec2 canvas) const {
  if (onScreen_) return true;
  for (const auto& [key, view] : views_) {
    if (!view.loaded || !view.visible) continue;
    glm::vec2 size = ViewSize(view), min;
    ViewRect(view.position, size, canvas, min);
    if (p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y) return true;
  }
  return false;
}

std::vector<AdNetworkStatus::Adapter> AdNetworkHub::AdapterReport(const AdNetworkSimConfig& net, std::string_view ready,
                                                                 std::string_view notReady, bool orSdk) {
  std::vector<AdNetworkStatus::Adapter> out;
  for (const auto& [name, on] : net.adapters) {
    auto v = net.adapterVersions.find(name);
    out.push_back({name, std::string(on ? ready : notReady), v == net.adapterVersions.end() ? "" : v->second});
  }
  // Applies only when no adapter is configured; one that is configured but not ready already fills
  // the list and keeps the SDK entry out.
  if (orSdk && out.empty()) out.push_back({"com.google.android.gms.ads.MobileAds", std::string(ready), net.sdkVersion});
  return out;
}

double AdNetworkHub::now() const { return runtime_.clock().realtime; }

void AdNetworkHub::Post(double delay, std::function<void()> fn, std::string what) {
  queue_.Post(delay, std::move(fn), std::move(what));
}

void AdNetworkHub::OnFrameBegin() { queue_.RunDue(); }

// Stamps the show time itself, overwriting what the caller set. Each show gets a new token, so a
// delayed callback left over from an earlier show cannot act on this one.
std::uint64_t AdNetworkHub::BeginFullScreen(FullScreenShow show, bool pausesApp) {
  show.shownAt = now();
  onScreen_ = std::move(show);
  onScreenToken_ = nextToken_++;
  // The pause is claimed only if the app was still running. An app already paused for another
  // reason therefore stays paused when the ad ends.
  if (pausesApp && !Device::Current().appPaused()) {
    pausedByAd_ = true;
    Device::Current().SetAppPaused(true);
  }
  return onScreenToken_;
}

void AdNetworkHub::MarkRewardEarned(std::uint64_t token) {
  if (onScreen_ && token == onScreenToken_) onScreen_->rewardEarned = true;
}

void AdNetworkHub::EndFullScreen(std::uint64_t token) {
  if (!onScreen_ || token != onScreenToken_) return;
  onScreen_.reset();
  // Tokens are handed out from 1 upwards, so 0 stands for no show.
  onScreenToken_ = 0;
  // The show and the flag are cleared before the app resumes, so code that runs during the resume
  // already finds the screen free.
  if (pausedByAd_) {
    pausedByAd_ = false;
    Device::Current().SetAppPaused(false);
  }
}

// The result tells whether an ad was on screen, not whether it closed: a show without a close
// callback still returns true.
bool AdNetworkHub::CloseOnScreen() {
  if (!onScreen_) return false;
  auto close = onScreen_->close;  // the call ends the show and resets onScreen_
  if (close) close();
  return true;
}

bool AdNetworkHub::EarnRewardOnScreen() {
  if (!onScreen_) return false;
  // Copied for the same reason as in CloseOnScreen: the callable must outlive onScreen_ should the
  // call end the show.
  auto earn = onScreen_->earnReward;
  if (earn) earn();
  return true;
}

// Keys count up from 1 and are not reused after a removal, so an old key cannot reach a newer
// view.
std::uint64_t AdNetworkHub::AddView(AdView view) {
  std::uint64_t key = nextView_++;
  views_[key] = std::move(view);
  return key;
}

// Null for an unknown or removed key. The pointer stays valid while other views come and go, but
// not after RemoveView for this key.
AdNetworkHub::AdView* AdNetworkHub::View(std::uint64_t key) {
  auto it = views_.find(key);
  return it == views_.end() ? nullptr : &it->second;
}

void AdNetworkHub::RemoveView(std::uint64_t key) { views_.erase(key); }

void AdNetworkHub::Record(IdRecord& r, std::string line) {
  r.requests.push_back(std::move(line));
  if (r.requests.size() > kRecordsPerId) r.requests.pop_front();
}

void AdNetworkHub::NoteLoadRequest(const std::string& adUnitId) {
  IdRecord& r = records_[adUnitId];
  r.awaitingSince.push_back(now());
  Record(r, fmt::format("t={:.2f} load sent", now()));
}

void AdNetworkHub::NoteLoadAnswer(const std::string& adUnitId, const std::string& outcome) {
  IdRecord& r = records_[adUnitId];
  // One answer settles all outstanding requests of the id: after three sends and one answer, none
  // is awaited.
  r.awaitingSince.clear();
  Record(r, fmt::format("t={:.2f} load {}", now(), outcome));
}

void AdNetworkHub::NoteLoadRequest(const std::string& adUnitId, std::string_view network, std::string_view format) {
  NoteLoadRequest(adUnitId);
  log_.Begin(network, format, adUnitId, "load", now(), runtime_.clock().time);
}

void AdNetworkHub::NoteLoadAnswer(const std::string& adUnitId, const AdOutcome& outcome, std::string_view code,
                                  std::string_view message, std::string_view filledBy) {
  NoteLoadAnswer(adUnitId, outcome.ToString());
  log_.Answer(adUnitId, "load", ToString(outcome.kind), code, message, now(), filledBy);
  // A caller's load joined to the network's own reload is answered by it too.
  log_.Answer(adUnitId, "reload", ToString(outcome.kind), code, message, now(), filledBy);
}

// Leaves awaitingSince alone, so a reload the network starts itself does not raise
// LoadsAwaitingAnswer.
void AdNetworkHub::NoteNetworkReload(const std::string& adUnitId, std::string_view network, std::string_view format) {
  Record(records_[adUnitId], fmt::format("t={:.2f} reload by the network", now()));
  log_.Begin(network, format, adUnitId, "reload", now(), runtime_.clock().time);
}

void AdNetworkHub::NoteNetworkReloadAnswer(const std::string& adUnitId, const AdOutcome& outcome, std::string_view code,
                                           std::string_view message, std::string_view filledBy) {
  Record(records_[adUnitId], fmt::format("t={:.2f} reload {}", now(), outcome.ToString()));
  log_.Answer(adUnitId, "reload", ToString(outcome.kind), code, message, now(), filledBy);
}

// Goes to the request log only; the text line for a show comes from NoteShow.
void AdNetworkHub::NoteShowAttempt(const std::string& adUnitId, std::string_view network, std::string_view format) {
  log_.Begin(network, format, adUnitId, "show", now(), runtime_.clock().time);
}

void AdNetworkHub::NoteShowAnswer(const std::string& adUnitId, bool shown, std::string_view code, std::string_view message) {
  log_.Answer(adUnitId, "show", shown ? "shown" : "display failed", code, message, now());
  if (shown) log_.Released(adUnitId);  // a shown ad is used up
}

// Counts sends less than 60 seconds old. With sends at 0 and 50 and the time now 70, the first has
// been given up and the result is 1. An id without a record gives 0.
int AdNetworkHub::LoadsAwaitingAnswer(const std::string& adUnitId) const {
  auto it = records_.find(adUnitId);
  if (it == records_.end()) return 0;
  const double t = now();
  return static_cast<int>(std::count_if(it->second.awaitingSince.begin(), it->second.awaitingSince.end(),
                                        [t](double sent) { return t - sent < kCallerGiveUpSeconds; }));
}

void AdNetworkHub::NoteShow(const std::string& adUnitId, const std::string& outcome) {
  Record(records_[adUnitId], fmt::format("t={:.2f} show {}", now(), outcome));
}

void AdNetworkHub::Report(nlohmann::json& out) const {
  nlohmann::json j;
  // Created as an object so that a run without requests reports {} instead of null; the views
  // array below does the same with [].
  nlohmann::json requests = nlohmann::json::object();
  for (const auto& [id, r] : records_) requests[id] = {{"awaiting", LoadsAwaitingAnswer(id)}, {"log", r.requests}};
  j["requests"] = requests;
  if (onScreen_)
    j["on_screen"] = {{"network", onScreen_->network},   {"format", onScreen_->format},
                      {"ad_unit_id", onScreen_->adUnitId}, {"reward_earned", onScreen_->rewardEarned},
                      {"shown_at", onScreen_->shownAt}};
  else
    j["on_screen"] = nullptr;
  nlohmann::json views = nlohmann::json::array();
  for (const auto& [key, v] : views_)
    views.push_back({{"network", v.network}, {"format", v.format}, {"ad_unit_id", v.adUnitId},
                     {"position", v.position}, {"loaded", v.loaded}, {"visible", v.visible}});
  j["views"] = views;
  j["rewards_delivered"] = rewardsDelivered_;
  out["ad_networks"] = j;
}

}  // namespace vh::sim
