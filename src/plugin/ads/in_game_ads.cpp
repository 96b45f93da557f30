/*
 * Trades the banner for the medium rectangle and back by sending the hybrid manager one hide and
 * one show per call. Nothing is remembered here, so a repeated call just sends the same pair
 * again.
 */
#include "plugin/ads/in_game_ads.h"

#include "plugin/ads/hybrid_ad_manager.h"
#include "platform/core/reflection.h"

namespace vh {

using VelmoraPlugin::BannerFunctionToExecute;
using VelmoraPlugin::HybridAdManager;

void InGameAds::ShowMrecBanners() {
  HybridAdManager::Instance().HandleBanner(BannerFunctionToExecute::Hide);
  HybridAdManager::Instance().HandleMRec(BannerFunctionToExecute::Show);
}

// Asks for the banner as well, even if no ShowMrecBanners call came before.
void InGameAds::HideMrecBanners() {
  HybridAdManager::Instance().HandleBanner(BannerFunctionToExecute::Show);
  HybridAdManager::Instance().HandleMRec(BannerFunctionToExecute::Hide);
}

void RegisterInGameAds() {
  auto b = TypeRegistry::Get().Register<InGameAds>("InGameAds");
  WithSingeltonFields(b)
      .Handler("ShowMrecBanners", &InGameAds::ShowMrecBanners)
      .Handler("HideMrecBanners", &InGameAds::HideMrecBanners);
}

}  // namespace vh
