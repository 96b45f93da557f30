#pragma once
// The Firebase Remote Config service as the game calls it: fetch, activate, typed reads of the active
// values and a real-time update listener.
//
// Completions and listener calls come later, on the main thread, from the runtime's frame; none is
// made from inside the call that asked for it. What is pending when the service goes away (the
// runtime ends) is dropped without a call, so a continuation never outlives the SDK.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vh::sdk {

// Where a value came from.
enum class ValueSource : std::uint8_t {
  StaticValue = 0,   // no such key: the service's static default ("" / false / 0)
  RemoteValue = 1,   // an activated value from the server
  DefaultValue = 2,  // an in-app default given with SetDefaults
};

// One value as the service stores it: text, converted on each read the way the service does.
class ConfigValue {
 public:
  ConfigValue() = default;
  ConfigValue(std::string data, ValueSource source) : data_(std::move(data)), source_(source) {}

  // True for "1", "true", "t", "yes", "y", "on" in any case; false for everything else.
  [[nodiscard]] bool BooleanValue() const;
  // The text as a 64-bit decimal integer ("12", "-3"); 0 when it is not one ("1.5", "", "12abc").
  [[nodiscard]] std::int64_t LongValue() const;
  // The text as a decimal floating-point number (surrounding blanks allowed); 0 when it is not one.
  [[nodiscard]] double DoubleValue() const;
  [[nodiscard]] const std::string& StringValue() const { return data_; }
  [[nodiscard]] ValueSource Source() const { return source_; }

  friend bool operator==(const ConfigValue&, const ConfigValue&) = default;

 private:
  std::string data_;
  ValueSource source_ = ValueSource::StaticValue;
};

enum class LastFetchStatus : std::uint8_t { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason : std::uint8_t { Invalid = 0, Throttled = 1, Error = 2 };

struct ConfigInfo {
  std::uint64_t fetchTime = 0;  // ms since the epoch of the last successful fetch; 0: never
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  std::uint64_t throttledEndTime = 0;  // ms since the epoch; 0: not throttled
};

// Error codes of the real-time update stream.
enum class RemoteConfigError : std::uint8_t {
  None = 0,
  Unknown = 1,
  ConfigUpdateStreamError = 2,
  ConfigUpdateMessageInvalid = 3,
  ConfigUpdateNotFetched = 4,
  ConfigUpdateUnavailable = 5,
};
// The enumerator's name ("ConfigUpdateMessageInvalid").
std::string_view ToString(RemoteConfigError error);

struct ConfigUpdate {
  std::vector<std::string> updatedKeys;  // keys added, removed or changed against the active values
};

struct ConfigUpdateEventArgs {
  ConfigUpdate update;
  RemoteConfigError error = RemoteConfigError::None;
};

// The end of an asynchronous call: faulted with a message, or completed.
struct TaskResult {
  bool faulted = false;
  std::string error;  // why, when faulted
};

struct ActivateResult : TaskResult {
  bool activated = false;  // false: the fetched values were already active (or nothing was fetched)
};

class RemoteConfigService {
 public:
  using FetchCallback = std::function<void(const TaskResult&)>;
  using ActivateCallback = std::function<void(const ActivateResult&)>;
  using ConfigUpdateListener = std::function<void(RemoteConfigService& sender, const ConfigUpdateEventArgs& args)>;
  using ListenerId = std::uint64_t;

  virtual ~RemoteConfigService() = default;

  // Fetches the published values unless a fetch younger than cacheExpiration is cached (zero: always
  // ask the server). The outcome is also in Info().lastFetchStatus; fetched values wait for
  // ActivateAsync.
  virtual void FetchAsync(std::chrono::milliseconds cacheExpiration, FetchCallback done) = 0;
  // Makes the last fetched values the active ones.
  virtual void ActivateAsync(ActivateCallback done) = 0;

  // An active value; a key that is not active reads as the static value ("", StaticValue).
  [[nodiscard]] virtual ConfigValue GetValue(std::string_view key) const = 0;
  // Every active value by key.
  [[nodiscard]] virtual std::map<std::string, ConfigValue> AllValues() const = 0;
  [[nodiscard]] virtual ConfigInfo Info() const = 0;

  // The real-time listener: called when the published values change (after the service has fetched
  // them, before activation) or when the update stream fails.
  virtual ListenerId AddConfigUpdateListener(ConfigUpdateListener listener) = 0;
  virtual void RemoveConfigUpdateListener(ListenerId id) = 0;
};

}  // namespace vh::sdk
