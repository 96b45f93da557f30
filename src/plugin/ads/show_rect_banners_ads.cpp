/*
 * Passes each enable and disable straight on to the InGameAds instance and keeps no state of its
 * own about what is showing.
 */
#include "plugin/ads/show_rect_banners_ads.h"

#include "plugin/ads/in_game_ads.h"
#include "platform/core/reflection.h"

namespace vh::VelmoraPlugin {

void ShowRectBannersAds::OnEnable() { InGameAds::Instance().ShowMrecBanners(); }
void ShowRectBannersAds::OnDisable() { InGameAds::Instance().HideMrecBanners(); }

void RegisterShowRectBannersAds() { TypeRegistry::Get().Register<ShowRectBannersAds>("ShowRectBannersAds"); }

}  // namespace vh::VelmoraPlugin
