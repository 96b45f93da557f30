#pragma once
// The simulated Firebase SDK: dependency check, Analytics, the crash-reporting flag and Remote Config
// with its real-time updates, behind the interfaces of platform/sdk/firebase.h.
//
// Every completion and listener call is delivered later, at the start of a frame, after `latency`
// seconds of game time (settings.json "firebase": {"simulatedLatency": s}, default 0.3). What is
// pending when the runtime ends is dropped.
//
// The Remote Config "server" is content/remote_config.json, replaced as a whole by remote_config.json
// in the data directory when that file exists (format: remote_config_file.h). The data-directory file
// is polled about once a second of game time: a change is a real-time update, a malformed file an
// update that carries an error (logged; the published values stay as they were). Scripts and tests
// publish values with Publish and script the next outcomes of dependency checks and fetches.
//
// Analytics events go to memory and, one JSON object a line, to analytics.jsonl in the data directory:
//   {"time":12.5,"name":"ad_impression","params":{"ad_platform":"AppLovin",...,"value":0.0015,...}}
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/subsystem.h"
#include "platform/sdk/firebase.h"
#include "platform/sim/json_lines_file.h"
#include "platform/sim/remote_config_file.h"
#include "platform/sim/sdk_callback_queue.h"

namespace vh {
class Runtime;
}

