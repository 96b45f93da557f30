#pragma once
// Remote switches of the ad features, read from Firebase Remote Config. At start the object fetches
// and activates the published values once; afterwards it follows the service's real-time updates.
// Readers ask by key every time they need a value and pass their own default, which they get (with
// a warning) until a fetch has been activated and whenever the key is not published.
//
//   RemoteConfig::Instance().GetRemoteConfigBool("Show_Ads", true);
//   RemoteConfig::Instance().GetRemoteConfigLong("Ad_Manager_Loading_Time", 0);
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "plugin/base/singelton.h"
#include "platform/sdk/firebase_remote_config.h"

namespace vh::VelmoraPlugin {

class RemoteConfig final : public Singelton<RemoteConfig> {
 public:
  // The active values after the last successful activation, replaced as a whole each time.
  std::map<std::string, sdk::ConfigValue, std::less<>> _remoteConfigValues;
  bool _isConfigFetched = false;  // true from the first successful activation on
  bool isInit = false;            // true once the update listener is registered

  [[nodiscard]] bool GetRemoteConfigBool(std::string_view key, bool defaultValue);
  [[nodiscard]] std::int64_t GetRemoteConfigLong(std::string_view key, std::int64_t defaultValue);
  [[nodiscard]] std::string GetRemoteConfigString(std::string_view key, std::string_view defaultValue);
  [[nodiscard]] double GetRemoteConfigDouble(std::string_view key, double defaultValue);

  // Fetches with a cache expiration of zero and activates what came back.
  void FetchAndStoreRemoteConfigValues();
  // The service's real-time listener: logs the update and activates it.
  void ConfigUpdateListenerEventHandler(sdk::RemoteConfigService& sender, const sdk::ConfigUpdateEventArgs& args);

  void Start() override;
  void OnDestroy() override;

 private:
  void OnDependenciesChecked();
  const sdk::ConfigValue* Find(std::string_view key) const;

  sdk::RemoteConfigService::ListenerId listener_ = 0;
};

void RegisterRemoteConfig();

}  // namespace vh::VelmoraPlugin
