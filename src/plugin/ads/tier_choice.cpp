#include "plugin/ads/tier_choice.h"

#include <fmt/format.h>

namespace vh::VelmoraPlugin {

bool CallShowTier(const TierTable& table, AdPriority tier, std::string_view format,
                  const std::function<void(std::string_view)>& log) {
  auto it = table.find(tier);
  AbstractAd* ad = it == table.end() ? nullptr : it->second.get();
  if (!ad) {
    log(fmt::format("No {} {} Found In Dictionary ", format, ToString(tier)));
    return false;
  }
  if (ad->AdReady()) {
    // A unit that said ready but found nothing to show (an expired ad whose reload brought none)
    // has cleared its flag and reloads; the request goes on to the next tier, as after a failure.
    const int shows = ad->stats().shows;
    ad->ShowAd();
    if (ad->stats().shows > shows || ad->AdReady()) return true;
    log(fmt::format("{} {} Was Ready But Had No Ad To Show.", format, ToString(tier)));
    return false;
  }
  if (ad->LoadingCycleRunning()) return false;
  log(fmt::format("{} {} Load Called from Show.LoadingCycleRunning Status : {}", format, ToString(tier),
                  ad->LoadingCycleRunning() ? "True" : "False"));
  ad->LoadAd();
  return false;
}

bool AnyTierReady(const TierTable& table) {
  for (AdPriority tier : {AdPriority::Hi, AdPriority::Lo})
    if (auto it = table.find(tier); it != table.end())
      if (AbstractAd* ad = it->second.get(); ad && ad->AdReady()) return true;
  return false;
}

}  // namespace vh::VelmoraPlugin
