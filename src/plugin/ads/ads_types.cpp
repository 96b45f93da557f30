/*
 * Gathers the ad plugin's registrations behind one call, so a caller need not know the separate
 * modules or their Register functions.
 */
#include "plugin/ads/ads_types.h"

#include "plugin/ads/abstract_ad.h"
#include "plugin/ads/ad_buttons.h"
#include "plugin/ads/admob_banner_ads.h"
#include "plugin/ads/admob_full_screen_ads.h"
#include "plugin/ads/admob_manager.h"
#include "plugin/ads/hybrid_ad_manager.h"
#include "plugin/ads/in_game_ads.h"
#include "plugin/ads/load_next_scene_to_ads.h"
#include "plugin/ads/max_banner_ads.h"
#include "plugin/ads/max_full_screen_ads.h"
#include "plugin/ads/rewarded_video_not_available.h"
#include "plugin/ads/show_rect_banners_ads.h"

namespace vh {

// A component type that should come with this call needs its own line here; the abstract unit goes
// first, ahead of the concrete ones.
void RegisterAdsTypes() {
  using namespace VelmoraPlugin;
  RegisterAbstractAd();
  RegisterAdMobFullScreenAds();
  RegisterAdMobBannerAds();
  RegisterMaxFullScreenAds();
  RegisterMaxBannerAds();
  RegisterHybridAdManager();
  RegisterAdMobManager();
  RegisterAdButtons();
  RegisterInGameAds();
  RegisterShowRectBannersAds();
  RegisterRewardedVideoNotAvailable();
  RegisterLoadNextSceneToAds();
}

}  // namespace vh