namespace vh::sim {

struct AnalyticsEvent {
  std::string name;
  std::vector<sdk::Parameter> parameters;  // in the order they were given
  double time = 0.0;                       // s of game time when logged
  std::string refused;  // why the real service would drop this event (analytics_names.h), or ""
};

class FirebaseSim final : public Subsystem,
                          public sdk::Firebase,
                          private sdk::Analytics,
                          private sdk::Crashlytics,
                          private sdk::RemoteConfigService {
 public:
  static constexpr double kDefaultLatency = 0.3;  // s
  static constexpr double kPollInterval = 1.0;    // s of game time between looks at the server file
  static constexpr const char* kServerFile = "remote_config.json";
  static constexpr const char* kEventsFile = "analytics.jsonl";

  // Reads the settings and the server files of rt's content and data directory, and becomes the
  // injected Firebase SDK until it is destroyed. Throws ContentError for a malformed
  // content/remote_config.json or setting; a malformed data-directory file is only logged.
  explicit FirebaseSim(Runtime& rt);
  ~FirebaseSim() override;
  FirebaseSim(const FirebaseSim&) = delete;
  FirebaseSim& operator=(const FirebaseSim&) = delete;

  // ---- scripting ----------------------------------------------------------------------------------
  // Outcome of the next dependency check that starts (queued in order; default: available).
  void QueueDependencyCheck(bool available);
  // Outcome of the next fetch that is asked for (queued in order; default: success). Fetches also
  // fail while the device is offline.
  void QueueFetch(bool succeeds);
  // The next activation fails with this message.
  void FailNextActivation(std::string why);
  // Publishes a value on the server: a real-time update.
  void Publish(const std::string& key, const std::string& value);
  void SetLatency(double seconds) { latency_ = seconds; }
  [[nodiscard]] double latency() const { return latency_; }
  // Looks at the data-directory server file now (the frame loop does it about once a second).
  void PollServerFile();

  // ---- what happened ------------------------------------------------------------------------------
  [[nodiscard]] const std::vector<AnalyticsEvent>& events() const { return events_; }
  // Events of that name since the last mark.
  [[nodiscard]] std::size_t CountSinceMark(std::string_view name) const;
  [[nodiscard]] const PublishedValues& server() const { return server_; }
  [[nodiscard]] const PublishedValues& active() const { return active_; }
  [[nodiscard]] bool analyticsCollectionEnabled() const { return collection_; }
  [[nodiscard]] bool uncaughtExceptionsFatal() const { return crashFatal_; }
  [[nodiscard]] std::size_t listenerCount() const { return listeners_.size(); }
  [[nodiscard]] std::size_t pendingCallbacks() const { return queue_.pending(); }
  // Event names the real service would refuse, each with why, in the order first logged.
  [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& refusedNames() const { return refusedNames_; }

  // ---- Subsystem ----------------------------------------------------------------------------------
  void OnFrameBegin() override;
  void OnMark() override { eventMark_ = events_.size(); }
  void Report(nlohmann::json& out) const override;

  // ---- sdk::Firebase ------------------------------------------------------------------------------
  void CheckAndFixDependenciesAsync(std::function<void(sdk::DependencyStatus)> done) override;
  sdk::FirebaseApp* DefaultInstance() override { return appReady_ ? &app_ : nullptr; }
  sdk::Analytics& analytics() override { return *this; }
  sdk::Crashlytics& crashlytics() override { return *this; }
  sdk::RemoteConfigService& remoteConfig() override { return *this; }

 private:
  struct FileStamp {
    bool exists = false;
    std::filesystem::file_time_type mtime{};
    std::uintmax_t size = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
  };

  // sdk::Analytics
  void SetAnalyticsCollectionEnabled(bool enabled) override { collection_ = enabled; }
  void LogEvent(std::string_view name) override;
  void LogEvent(std::string_view name, std::span<const sdk::Parameter> parameters) override;
  // sdk::Crashlytics
  void SetReportUncaughtExceptionsAsFatal(bool fatal) override { crashFatal_ = fatal; }
  // sdk::RemoteConfigService
  void FetchAsync(std::chrono::milliseconds cacheExpiration, FetchCallback done) override;
  void ActivateAsync(ActivateCallback done) override;
  [[nodiscard]] sdk::ConfigValue GetValue(std::string_view key) const override;
  [[nodiscard]] std::map<std::string, sdk::ConfigValue> AllValues() const override;
  [[nodiscard]] sdk::ConfigInfo Info() const override { return info_; }
  ListenerId AddConfigUpdateListener(ConfigUpdateListener listener) override;
  void RemoveConfigUpdateListener(ListenerId id) override;

  void FinishDependencyCheck(sdk::DependencyStatus status);
  void TakeFetch(double now);
  void ServerChanged();
  void ServerError();
  void DeliverUpdate();
  void Notify(const sdk::ConfigUpdateEventArgs& args);
  [[nodiscard]] bool Offline() const;
  [[nodiscard]] FileStamp Stamp() const;

  Runtime& rt_;
  sdk::Firebase* previous_ = nullptr;  // the SDK injected before this one
  SdkCallbackQueue queue_;
  double latency_ = kDefaultLatency;  // s

  // dependency check
  std::deque<sdk::DependencyStatus> dependencyOutcomes_;
  std::vector<std::function<void(sdk::DependencyStatus)>> checkWaiters_;
  bool checkRunning_ = false;
  bool appReady_ = false;
  sdk::FirebaseApp app_{"[DEFAULT]"};

  // analytics and crash reporting
  bool collection_ = true;
  bool crashFatal_ = false;
  std::vector<AnalyticsEvent> events_;
  std::vector<std::pair<std::string, std::string>> refusedNames_;  // flagged once per name
  std::size_t eventMark_ = 0;
  JsonLinesFile eventsFile_;

  // remote config
  PublishedValues contentServer_;  // content/remote_config.json
  PublishedValues server_;         // what is published now
  PublishedValues fetched_;        // the last fetch
  PublishedValues active_;         // the last activation
  bool fetchedPending_ = false;    // fetched_ has not been activated yet
  bool updatePending_ = false;     // a real-time update is on its way to the listeners
  std::deque<bool> fetchOutcomes_;
  std::optional<std::string> activationFailure_;
  sdk::ConfigInfo info_;            // fetchTime in ms of game time
  double lastFetchAt_ = -1.0;       // s of game time of the last successful fetch; < 0: none
  std::map<ListenerId, ConfigUpdateListener> listeners_;
  ListenerId nextListener_ = 1;
  std::filesystem::path serverFile_;  // the data directory's remote_config.json
  FileStamp serverStamp_;
  double nextPoll_ = 0.0;  // s of game time
};

}  // namespace vh::sim
