/*
 * Turns AdMob's initialisation answer into log lines and a verdict: only a null status counts as
 * failure, so an adapter that is not ready still lets loading begin.
 */
#include "plugin/ads/admob_start.h"

#include "platform/core/log.h"

namespace vh::VelmoraPlugin {

bool ReportAdMobAdapters(const sdk::admob::InitializationStatus* status) {
  if (!status) {
    Debug::LogError("Google Mobile Ads initialization failed.");
    return false;
  }
  for (const auto& [name, adapter] : status->adapterStatusMap) {
    if (adapter.initializationState == sdk::admob::AdapterState::Ready) Debug::Log("Adapter: " + name + " is initialized.");
    else Debug::Log("Adapter: " + name + " not ready.");
  }
  return true;
}

}  // namespace vh::VelmoraPlugin
