#pragma once
// The Firebase SDK as the game calls it: the dependency check, the default app, Analytics, the
// crash-reporting flag and Remote Config (firebase_remote_config.h).
//
// Game code reaches the SDK through FirebaseSdk(); the app injects the implementation at start-up
// (the simulation, or one day the Android binding). Completions come later, on the main thread, from
// the runtime's frame, and what is pending when the SDK goes away is dropped without a call.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/sdk/firebase_remote_config.h"

namespace vh::sdk {

enum class DependencyStatus : std::uint8_t {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavailableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdaterequired = 5,
  UnavailableUpdating = 6,
  UnavailableOther = 7,
};
// The enumerator's name ("UnavailableOther").
std::string_view ToString(DependencyStatus status);

struct FirebaseApp {
  std::string name;  // "[DEFAULT]"
};

// One event parameter: text, 64-bit integer or double.
struct Parameter {
  using Value = std::variant<std::string, std::int64_t, double>;
  std::string name;
  Value value;

  Parameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  Parameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
  Parameter(std::string n, std::int64_t v) : name(std::move(n)), value(v) {}
  Parameter(std::string n, double v) : name(std::move(n)), value(v) {}
  friend bool operator==(const Parameter&, const Parameter&) = default;
};

class Analytics {
 public:
  virtual ~Analytics() = default;
  // Collection is on unless switched off; events logged while it is off are not collected.
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void LogEvent(std::string_view name) = 0;
  // Parameters keep their order.
  virtual void LogEvent(std::string_view name, std::span<const Parameter> parameters) = 0;
};

class Crashlytics {
 public:
  virtual ~Crashlytics() = default;
  virtual void SetReportUncaughtExceptionsAsFatal(bool fatal) = 0;
};

class Firebase {
 public:
  virtual ~Firebase() = default;
  // Checks (and where it can, fixes) the platform dependencies of the SDK. Requests made while a
  // check is running share its result, as on the device.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
  // The default app once the dependencies are available; nullptr before.
  virtual FirebaseApp* DefaultInstance() = 0;
  virtual Analytics& analytics() = 0;
  virtual Crashlytics& crashlytics() = 0;
  virtual RemoteConfigService& remoteConfig() = 0;
};

// The injected SDK; with none injected, an inert one that completes nothing and records nothing.
Firebase& FirebaseSdk();
// nullptr restores the inert SDK. The implementation must outlive its injection.
void SetFirebaseSdk(Firebase* sdk);
[[nodiscard]] Firebase* InjectedFirebaseSdk();

}  // namespace vh::sdk
