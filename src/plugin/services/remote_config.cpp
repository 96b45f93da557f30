/*
 * Keeps a local copy of the active Remote Config values and answers typed lookups from it. Start
 * leads through the dependency check to OnDependenciesChecked, which registers the update listener
 * and begins the first fetch. Both the fetch and later updates end in an activation whose callback
 * replaces the map and sets _isConfigFetched. The getters share Find, and a null from it means the
 * caller's default. Each callback holds a Ref, since the object may be destroyed while a request
 * runs.
 */
#include "plugin/services/remote_config.h"

#include <chrono>

#include <fmt/format.h>

#include "platform/sdk/firebase.h"

namespace vh::VelmoraPlugin {
namespace {

sdk::RemoteConfigService& Service() { return sdk::FirebaseSdk().remoteConfig(); }

// The service's full set of active values, as the object keeps them.
std::map<std::string, sdk::ConfigValue, std::less<>> ActiveValues() {
  // Held in a local so that begin and end belong to one and the same result.
  auto all = Service().AllValues();
  return {all.begin(), all.end()};
}

}  // namespace

void RemoteConfig::Start() {
  // Continuations hold the object weakly: one that finds it destroyed does nothing.
  Ref<RemoteConfig> self(this);
  sdk::FirebaseSdk().CheckAndFixDependenciesAsync([self](sdk::DependencyStatus) {
    // Whatever the outcome: remote config has its own start.
    if (RemoteConfig* rc = self.get()) rc->OnDependenciesChecked();
  });
}

void RemoteConfig::OnDependenciesChecked() {
  Ref<RemoteConfig> self(this);
  listener_ = Service().AddConfigUpdateListener(
      [self](sdk::RemoteConfigService& sender, const sdk::ConfigUpdateEventArgs& args) {
        if (RemoteConfig* rc = self.get()) rc->ConfigUpdateListenerEventHandler(sender, args);
      });
  Debug::Log("Firebase initialized, fetching Remote Config values...");
  FetchAndStoreRemoteConfigValues();
  // Set after listener_ has its id, because OnDestroy takes this flag as proof that there is a
  // listener to remove.
  isInit = true;
}

void RemoteConfig::OnDestroy() {
  // An object destroyed before its dependency check ended has registered nothing, and listener_ is
  // still 0.
  if (isInit) Service().RemoveConfigUpdateListener(listener_);
}

void RemoteConfig::FetchAndStoreRemoteConfigValues() {
  Ref<RemoteConfig> self(this);
  // A zero cache expiration: always ask the server, never answer from a cached fetch.
  Service().FetchAsync(std::chrono::milliseconds(0), [self](const sdk::TaskResult&) {
    if (!self) return;
    // The task result is ignored; the service's own fetch status decides. On a failure the values
    // and the flag stay as they were, so readers keep what an earlier activation gave them.
    if (Service().Info().lastFetchStatus != sdk::LastFetchStatus::Success) {
      Debug::LogWarning("Remote Config fetch failed or no new data was fetched.");
      return;
    }
    Service().ActivateAsync([self](const sdk::ActivateResult&) {
      RemoteConfig* rc = self.get();
      if (!rc) return;
      Debug::Log("Remote Config values fetched and activated.");
      rc->_isConfigFetched = true;
      // The whole map is replaced, not merged: a key missing from the new set is no longer found,
      // and its readers fall back to their defaults.
      rc->_remoteConfigValues = ActiveValues();
    });
  });
}

void RemoteConfig::ConfigUpdateListenerEventHandler(sdk::RemoteConfigService& sender,
                                                    const sdk::ConfigUpdateEventArgs& args) {
  // After an error the update's key list is not read and the current values stay in use.
  if (args.error != sdk::RemoteConfigError::None) {
    Debug::LogErrorf("Error occurred while listening: {0}", sdk::ToString(args.error));
    return;
  }
  std::string keys;
  // The separator goes before every key but the first: "a" and "b" give "a, b".
  for (const std::string& k : args.update.updatedKeys) keys += (keys.empty() ? "" : ", ") + k;
  Debug::Log("Updated keys: " + keys);
  Ref<RemoteConfig> self(this);
  // The keys just logged still read as their old values until this activation ends and the map is
  // copied again.
  sender.ActivateAsync([self](const sdk::ActivateResult& result) {
    RemoteConfig* rc = self.get();
    if (!rc) return;
    if (result.faulted) {
      Debug::LogError("Error activating Remote Config values: " + result.error);
      return;
    }
    Debug::Log("Remote Config values updated and activated.");
    rc->_remoteConfigValues = ActiveValues();
    rc->_isConfigFetched = true;
  });
}

// The pointer leads into the map, which the next activation replaces. Use it at once, as the
// getters do, and never store it.
const sdk::ConfigValue* RemoteConfig::Find(std::string_view key) const {
  if (!_isConfigFetched) return nullptr;
  // The map's std::less<> comparator lets a string_view be looked up without building a
  // std::string.
  auto it = _remoteConfigValues.find(key);
  return it == _remoteConfigValues.end() ? nullptr : &it->second;
}

bool RemoteConfig::GetRemoteConfigBool(std::string_view key, bool defaultValue) {
  // The default covers only a key that is not found. A published value of another kind is left to
  // the conversion of ConfigValue.
  if (const sdk::ConfigValue* v = Find(key)) return v->BooleanValue();
  Debug::LogWarningf("Key {0} not found in Remote Config or values not fetched. Returning default value: {1}", key,
                     defaultValue ? "True" : "False");
  return defaultValue;
}

std::int64_t RemoteConfig::GetRemoteConfigLong(std::string_view key, std::int64_t defaultValue) {
  if (const sdk::ConfigValue* v = Find(key)) return v->LongValue();
  Debug::LogWarningf("Key {0} not found in Remote Config or values not fetched. Returning default value: {1}", key,
                     defaultValue);
  return defaultValue;
}

std::string RemoteConfig::GetRemoteConfigString(std::string_view key, std::string_view defaultValue) {
  if (const sdk::ConfigValue* v = Find(key)) return v->StringValue();
  Debug::LogWarning("Key " + std::string(key) +
                    " not found in Remote Config or values not fetched. Returning default value: " +
                    std::string(defaultValue));
  return std::string(defaultValue);
}

double RemoteConfig::GetRemoteConfigDouble(std::string_view key, double defaultValue) {
  if (const sdk::ConfigValue* v = Find(key)) return v->DoubleValue();
  Debug::LogWarningf("Key {0} not found in Remote Config or values not fetched. Returning default value: {1}", key,
                     defaultValue);
  return defaultValue;
}

void RegisterRemoteConfig() {
  auto b = TypeRegistry::Get().Register<RemoteConfig>("RemoteConfig");
  WithSingeltonFields(b)
      .Property("_remoteConfigValues",
                [](RemoteConfig& rc) {
                  // A size above 1 means an entry already follows the brace, so a comma is due:
                  // two entries print as "{a: 1, b: 2}", in key order.
                  std::string s = "{";
                  for (const auto& [k, v] : rc._remoteConfigValues)
                    s += (s.size() > 1 ? ", " : "") + k + ": " + v.StringValue();
                  return s + "}";
                })
      .Field("_isConfigFetched", &RemoteConfig::_isConfigFetched)
      .Field("isInit", &RemoteConfig::isInit)
      .Handler("FetchAndStoreRemoteConfigValues", &RemoteConfig::FetchAndStoreRemoteConfigValues);
}

}  // namespace vh::VelmoraPlugin
