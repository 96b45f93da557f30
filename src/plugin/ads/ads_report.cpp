/*
 * Builds a JSON snapshot of the ad units and of the hybrid manager from live objects, reading
 * their state without changing it. AttachAdsReport hooks an AdsReport into the runtime, and its
 * Report writes the result of DescribeAds under "ads".
 */
#include "plugin/ads/ads_report.h"

#include "plugin/ads/abstract_ad.h"
#include "plugin/ads/hybrid_ad_manager.h"
#include "platform/core/runtime.h"

namespace vh::VelmoraPlugin {

nlohmann::json DescribeAds(const Runtime& rt) {
  nlohmann::json units = nlohmann::json::array();
  for (AbstractAd* ad : rt.FindObjectsOfType<AbstractAd>(true)) {
    const AdUnitStats& s = ad->stats();
    nlohmann::json ids = nlohmann::json::object();
    // Listed ids start with an empty array, so an id that was never requested still shows up. With
    // ids a and b and two requests for a, the result holds two outcomes under a and [] under b. A
    // requested id outside the list gets its own entry, because push_back turns the new null value
    // into an array.
    for (const auto& id : ad->adIds) ids[id] = nlohmann::json::array();
    for (const auto& r : s.requests) ids[r.adUnitId].push_back(r.outcome);
    units.push_back({{"object", ad->gameObject().Path()},
                     {"class", ad->type().name},
                     {"network", ToString(ad->mediationNetwork)},
                     {"format", ToString(ad->adType)},
                     {"tier", ToString(ad->adPriority)},
                     {"enabled", ad->enableThisAd},
                     {"isInit", ad->isInit},
                     {"ids", ids},
                     {"Priority", ad->Priority},
                     {"CurrAdId", ad->CurrAdId},
                     {"AdReady", ad->AdReady()},
                     {"LoadingCycleRunning", ad->LoadingCycleRunning()},
                     {"loadInFlight", ad->LoadInFlight()},
                     {"fills", s.fills},
                     {"shows", s.shows},
                     {"rewards", s.rewards},
                     {"paidImpressions", s.paidImpressions},
                     {"revenueUnknown", s.revenueUnknown},
                     {"revenue", s.revenue}});
  }
  nlohmann::json j;
  j["units"] = units;
  // Without a hybrid manager the key is left out.
  if (HybridAdManager* m = HybridAdManager::InstanceOrNull())
    j["HybridAdManager"] = {{"isInit", m->isInit},
                            {"isInitAdmob", m->isInitAdmob},
                            {"isInitAppLovinMax", m->isInitAppLovinMax},
                            {"IsAppInBackgroundForShowingAds", m->IsAppInBackgroundForShowingAds},
                            {"rewardCallbackPending", static_cast<bool>(m->_rewardedAdCompletedCallBackDelegate)}};
  return j;
}

void AdsReport::Report(nlohmann::json& out) const { out["ads"] = DescribeAds(runtime_); }

void AttachAdsReport(Runtime& rt) {
  // The test makes repeated calls harmless: a runtime gets one report at most.
  if (!rt.GetSubsystem<AdsReport>()) rt.AddSubsystem(std::make_unique<AdsReport>(rt));
}

}  // namespace vh::VelmoraPlugin
