/*
 * Builds a JSON snapshot of the ads' state by joining two sides: the plugin's own units, with
 * their counters and the manager's tables, and the simulated networks' hub, with its request log
 * and the views on screen. DescribeAdDebug is the entry; it sweeps the request log, names the
 * units once and hands that list to the helpers that build the sections, so a unit carries the
 * same name throughout the report. Hub and manager may both be absent, and the sections then
 * shrink to fallbacks instead of failing. ReadableSeconds stands apart and turns a duration into
 * short text.
 */
#include "app/common/ad_debugger.h"

#include <cmath>
#include <map>
#include <set>
#include <string>

#include <fmt/format.h>

#include "platform/core/runtime.h"
#include "platform/sim/ad_network_hub.h"
#include "platform/sim/max_sim.h"
#include "plugin/ads/abstract_ad.h"
#include "plugin/ads/admob_banner_ads.h"
#include "plugin/ads/admob_full_screen_ads.h"
#include "plugin/ads/hybrid_ad_manager.h"
#include "plugin/ads/max_banner_ads.h"
#include "plugin/services/remote_config.h"

namespace vh {
namespace {

using VelmoraPlugin::AbstractAd;

// Only the two AdMob base classes carry an isTestAd flag here, so any other unit gives false; for
// MAX, Networks derives test mode from the device list instead.
bool UsesTestAds(const AbstractAd& ad) {
  if (const auto* f = dynamic_cast<const VelmoraPlugin::AdMobFullScreenAd*>(&ad)) return f->isTestAd;
  if (const auto* v = dynamic_cast<const VelmoraPlugin::AdMobAdView*>(&ad)) return v->isTestAd;
  return false;
}

bool IsView(const AbstractAd& ad) {
  return ad.adType == VelmoraPlugin::AdType::Banner || ad.adType == VelmoraPlugin::AdType::MREC;
}

// The unit's last failed load as the plugin heard it, or "".
std::string LastPluginError(const VelmoraPlugin::AdUnitStats& s) {
  // Walks from the newest request back and skips fills and pending ones, so an old failure is
  // still reported after a later load succeeded.
  for (auto it = s.requests.rbegin(); it != s.requests.rend(); ++it)
    if (it->outcome != "fill" && it->outcome != "pending") return it->adUnitId + ": " + it->outcome;
  return "";
}

// Impressions, revenue and eCPM (revenue per thousand impressions) of a tally.
nlohmann::json Money(int impressions, double revenue) {
  // The eCPM of 4 impressions earning 0.02 is 0.02 / 4 * 1000 = 5. With no impressions it is 0,
  // which avoids a division by zero.
  return {{"impressions", impressions},
          {"revenue", revenue},
          {"ecpm", impressions > 0 ? revenue / impressions * 1000.0 : 0.0}};
}

// Where each unit stands, as one word the networks' inspectors would use.
struct UnitState {
  std::string state;
  // Any negative value means no retry is scheduled; Units writes it as null.
  double retryIn = -1;  // s of game time, when a retry is scheduled
};

// The first matching test wins, so the order is the rule: what is on screen outranks ready, ready
// outranks loading, and the reasons for standing still come last. Without a hub nothing can be
// reported as on screen.
UnitState StateOf(const AbstractAd& ad, const sim::AdNetworkHub* hub, double gameNow) {
  if (!ad.enableThisAd) return {"disabled"};
  if (!ad.isInit) return {"not initialised"};
  if (hub) {
    // The hub knows ad unit ids, not plugin units, so the match goes through RequestsWith. Views
    // are excluded here because they are looked up in the hub's list of views below.
    if (const auto* show = hub->OnScreen(); show && !IsView(ad) && ad.RequestsWith(show->adUnitId)) return {"on screen"};
    if (IsView(ad))
      for (const auto& [key, v] : hub->views())
        if (v.visible && ad.RequestsWith(v.adUnitId)) return {"on screen"};
  }
  if (ad.AdReady()) return {"ready"};
  if (ad.LoadInFlight()) return {"loading"};
  const auto& s = ad.stats();
  // retryAt is on the game clock, so gameNow must be too. With retryAt 42 and gameNow 30 the unit
  // reports a retry in 12 s; a negative or already passed retryAt falls through to the reasons
  // below.
  if (s.retryAt >= 0 && s.retryAt >= gameNow) return {"retry scheduled", s.retryAt - gameNow};
  if (s.lastSkip == "remote switch") return {"refused by remote switch"};
  if (s.lastSkip == "offline") return {"offline"};
  if (s.listRanOut) return {"exhausted"};
  return {"idle"};
}

// The units by the name the report gives them: the classification, and "#2", "#3" for a second
// and third unit of the same classification (a scene may hold two; both are shown).
std::vector<std::pair<std::string, AbstractAd*>> NamedUnits(Runtime& rt) {
  // These names become keys of the JSON object in Units, so they must be unique or one unit would
  // overwrite another. The numbers follow the order in which the runtime returns the units.
  std::vector<std::pair<std::string, AbstractAd*>> out;
  std::map<std::string, int> seen;
  for (AbstractAd* ad : rt.FindObjectsOfType<AbstractAd>(true)) {
    std::string name = ad->Classification();
    int n = ++seen[name];
    out.emplace_back(n == 1 ? name : fmt::format("{} #{}", name, n), ad);
  }
  return out;
}

// The manager's tables: which unit serves each tier, and each view per network.
struct Serving {
  std::map<const AbstractAd*, std::string> serves;  // unit → "Interstitial Hi", "Banner AppLovinMax"
  std::map<std::string, const AbstractAd*> byKey;   // the same, the other way
};

// Entries whose reference yields null are left out, and a null manager gives empty maps. A unit
// found in several entries keeps the last key in serves, while byKey holds every entry.
Serving ServingUnits(const VelmoraPlugin::HybridAdManager* m) {
  Serving s;
  if (!m) return s;
  auto tiers = [&](const char* format, const VelmoraPlugin::TierTable& t) {
    for (const auto& [tier, ref] : t)
      if (const AbstractAd* ad = ref.get()) {
        std::string key = std::string(format) + " " + std::string(ToString(tier));
        s.serves[ad] = key;
        s.byKey[key] = ad;
      }
  };
  auto networks = [&](const char* format, const VelmoraPlugin::HybridAdManager::NetworkTable& t) {
    for (const auto& [network, ref] : t)
      if (const AbstractAd* ad = ref.get()) {
        std::string key = std::string(format) + " " + std::string(ToString(network));
        s.serves[ad] = key;
        s.byKey[key] = ad;
      }
  };
  // TableKey builds its keys from ToString(adType), so these prefixes have to be spelled exactly
  // as that function spells the types, or the search for a shadowing unit finds nothing.
  tiers("Splash", m->SplashDictionary);
  tiers("Interstitial", m->InterstitialDictionary);
  tiers("RewardedVideo", m->RewardedDictionary);
  networks("Banner", m->BannersDictionary);
  networks("MREC", m->MRecDictionary);
  return s;
}

// The table key a unit would take: the tier of a full-screen unit, the network of a view.
std::string TableKey(const AbstractAd& ad) {
  return std::string(ToString(ad.adType)) + " " +
         std::string(IsView(ad) ? ToString(ad.mediationNetwork) : ToString(ad.adPriority));
}

nlohmann::json Units(Runtime& rt, sim::AdNetworkHub* hub, const std::vector<std::pair<std::string, AbstractAd*>>& named) {
  nlohmann::json units = nlohmann::json::object();
  // Two clocks are needed: request ages use the hub's clock, while retries are scheduled in game
  // time.
  const double now = hub ? hub->now() : rt.clock().realtime;
  const double gameNow = rt.clock().time;
  const auto* manager = VelmoraPlugin::HybridAdManager::InstanceOrNull();
  Serving serving = ServingUnits(manager);
  std::map<const AbstractAd*, std::string> nameOf;
  for (const auto& [name, ad] : named) nameOf[ad] = name;
  for (const auto& [name, ad] : named) {
    nlohmann::json ids = nlohmann::json::object();
    nlohmann::json waterfall = nlohmann::json::array();
    for (std::size_t k = 0; k < ad->adIds.size(); ++k) {
      const std::string& id = ad->adIds[k];
      // Without a hub the stand-alone object still holds "requested", because the waterfall entry
      // below reads that field. It must be read before d is moved into ids.
      nlohmann::json d = hub ? hub->requestLog().IdJson(id, now) : nlohmann::json{{"requested", false}};
      d["index"] = k;
      waterfall.push_back({{"index", k}, {"id", id}, {"requested", d["requested"]}});
      // An id listed twice in adIds keeps one entry here, with the later index, while the
      // waterfall array shows both positions.
      ids[id] = std::move(d);
    }
    // Priority is used as an index into adIds; outside that range, as with an empty list, the
    // report gives an empty string.
    std::string trying = ad->Priority >= 0 && ad->Priority < static_cast<int>(ad->adIds.size())
                             ? ad->adIds[static_cast<std::size_t>(ad->Priority)]
                             : "";
    const auto& s = ad->stats();
    UnitState st = StateOf(*ad, hub, gameNow);
    nlohmann::json u = {{"classification", ad->Classification()},
                        {"object", ad->gameObject().Path()},
                        {"enabled", ad->enableThisAd},
                        {"isInit", ad->isInit},
                        {"test_ads", UsesTestAds(*ad)},
                        {"state", st.state},
                        {"Priority", ad->Priority},
                        {"trying", trying},
                        {"CurrAdId", ad->CurrAdId},
                        {"AdReady", ad->AdReady()},
                        {"LoadingCycleRunning", ad->LoadingCycleRunning()},
                        {"load_in_flight", ad->LoadInFlight()},
                        {"last_error", LastPluginError(s)},
                        {"fills", s.fills},
                        {"shows", s.shows},
                        {"display_failures", s.displayFailures},
                        {"revenue_unknown", s.revenueUnknown},
                        {"waterfall", std::move(waterfall)},
                        {"ids", std::move(ids)}};
    u.update(Money(s.paidImpressions, s.revenue));
    u["retry_in"] = st.retryIn >= 0 ? nlohmann::json(st.retryIn) : nlohmann::json();
    if (manager) {
      auto it = serving.serves.find(ad);
      u["serves"] = it != serving.serves.end() ? nlohmann::json(it->second) : nlohmann::json();
      // A unit that lost its table entry to another one: it never serves, which is not a fault of its own.
      auto winner = serving.byKey.find(TableKey(*ad));
      // Filled only when the unit serves no entry, another unit holds the key it would take, and
      // that unit is among the named ones. The last test matters because nameOf[] would otherwise
      // insert an empty name.
      u["shadowed_by"] = it == serving.serves.end() && winner != serving.byKey.end() && nameOf.count(winner->second)
                             ? nlohmann::json(nameOf[winner->second] + " (" + winner->second->gameObject().Path() + ")")
                             : nlohmann::json();
    }
    units[name] = std::move(u);
  }
  return units;
}

nlohmann::json Networks(Runtime& rt, const sim::AdNetworkHub& hub,
                        const std::vector<std::pair<std::string, AbstractAd*>>& named) {
  nlohmann::json out;
  for (const char* network : {"Admob", "AppLovinMax"}) {
    nlohmann::json n = hub.requestLog().NetworkJson(network, hub.now());
    int impressions = 0;
    double revenue = 0;
    std::map<std::string, VelmoraPlugin::AdUnitStats::Source, std::less<>> sources;
    for (const auto& [name, ad] : named) {
      // Units are matched to a network by the text of ToString, so the names in the loop above
      // must equal that text.
      if (ToString(ad->mediationNetwork) != std::string_view(network)) continue;
      impressions += ad->stats().paidImpressions;
      revenue += ad->stats().revenue;
      for (const auto& [src, t] : ad->stats().bySource) {
        sources[src].impressions += t.impressions;
        sources[src].revenue += t.revenue;
      }
    }
    n.update(Money(impressions, revenue));
    nlohmann::json bySource = nlohmann::json::object();
    // The eCPM is computed from the summed tallies, not averaged over units: 1 impression at 0.01
    // and 3 impressions at 0.01 give 0.02 / 4 * 1000 = 5.
    for (const auto& [src, t] : sources) bySource[src] = Money(t.impressions, t.revenue);
    n["sources"] = std::move(bySource);
    out[network] = std::move(n);
  }

  bool admobTest = false;
  for (const auto& [name, ad] : named)
    admobTest = admobTest || (ad->mediationNetwork == VelmoraPlugin::MediationNetwork::Admob && UsesTestAds(*ad));
  out["Admob"]["test_mode"] = admobTest;  // a unit loads the network's published test ids
  out["Admob"]["test_device_ids"] = nlohmann::json::array();

  // The manager passes its configured list as it stands (two entries of one identifier); the
  // identifiers are listed once each. MAX serves test ads only to a device on the list.
  nlohmann::json testIds = nlohmann::json::array();
  // Without the MAX subsystem the test mode stays false and the id list empty.
  bool testDevice = false;
  if (const auto* max = rt.GetSubsystem<sim::MaxSim>()) {
    std::set<std::string> seen;
    for (const std::string& id : max->testDeviceAdvertisingIdentifiers())
      if (seen.insert(id).second) testIds.push_back(id);
    testDevice = max->IsTestDevice();
  }
  out["AppLovinMax"]["test_mode"] = testDevice;
  out["AppLovinMax"]["test_device_ids"] = std::move(testIds);
  out["AppLovinMax"]["device_advertising_id"] = hub.config().max.deviceAdvertisingId;
  return out;
}

// The switches the plugin reads, with the value in force and where it comes from.
nlohmann::json RemoteSwitches() {
  struct Switch {
    const char* key;
    const char* fallback;
  };
  // Keys are looked up by their exact text, so the two interstitial spellings are separate
  // switches. The fallbacks are only what the report prints when nothing is published.
  const Switch switches[] = {{"Show_Ads", "true"},
                             {"Enable_Extra_Ads_Android", "false"},
                             {"Use_AppOpen_MultiAdUnit", "true"},
                             {"Use_Interstital_MultiAdUnit", "true"},
                             {"Use_Interstitial_MultiAdUnit", "true"},
                             {"Use_Rewarded_MultiAdUnit", "true"},
                             {"Ad_Manager_Loading_Time", "0"}};
  const auto* rc = VelmoraPlugin::RemoteConfig::InstanceOrNull();
  nlohmann::json out = nlohmann::json::object();
  for (const Switch& s : switches) {
    // The order of these tests guards the null pointer, and the count makes the dereference of
    // find below valid.
    bool published = rc && rc->_isConfigFetched && rc->_remoteConfigValues.count(s.key);
    std::string value = published ? rc->_remoteConfigValues.find(s.key)->second.StringValue() : s.fallback;
    out[s.key] = {{"value", value}, {"source", published ? "remote" : "default"}};
  }
  return out;
}

// The timeline: the most recent requests of every id, oldest first.
nlohmann::json Timeline(const sim::AdNetworkHub& hub, std::size_t most) {
  const auto& all = hub.requestLog().requests();
  // The comparison comes first because the sizes are unsigned and a short log would wrap around.
  // With 75 requests and a limit of 60 the loop starts at 15; with 40 it starts at 0.
  std::size_t first = all.size() > most ? all.size() - most : 0;
  nlohmann::json out = nlohmann::json::array();
  for (std::size_t i = first; i < all.size(); ++i) {
    nlohmann::json r = sim::AdRequestLog::ToJson(*all[i], hub.now());
    r["network"] = all[i]->network;
    r["id"] = all[i]->adUnitId;
    out.push_back(std::move(r));
  }
  return out;
}

// Gives JSON null when there is no manager. A serving unit missing from the named list falls back
// to its plain classification.
nlohmann::json Manager(const std::vector<std::pair<std::string, AbstractAd*>>& named) {
  const auto* m = VelmoraPlugin::HybridAdManager::InstanceOrNull();
  if (!m) return nullptr;
  std::map<const AbstractAd*, std::string> nameOf;
  for (const auto& [name, ad] : named) nameOf[ad] = name;
  nlohmann::json tables = nlohmann::json::object();
  for (const auto& [key, ad] : ServingUnits(m).byKey) tables[key] = nameOf.count(ad) ? nameOf[ad] : ad->Classification();
  return {{"IsAppInBackgroundForShowingAds", m->IsAppInBackgroundForShowingAds},
          {"reward_callback_pending", static_cast<bool>(m->_rewardedAdCompletedCallBackDelegate)},
          {"rewarded_ready", m->IsRewardedReady()},
          {"serving", std::move(tables)}};
}

}  // namespace

// The magnitude picks the unit and the sign is kept: 0.25 gives "250 ms", 75 gives "1 min 15 s",
// -75 gives "-1 min 15 s" and 3725 gives "1 h 02 min". Infinity and NaN give a dash.
std::string ReadableSeconds(double seconds) {
  if (!std::isfinite(seconds)) return "—";
  double a = std::fabs(seconds);
  if (a < 1.0) return fmt::format("{:.0f} ms", seconds * 1000.0);
  if (a < 60.0) return fmt::format("{:.1f} s", seconds);
  if (a < 3600.0) return fmt::format("{:.0f} min {:02.0f} s", std::trunc(seconds / 60.0), std::fmod(a, 60.0));
  return fmt::format("{:.0f} h {:02.0f} min", std::trunc(seconds / 3600.0), std::floor(std::fmod(a, 3600.0) / 60.0));
}

nlohmann::json DescribeAdDebug(Runtime& rt) {
  sim::AdNetworkHub* hub = sim::AdNetworkHub::Find(rt);
  // The sweep changes the hub's log, so it runs before any section reads it; networks, units and
  // timeline then describe the same swept log.
  if (hub) hub->requestLog().Sweep(hub->now());
  const auto named = NamedUnits(rt);
  nlohmann::json j;
  j["time"] = hub ? hub->now() : rt.clock().realtime;
  j["game_time"] = rt.clock().time;
  j["clock"] =
      "time, start, end and latency are s on the real-time clock, which runs on while the app is in the background, "
      "as the networks' do; game_time and game_start are the game clock, given where it differs";
  j["networks"] = hub ? Networks(rt, *hub, named) : nlohmann::json::object();
  j["remote_switches"] = RemoteSwitches();
  j["units"] = Units(rt, hub, named);
  j["manager"] = Manager(named);
  j["timeline"] = hub ? Timeline(*hub, 60) : nlohmann::json::array();
  return j;
}

}  // namespace vh
