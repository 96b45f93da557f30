/*
 * Keeps one process-wide pointer to the Firebase implementation and falls back to an inert object
 * while it is null, so callers always get a usable reference. The inert object drops callbacks
 * without running them, so code that waits for a completion stays waiting until a real SDK is
 * injected and asked again.
 */
#include "platform/sdk/firebase.h"

#include <array>

namespace vh::sdk {
namespace {

// Stands in while no SDK is injected (unit tests of game code): every request is accepted and never
// completes, events go nowhere, and nothing is ever fetched.
class InertRemoteConfig final : public RemoteConfigService {
 public:
  void FetchAsync(std::chrono::milliseconds, FetchCallback) override {}
  void ActivateAsync(ActivateCallback) override {}
  [[nodiscard]] ConfigValue GetValue(std::string_view) const override { return {}; }
  [[nodiscard]] std::map<std::string, ConfigValue> AllValues() const override { return {}; }
  [[nodiscard]] ConfigInfo Info() const override { return {}; }
  // Ids count up from 1, so each caller gets a distinct one although the listener itself is
  // dropped.
  ListenerId AddConfigUpdateListener(ConfigUpdateListener) override { return ++next_; }
  void RemoveConfigUpdateListener(ListenerId) override {}

 private:
  ListenerId next_ = 0;
};

// One object plays three roles: analytics() and crashlytics() return it under its other base
// classes, which are private and so reachable only through those calls.
class InertFirebase final : public Firebase, Analytics, Crashlytics {
 public:
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)>) override {}
  FirebaseApp* DefaultInstance() override { return nullptr; }
  Analytics& analytics() override { return *this; }
  Crashlytics& crashlytics() override { return *this; }
  RemoteConfigService& remoteConfig() override { return remote_; }

  void SetAnalyticsCollectionEnabled(bool) override {}
  void LogEvent(std::string_view) override {}
  void LogEvent(std::string_view, std::span<const Parameter>) override {}
  void SetReportUncaughtExceptionsAsFatal(bool) override {}

 private:
  InertRemoteConfig remote_;
};

// Not owned: replacing or clearing it destroys nothing.
Firebase* g_injected = nullptr;

}  // namespace

std::string_view ToString(DependencyStatus status) {
  static constexpr std::array<std::string_view, 8> kNames = {
      "Available",           "UnavailableDisabled",       "UnavailableInvalid",   "UnavailableMissing",
      "UnavailablePermission", "UnavailableUpdaterequired", "UnavailableUpdating", "UnavailableOther"};
  auto i = static_cast<std::size_t>(status);
  return i < kNames.size() ? kNames[i] : "UnavailableOther";
}

Firebase& FirebaseSdk() {
  // Built on the first call and kept from then on. A reference taken before SetFirebaseSdk still
  // names the earlier object, so ask again after a change.
  static InertFirebase inert;
  return g_injected ? *g_injected : inert;
}

void SetFirebaseSdk(Firebase* sdk) { g_injected = sdk; }
Firebase* InjectedFirebaseSdk() { return g_injected; }

}  // namespace vh::sdk
