/*
 * Registers the ad components through one call, AbstractAd first and then the full-screen and
 * banner types, managers, buttons and helpers. It keeps no guard of its own against a second run:
 * RegisterAllTypes calls it behind a once-per-process flag, so new callers should go through
 * there.
 */
#include "ads/ads_types.h"

#include "ads/abstract_ad.h"
#include "ads/ad_buttons.h"
#include "ads/admob_banner_ads.h"
#include "ads/admob_full_screen_ads.h"
#include "ads/admob_manager.h"
#include "ads/hybrid_ad_manager.h"
#include "ads/in_game_ads.h"
#include "ads/load_next_scene_to_ads.h"
#include "ads/max_banner_ads.h"
#include "ads/max_full_screen_ads.h"
#include "ads/rewarded_video_not_available.h"
#include "ads/show_rect_banners_ads.h"

namespace vh {

void RegisterAdsTypes() {
  using namespace VelmoraPlugin;
  AbstractAd::Register();
  RegisterAdMobFullScreenAds();
  RegisterAdMobBannerAds();
  RegisterMaxFullScreenAds();
  RegisterMaxBannerAds();
  HybridAdManager::Register();
  AdMobManager::Register();
  RegisterAdButtons();
  RegisterInGameAds();
  RegisterShowRectBannersAds();
  RegisterRewardedVideoNotAvailable();
  RegisterLoadNextSceneToAds();
}

}  // namespace vh
