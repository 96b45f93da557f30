/*
 * Simulates the Firebase services on one callback queue: a request posts its completion with the
 * delay latency_, and OnFrameBegin runs what is due. Remote Config values move one way, from
 * server_ to fetched_ to active_, and GetValue and AllValues read active_ alone, so a published
 * value reaches them only after a fetch and an activation. Publish and the polled file both change
 * server_ and call ServerChanged, which schedules an update that does its own fetch before the
 * listeners are called. Analytics events skip the queue and are recorded at once, in memory and in
 * the events file.
 */
#include "platform/sim/firebase_sim.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/content.h"
#include "platform/core/guard.h"
#include "platform/core/runtime.h"
#include "platform/core/safe_file.h"
#include "platform/device/device.h"
#include "platform/sim/analytics_names.h"

namespace vh::sim {
namespace {

// Absent content, section or key means the fallback; a value that is present but not a number from
// 0 to 3600 throws instead of being replaced.
double LatencySetting(const Content* content, const char* section, double fallback) {
  if (!content) return fallback;
  const nlohmann::json& s = content->settings();
  if (!s.is_object() || !s.contains(section)) return fallback;
  const nlohmann::json& sec = s[section];
  if (!sec.is_object() || !sec.contains("simulatedLatency")) return fallback;
  const nlohmann::json& v = sec["simulatedLatency"];
  if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 3600)
    throw ContentError(std::string("settings.json: ") + section +
                       ".simulatedLatency: expected a number of seconds between 0 and 3600, found " + JsonExcerpt(v));
  return v.get<double>();
}

nlohmann::ordered_json ParameterJson(const sdk::Parameter::Value& v) {
  return std::visit([](const auto& x) { return nlohmann::ordered_json(x); }, v);
}

// Added, altered and removed keys, sorted. From {a:1, b:2} to {b:3, c:4} gives a, b, c. The second
// loop takes only keys missing from `after`, so no key is listed twice.
std::vector<std::string> ChangedKeys(const PublishedValues& before, const PublishedValues& after) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : after) {
    auto it = before.find(k);
    if (it == before.end() || it->second != v) keys.push_back(k);
  }
  for (const auto& [k, v] : before)
    if (!after.count(k)) keys.push_back(k);
  std::sort(keys.begin(), keys.end());
  return keys;
}

// Remote config values are a few KB; a file far past that is a mistake, not a configuration.
constexpr std::size_t kServerFileCap = 4u << 20;  // bytes

// Turns a read failure into ContentError, so that callers handle an unreadable file and a
// malformed one in the same catch.
std::string ReadText(const std::filesystem::path& path) {
  std::string text;
  std::string why;
  if (!ReadRegularFile(path, kServerFileCap, text, why)) throw ContentError(path.string() + " " + why);
  return text;
}

}  // namespace

// The steps that can throw come before SetFirebaseSdk at the end, so a failed construction never
// leaves a dangling pointer as the injected SDK.
FirebaseSim::FirebaseSim(Runtime& rt)
    : rt_(rt),
      queue_(rt.clock()),
      eventsFile_(rt.config().dataDir.empty() ? std::filesystem::path() : rt.config().dataDir / kEventsFile) {
  const Content* content = rt.content();
  latency_ = LatencySetting(content, "firebase", kDefaultLatency);
  // With the error_code overload a file system error counts as "no such file" rather than
  // throwing.
  std::error_code ec;
  if (content && std::filesystem::exists(content->dir() / kServerFile, ec))
    contentServer_ = RemoteConfigValuesOf(content->ReadJson(kServerFile), kServerFile);
  server_ = contentServer_;
  if (!rt.config().dataDir.empty()) {
    serverFile_ = rt.config().dataDir / kServerFile;
    // The stamp is taken before the file is read: a write that lands in between differs from the
    // stamp and is picked up by the next poll.
    serverStamp_ = Stamp();
    if (serverStamp_.exists) {
      try {
        server_ = ParseRemoteConfigText(ReadText(serverFile_), serverFile_.string());
      } catch (const ContentError& e) {
        Debug::LogWarningf("[firebase-sim] {}; publishing content/{} instead", e.what(), kServerFile);
      }
    }
  }
  nextPoll_ = rt.clock().time + kPollInterval;
  previous_ = sdk::InjectedFirebaseSdk();
  sdk::SetFirebaseSdk(this);
}

