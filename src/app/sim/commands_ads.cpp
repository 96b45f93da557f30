// The runner's ad commands: outcomes of the simulated networks, acting on the full-screen ad on
// screen, and which one is there.
//
//   ad ID OUTCOME...           queue outcomes for ID ("*": any id), each with @SECONDS and key=value details
//   ad-default ID|* OUTCOME    the outcome when nothing is queued
//   ad-close / ad-reward       close the full-screen ad on screen / earn its reward now
//   expect-ad NETWORK FORMAT TIER | expect-ad none
//   expect-adview Banner|MREC yes|no   whether a banner / MREC view is loaded and shown
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>

#include "plugin/ads/abstract_ad.h"
#include "plugin/ads/admob_banner_ads.h"
#include "plugin/ads/admob_full_screen_ads.h"
#include "app/sim/commands.h"
#include "app/sim/runner.h"
#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/sim/ad_network_hub.h"

namespace vh::sim {
namespace {

AdNetworkHub& Hub(ScenarioRunner& r, const ScriptLine& l) {
  AdNetworkHub* hub = AdNetworkHub::Find(r.runtime());
  if (!hub) ScenarioRunner::Bad(l, "this build has no simulated ad networks");
  return *hub;
}

std::vector<AdOutcome> Outcomes(const ScriptLine& l, std::size_t from) {
  std::vector<std::string> words(l.args.begin() + static_cast<std::ptrdiff_t>(from), l.args.end());
  try {
    return ParseAdOutcomes(words);
  } catch (const AdOutcomeError& e) {
    ScenarioRunner::Bad(l, e.what());
  }
}

// The plugin's name of the format the network shows.
std::string FormatName(const std::string& simFormat) {
  if (simFormat == "AppOpen") return "Splash";
  if (simFormat == "Rewarded") return "RewardedVideo";
  return simFormat;
}

// The unit that showed this ad-unit id last, or else one that requests with it.
const VelmoraPlugin::AbstractAd* UnitOf(const Runtime& rt, const std::string& adUnitId) {
  const VelmoraPlugin::AbstractAd* best = nullptr;
  for (auto* unit : rt.FindObjectsOfType<VelmoraPlugin::AbstractAd>(true))
    if (unit->stats().lastShownAdUnitId == adUnitId && (!best || unit->stats().lastShownAt > best->stats().lastShownAt))
      best = unit;
  if (!best)
    for (auto* unit : rt.FindObjectsOfType<VelmoraPlugin::AbstractAd>(true))
      if (unit->RequestsWith(adUnitId)) return unit;
  return best;
}

std::string Describe(const Runtime& rt, const AdNetworkHub::FullScreenShow& show, std::string& network,
                     std::string& format, std::string& tier) {
  network = show.network;
  format = FormatName(show.format);
  const VelmoraPlugin::AbstractAd* unit = UnitOf(rt, show.adUnitId);
  tier = unit ? std::string(VelmoraPlugin::ToString(unit->adPriority)) : "?";
  return network + " " + format + " " + tier + " (" + show.adUnitId + ")";
}

// Every ad-unit id a unit of the content requests with: each scene is built once, detached and
// without lifecycle, in a runtime of its own that ends with the scan.
std::set<std::string> ContentAdUnitIds(const std::shared_ptr<const Content>& content) {
  std::set<std::string> ids;
  Runtime scan(RuntimeConfig{}, content);
  for (const auto& name : content->sceneNames()) {
    auto roots = content->BuildScene(scan, name);
    for (GameObject* root : roots) {
      std::vector<VelmoraPlugin::AbstractAd*> units;
      root->GetComponentsInChildren<VelmoraPlugin::AbstractAd>(units, true);
      for (const auto* unit : units) {
        ids.insert(unit->adIds.begin(), unit->adIds.end());
        // An AdMob unit switched to test ads (isTestAd, settable by a script) requests the test id.
        if (const auto* a = dynamic_cast<const VelmoraPlugin::AdMobFullScreenAd*>(unit)) ids.insert(a->TestID());
        if (dynamic_cast<const VelmoraPlugin::AdMobAdView*>(unit)) ids.insert(VelmoraPlugin::AdMobAdView::TestID());
      }
    }
  }
  return ids;  // the scan runtime takes the detached scenes with it
}

// What an "ad VIEW STATE" expectation compares: the views of that format and whether one shows.
std::string ViewsText(const AdNetworkHub& hub, const std::string& format, bool& anyVisible) {
  anyVisible = false;
  std::string text;
  for (const auto& [key, v] : hub.views()) {
    if (v.format != format) continue;
    bool shown = v.loaded && v.visible;
    anyVisible = anyVisible || shown;
    if (!text.empty()) text += ", ";
    text += v.network + " " + v.adUnitId + (shown ? " shown" : v.loaded ? " hidden" : " not loaded");
  }
  return text.empty() ? "no " + format + " view" : text;
}

}  // namespace

void RegisterAdsCommands(ScenarioRunner& r) {
  // The content's ad-unit ids, read once, when the first "ad" line is checked.
  auto knownIds = std::make_shared<std::optional<std::set<std::string>>>();
  auto checkId = [&r, knownIds](const ScriptLine& l) {
    const std::string& id = l.args[1];
    if (id == "*") return;
    if (!*knownIds) *knownIds = ContentAdUnitIds(r.contentShared());
    if (!(*knownIds)->count(id))
      ScenarioRunner::Bad(l, "no ad unit of the content uses the ad-unit id '" + id + "'");
  };
  r.AddCommand("ad", {2, -1, [checkId](const ScriptLine& l) {
                        checkId(l);
                        Outcomes(l, 2);
                      },
                      [&r](const ScriptLine& l) {
                        AdNetworkHub& hub = Hub(r, l);
                        for (const AdOutcome& o : Outcomes(l, 2)) hub.outcomes().Queue(l.args[1], o);
                      }});
  r.AddCommand("ad-default", {2, -1,
                              [checkId](const ScriptLine& l) {
                                checkId(l);
                                if (Outcomes(l, 2).size() != 1)
                                  ScenarioRunner::Bad(l, "ad-default takes one outcome (with its details)");
                              },
                              [&r](const ScriptLine& l) { Hub(r, l).outcomes().SetDefault(l.args[1], Outcomes(l, 2)[0]); }});
  r.AddCommand("ad-close", {0, 0, nullptr, [&r](const ScriptLine& l) {
                              if (!Hub(r, l).CloseOnScreen()) r.Fail(l, "ad-close: no full-screen ad is on screen");
                            }});
  r.AddCommand("ad-reward", {0, 0, nullptr, [&r](const ScriptLine& l) {
                               AdNetworkHub& hub = Hub(r, l);
                               const AdNetworkHub::FullScreenShow* show = hub.OnScreen();
                               if (!show) r.Fail(l, "ad-reward: no full-screen ad is on screen");
                               if (!show->rewarded) r.Fail(l, "ad-reward: the ad on screen is not a rewarded ad");
                               hub.EarnRewardOnScreen();
                             }});
  r.AddCommand("expect-adview",
               {2, 2,
                [](const ScriptLine& l) {
                  if (l.args[1] != "Banner" && l.args[1] != "MREC")
                    ScenarioRunner::Bad(l, "'" + l.args[1] + "' is not an ad view format (Banner, MREC)");
                  ScenarioRunner::YesNo(l, l.args[2]);
                },
                [&r](const ScriptLine& l) {
                  bool shown = false;
                  std::string found = ViewsText(Hub(r, l), l.args[1], shown);
                  if (shown != ScenarioRunner::YesNo(l, l.args[2]))
                    r.Fail(l, "expect-adview " + l.args[1] + " " + l.args[2] + ": " + found);
                }});
  r.AddCommand("expect-ad",
               {1, 3,
                [](const ScriptLine& l) {
                  if (l.args.size() == 2 && l.args[1] == "none") return;
                  if (l.args.size() != 4) ScenarioRunner::Bad(l, "expect-ad takes NETWORK FORMAT TIER, or none");
                  if (l.args[1] != "Admob" && l.args[1] != "AppLovinMax")
                    ScenarioRunner::Bad(l, "'" + l.args[1] + "' is not a network (Admob, AppLovinMax)");
                  if (l.args[2] != "Splash" && l.args[2] != "Interstitial" && l.args[2] != "RewardedVideo")
                    ScenarioRunner::Bad(l, "'" + l.args[2] + "' is not a full-screen format (Splash, Interstitial, RewardedVideo)");
                  if (l.args[3] != "Hi" && l.args[3] != "Lo")
                    ScenarioRunner::Bad(l, "'" + l.args[3] + "' is not a tier (Hi, Lo)");
                },
                [&r](const ScriptLine& l) {
                  const AdNetworkHub::FullScreenShow* show = Hub(r, l).OnScreen();
                  std::string want = l.args.size() == 2 ? "none" : l.args[1] + " " + l.args[2] + " " + l.args[3];
                  if (!show) {
                    if (want != "none") r.Fail(l, "expect-ad " + want + ": no full-screen ad is on screen");
                    return;
                  }
                  std::string network, format, tier;
                  std::string found = Describe(r.runtime(), *show, network, format, tier);
                  if (want == "none") r.Fail(l, "expect-ad none: on screen is " + found);
                  if (network != l.args[1] || format != l.args[2] || tier != l.args[3])
                    r.Fail(l, "expect-ad " + want + ": on screen is " + found);
                }});
}

}  // namespace vh::sim
