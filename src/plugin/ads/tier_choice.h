#pragma once
// The tier choice both managers run for a full-screen format: a ready unit of the tier is shown; a
// unit that is neither ready nor cycling is told to load; a cycling unit is left alone.
#include <functional>
#include <map>
#include <string_view>

#include "plugin/ads/abstract_ad.h"

namespace vh::VelmoraPlugin {

using TierTable = std::map<AdPriority, Ref<AbstractAd>>;

// Whether it asked a ready unit to show (a display failure may still follow). A ready unit whose
// ShowAd found nothing to show, and so cleared its flag, counts as not asked. `format` names the table in
// the debug lines ("Splash", "Interstitial", "Rewarded"); `log` writes a debug line.
bool CallShowTier(const TierTable& table, AdPriority tier, std::string_view format,
                  const std::function<void(std::string_view)>& log);

// True when the table's high- or low-tier unit has an ad ready.
[[nodiscard]] bool AnyTierReady(const TierTable& table);

}  // namespace vh::VelmoraPlugin