FirebaseSim::~FirebaseSim() {
  // Puts the earlier SDK back only while this one is still injected; an SDK set later stays in
  // place.
  if (sdk::InjectedFirebaseSdk() == this) sdk::SetFirebaseSdk(previous_);
}

// ---- scripting --------------------------------------------------------------------------------------

void FirebaseSim::QueueDependencyCheck(bool available) {
  dependencyOutcomes_.push_back(available ? sdk::DependencyStatus::Available : sdk::DependencyStatus::UnavailableOther);
}

void FirebaseSim::QueueFetch(bool succeeds) { fetchOutcomes_.push_back(succeeds); }

void FirebaseSim::FailNextActivation(std::string why) { activationFailure_ = std::move(why); }

void FirebaseSim::Publish(const std::string& key, const std::string& value) {
  // Only server_ changes, not contentServer_, so the value is lost when PollServerFile next
  // replaces server_ as a whole.
  server_[key] = value;
  ServerChanged();
}

// A missing path or anything but a regular file gives the default stamp, so deleting the file
// shows up as a change like any other.
FirebaseSim::FileStamp FirebaseSim::Stamp() const {
  FileStamp s;
  std::error_code ec;
  if (serverFile_.empty() || !std::filesystem::is_regular_file(serverFile_, ec)) return s;
  s.exists = true;
  s.mtime = std::filesystem::last_write_time(serverFile_, ec);
  s.size = std::filesystem::file_size(serverFile_, ec);
  return s;
}

void FirebaseSim::PollServerFile() {
  FileStamp now = Stamp();
  if (now == serverStamp_) return;
  // Stored before parsing, so a malformed file is reported once and not again at every poll until
  // it changes.
  serverStamp_ = now;
  if (!now.exists) {
    // The override is gone: the content file is the server again.
    server_ = contentServer_;
    ServerChanged();
    return;
  }
  try {
    // A parse error throws before the assignment, which is what keeps the old values in server_.
    server_ = ParseRemoteConfigText(ReadText(serverFile_), serverFile_.string());
    ServerChanged();
  } catch (const ContentError& e) {
    Debug::LogWarningf("[firebase-sim] {}; the published values stay as they were", e.what());
    ServerError();
  }
}

// ---- Subsystem --------------------------------------------------------------------------------------

void FirebaseSim::OnFrameBegin() {
  // The small tolerance keeps rounding in the clock from pushing a poll to the next frame. The
  // next time counts from now, not from nextPoll_: due at 5.0 but reached at 8.2, it polls once
  // and then waits until 9.2.
  if (rt_.clock().time + 1e-9 >= nextPoll_) {
    nextPoll_ = rt_.clock().time + kPollInterval;
    PollServerFile();
  }
  queue_.RunDue();
}

std::size_t FirebaseSim::CountSinceMark(std::string_view name) const {
  std::size_t n = 0;
  // Each comparison adds 0 or 1. events_ only grows, so the index kept by OnMark stays valid.
  for (std::size_t i = eventMark_; i < events_.size(); ++i) n += events_[i].name == name;
  return n;
}

void FirebaseSim::Report(nlohmann::json& out) const {
  nlohmann::json events = nlohmann::json::array();
  for (const AnalyticsEvent& e : events_) {
    nlohmann::json params = nlohmann::json::object();
    for (const sdk::Parameter& p : e.parameters)
      std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    nlohmann::json event = {{"name", e.name}, {"time", e.time}, {"params", params}};
    if (!e.refused.empty()) event["refused"] = e.refused;
    events.push_back(std::move(event));
  }
  out["events"] = std::move(events);
  const char* fetch = info_.lastFetchStatus == sdk::LastFetchStatus::Success   ? "Success"
                      : info_.lastFetchStatus == sdk::LastFetchStatus::Failure ? "Failure"
                                                                                : "Pending";
  out["firebase"] = {{"app_ready", appReady_},
                     {"analytics_collection", collection_},
                     {"uncaught_exceptions_fatal", crashFatal_},
                     {"last_fetch", fetch},
                     {"update_listeners", listeners_.size()},
                     {"published", server_},
                     {"active", active_}};
  nlohmann::json refused = nlohmann::json::array();
  for (const auto& [name, why] : refusedNames_) refused.push_back({{"name", name}, {"why", why}});
  // Added after the assignment to out["firebase"] above, which replaces that whole object.
  out["firebase"]["refused_event_names"] = std::move(refused);
}

// ---- dependency check -------------------------------------------------------------------------------

