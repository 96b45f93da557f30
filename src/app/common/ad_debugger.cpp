/*
 * Gathers the ad state into one JSON object from three sources: the hub's request log, the
 * plugin's ad units found in the runtime, and the HybridAdManager instance. DescribeAdDebug takes
 * a fresh snapshot on each call and hands the hub to the helpers, which share its clock so that
 * ages and times agree. Without a hub the units are still listed, timed by the runtime clock,
 * while the networks and the timeline come out empty.
 */
#include "app/common/ad_debugger.h"

#include <set>
#include <string>

#include "platform/core/runtime.h"
#include "platform/sim/ad_network_hub.h"
#include "platform/sim/max_sim.h"
#include "plugin/ads/abstract_ad.h"
#include "plugin/ads/admob_banner_ads.h"
#include "plugin/ads/admob_full_screen_ads.h"
#include "plugin/ads/hybrid_ad_manager.h"

namespace vh {
namespace {

// The isTestAd flag sits on the two AdMob classes, so the concrete type has to be found by cast.
// Any other unit gives false; for MAX, test mode comes from the device list in Networks instead.
bool UsesTestAds(const VelmoraPlugin::AbstractAd& ad) {
  if (const auto* f = dynamic_cast<const VelmoraPlugin::AdMobFullScreenAd*>(&ad)) return f->isTestAd;
  if (const auto* v = dynamic_cast<const VelmoraPlugin::AdMobAdView*>(&ad)) return v->isTestAd;
  return false;
}

// The unit's last failed load as the plugin heard it, or "".
std::string LastPluginError(const VelmoraPlugin::AdUnitStats& s) {
  // Searching from the back finds the latest failure. A later success does not clear it: a failure
  // followed by "fill" and "pending" still returns the failure.
  for (auto it = s.requests.rbegin(); it != s.requests.rend(); ++it)
    if (it->outcome != "fill" && it->outcome != "pending") return it->adUnitId + ": " + it->outcome;
  return "";
}

nlohmann::json Units(Runtime& rt, const sim::AdNetworkHub* hub) {
  nlohmann::json units = nlohmann::json::object();
  const double now = hub ? hub->now() : rt.clock().time;
  for (VelmoraPlugin::AbstractAd* ad : rt.FindObjectsOfType<VelmoraPlugin::AbstractAd>(true)) {
    nlohmann::json ids = nlohmann::json::object();
    for (const std::string& id : ad->adIds) ids[id] = hub ? hub->requestLog().IdJson(id, now) : nlohmann::json::object();
    // Priority is an index into adIds and may lie outside it. With three ids, 0 to 2 name an id,
    // while -1 or 3 gives an empty string.
    std::string trying = ad->Priority >= 0 && ad->Priority < static_cast<int>(ad->adIds.size())
                             ? ad->adIds[static_cast<std::size_t>(ad->Priority)]
                             : "";
    // Entries are keyed by classification, so a later unit with the same classification replaces
    // the earlier one.
    units[ad->Classification()] = {{"object", ad->gameObject().Path()},
                     {"enabled", ad->enableThisAd},
                     {"isInit", ad->isInit},
                     {"test_ads", UsesTestAds(*ad)},
                     {"Priority", ad->Priority},
                     {"trying", trying},
                     {"CurrAdId", ad->CurrAdId},
                     {"AdReady", ad->AdReady()},
                     {"LoadingCycleRunning", ad->LoadingCycleRunning()},
                     {"load_in_flight", ad->LoadInFlight()},
                     {"last_error", LastPluginError(ad->stats())},
                     {"fills", ad->stats().fills},
                     {"shows", ad->stats().shows},
                     {"ids", std::move(ids)}};
  }
  return units;
}

nlohmann::json Networks(Runtime& rt, const sim::AdNetworkHub& hub) {
  nlohmann::json admob = hub.requestLog().NetworkJson("Admob", hub.now());
  bool admobTest = false;
  // One AdMob unit on test ids is enough to put the whole network in test mode.
  for (VelmoraPlugin::AbstractAd* ad : rt.FindObjectsOfType<VelmoraPlugin::AbstractAd>(true))
    admobTest = admobTest || (ad->mediationNetwork == VelmoraPlugin::MediationNetwork::Admob && UsesTestAds(*ad));
  admob["test_mode"] = admobTest;  // a unit loads the network's published test ids
  admob["test_device_ids"] = nlohmann::json::array();

  nlohmann::json max = hub.requestLog().NetworkJson("AppLovinMax", hub.now());
  nlohmann::json testIds = nlohmann::json::array();
  if (const auto* sim = rt.GetSubsystem<sim::MaxSim>())
    for (const std::string& id : sim->testDeviceAdvertisingIdentifiers()) testIds.push_back(id);
  max["test_mode"] = !testIds.empty();  // MAX serves test ads to the listed devices
  max["test_device_ids"] = std::move(testIds);
  return {{"Admob", std::move(admob)}, {"AppLovinMax", std::move(max)}};
}

// The timeline: the most recent requests of every id, oldest first.
nlohmann::json Timeline(const sim::AdNetworkHub& hub, std::size_t most) {
  const auto& all = hub.requestLog().requests();
  // The comparison comes before the subtraction because the sizes are unsigned. With a limit of
  // 60, 75 requests start at index 15 and 40 requests start at 0.
  std::size_t first = all.size() > most ? all.size() - most : 0;
  nlohmann::json out = nlohmann::json::array();
  for (std::size_t i = first; i < all.size(); ++i) {
    nlohmann::json r = sim::AdRequestLog::ToJson(all[i], hub.now());
    // The timeline mixes the ids of both networks, so each entry has to name its own.
    r["network"] = all[i].network;
    r["id"] = all[i].adUnitId;
    out.push_back(std::move(r));
  }
  return out;
}

}  // namespace

nlohmann::json DescribeAdDebug(Runtime& rt) {
  const sim::AdNetworkHub* hub = sim::AdNetworkHub::Find(rt);
  nlohmann::json j;
  j["time"] = hub ? hub->now() : rt.clock().time;
  j["networks"] = hub ? Networks(rt, *hub) : nlohmann::json::object();
  j["units"] = Units(rt, hub);
  // With no manager the key is still present, as null. The cast only tells whether a reward
  // callback is set; it does not run it.
  if (VelmoraPlugin::HybridAdManager* m = VelmoraPlugin::HybridAdManager::InstanceOrNull())
    j["manager"] = {{"IsAppInBackgroundForShowingAds", m->IsAppInBackgroundForShowingAds},
                    {"reward_callback_pending", static_cast<bool>(m->_rewardedAdCompletedCallBackDelegate)},
                    {"rewarded_ready", m->IsRewardedReady()}};
  else
    j["manager"] = nullptr;
  j["timeline"] = hub ? Timeline(*hub, 60) : nlohmann::json::array();
  return j;
}

}  // namespace vh