void FirebaseSim::CheckAndFixDependenciesAsync(std::function<void(sdk::DependencyStatus)> done) {
  // Callers that arrive while a check runs share its outcome and use up no scripted one: two calls
  // within the latency take a single entry from dependencyOutcomes_.
  checkWaiters_.push_back(std::move(done));
  if (checkRunning_) return;  // joins the check under way
  checkRunning_ = true;
  sdk::DependencyStatus outcome = sdk::DependencyStatus::Available;
  if (!dependencyOutcomes_.empty()) {
    outcome = dependencyOutcomes_.front();
    dependencyOutcomes_.pop_front();
  }
  queue_.Post(latency_, [this, outcome] { FinishDependencyCheck(outcome); }, "Firebase dependency check");
}

void FirebaseSim::FinishDependencyCheck(sdk::DependencyStatus status) {
  // The flag is cleared and the list moved out before the calls, so a waiter that asks for another
  // check starts a new one and does not grow the list being walked.
  checkRunning_ = false;
  // Readiness is only ever switched on; a later check that fails does not take it back.
  if (status == sdk::DependencyStatus::Available) appReady_ = true;
  auto waiters = std::move(checkWaiters_);
  checkWaiters_.clear();
  for (auto& w : waiters) Guarded("a Firebase dependency-check continuation", [&] { w(status); });
}

// ---- analytics --------------------------------------------------------------------------------------

void FirebaseSim::LogEvent(std::string_view name) { LogEvent(name, {}); }

void FirebaseSim::LogEvent(std::string_view name, std::span<const sdk::Parameter> parameters) {
  // With collection off the event leaves no trace at all: not in memory, not in the file, not
  // among the refused names.
  if (!collection_) return;
  // The parameters are copied because the span only views the caller's storage.
  AnalyticsEvent e{std::string(name), {parameters.begin(), parameters.end()}, rt_.clock().time, AnalyticsNameProblem(name)};
  if (!e.refused.empty() &&
      std::none_of(refusedNames_.begin(), refusedNames_.end(), [&](const auto& r) { return r.first == e.name; })) {
    // Once per name: the level events go out every level and would flood the log.
    Debug::LogWarningf("[firebase-sim] the analytics service would refuse the event name \"{}\": {}", e.name, e.refused);
    refusedNames_.emplace_back(e.name, e.refused);
  }
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const sdk::Parameter& p : e.parameters) params[p.name] = ParameterJson(p.value);
  eventsFile_.Append({{"time", e.time}, {"name", e.name}, {"params", std::move(params)}});
  events_.push_back(std::move(e));
}

// ---- remote config ----------------------------------------------------------------------------------

bool FirebaseSim::Offline() const {
  const Device* d = rt_.GetSubsystem<Device>();
  // Without a Device subsystem the simulation counts as online.
  return d && d->internetReachability() == NetworkReachability::NotReachable;
}

// Shared by FetchAsync and DeliverUpdate, so a real-time update also renews the age that the cache
// test of FetchAsync looks at. fetchTime is in milliseconds: 12.5 s becomes 12500.
void FirebaseSim::TakeFetch(double now) {
  fetched_ = server_;
  fetchedPending_ = true;
  info_.lastFetchStatus = sdk::LastFetchStatus::Success;
  info_.fetchTime = static_cast<std::uint64_t>(now * 1000.0);
  lastFetchAt_ = now;
}

// The scripted outcome is taken when the fetch is asked for, which pairs outcomes with fetches in
// call order, even if the fetch is then answered from the cache.
void FirebaseSim::FetchAsync(std::chrono::milliseconds cacheExpiration, FetchCallback done) {
  bool scriptedOk = true;
  if (!fetchOutcomes_.empty()) {
    scriptedOk = fetchOutcomes_.front();
    fetchOutcomes_.pop_front();
  }
  queue_.Post(
      latency_,
      [this, cacheExpiration, scriptedOk, done = std::move(done)] {
        // Clock, cache and connection are judged at delivery, not at the request. With an
        // expiration of 60000 ms and a last fetch at 10 s, a delivery at 40 s is cached (30000 <
        // 60000) and one at 70 s goes to the server.
        double now = rt_.clock().time;
        // A zero expiration always goes to the server.
        bool cached = cacheExpiration.count() > 0 && lastFetchAt_ >= 0 &&
                      info_.lastFetchStatus == sdk::LastFetchStatus::Success &&
                      (now - lastFetchAt_) * 1000.0 < static_cast<double>(cacheExpiration.count());
        if (cached) {
          done(sdk::TaskResult{});
          return;
        }
        std::string why = !scriptedOk ? "the server did not answer" : Offline() ? "the device is offline" : "";
        if (why.empty()) {
          TakeFetch(now);
          done(sdk::TaskResult{});
        } else {
          // lastFetchAt_ and fetched_ keep their values, but the Failure status alone defeats the
          // cache test, so the next fetch tries the server whatever its expiration.
          info_.lastFetchStatus = sdk::LastFetchStatus::Failure;
          info_.lastFetchFailureReason = sdk::FetchFailureReason::Error;
          done(sdk::TaskResult{true, "fetch failed: " + why});
        }
      },
      "a Remote Config fetch continuation");
}

void FirebaseSim::ActivateAsync(ActivateCallback done) {
  queue_.Post(
      latency_,
      [this, done = std::move(done)] {
        sdk::ActivateResult r;
        // A scripted failure leaves fetchedPending_ set, so a second activation can still apply
        // the same fetch. With nothing pending the result is neither a fault nor an activation.
        if (activationFailure_) {
          r.faulted = true;
          r.error = *activationFailure_;
          activationFailure_.reset();
        } else if (fetchedPending_) {
          active_ = fetched_;
          fetchedPending_ = false;
          r.activated = true;
        }
        done(r);
      },
      "a Remote Config activation continuation");
}

// A key that was fetched but not yet activated counts as missing and gets the default ConfigValue.
sdk::ConfigValue FirebaseSim::GetValue(std::string_view key) const {
  auto it = active_.find(key);
  if (it == active_.end()) return {};
  return sdk::ConfigValue(it->second, sdk::ValueSource::RemoteValue);
}

std::map<std::string, sdk::ConfigValue> FirebaseSim::AllValues() const {
  std::map<std::string, sdk::ConfigValue> out;
  for (const auto& [k, v] : active_) out.emplace(k, sdk::ConfigValue(v, sdk::ValueSource::RemoteValue));
  return out;
}

sdk::RemoteConfigService::ListenerId FirebaseSim::AddConfigUpdateListener(ConfigUpdateListener listener) {
  // Ids are never reused, so Notify cannot mistake a new listener for a removed one.
  ListenerId id = nextListener_++;
  listeners_.emplace(id, std::move(listener));
  return id;
}

void FirebaseSim::RemoveConfigUpdateListener(ListenerId id) { listeners_.erase(id); }

void FirebaseSim::ServerChanged() {
  // Several changes before the update goes out make one update.
  if (listeners_.empty() || updatePending_) return;
  updatePending_ = true;
  queue_.Post(latency_, [this] { DeliverUpdate(); }, "a Remote Config update listener");
}

void FirebaseSim::DeliverUpdate() {
  // Cleared first, so that a value published from within a listener schedules an update of its
  // own.
  updatePending_ = false;
  // The service fetches the new values itself, then names the keys that differ from the active ones.
  TakeFetch(rt_.clock().time);
  // Compared with the active values, not the previous fetch: a value changed and changed back
  // before delivery yields no keys and no call.
  std::vector<std::string> keys = ChangedKeys(active_, fetched_);
  if (keys.empty()) {
    fetchedPending_ = false;  // nothing new to activate
    return;
  }
  Notify(sdk::ConfigUpdateEventArgs{sdk::ConfigUpdate{std::move(keys)}, sdk::RemoteConfigError::None});
}

void FirebaseSim::ServerError() {
  if (listeners_.empty()) return;
  queue_.Post(
      latency_,
      [this] { Notify(sdk::ConfigUpdateEventArgs{{}, sdk::RemoteConfigError::ConfigUpdateMessageInvalid}); },
      "a Remote Config update listener");
}

void FirebaseSim::Notify(const sdk::ConfigUpdateEventArgs& args) {
  // A listener may remove itself (or another) while it is called.
  std::vector<ListenerId> ids;
  for (const auto& [id, l] : listeners_) ids.push_back(id);
  for (ListenerId id : ids) {
    auto it = listeners_.find(id);
    if (it == listeners_.end()) continue;
    // Called through a copy, since a listener that removes itself destroys the function stored in
    // the map.
    ConfigUpdateListener l = it->second;
    Guarded("a Remote Config update listener", [&] { l(*this, args); });
  }
}

}  // namespace vh::sim
