#include "shell/level_fail_ui.h"

#include "platform/core/reflection.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_tweens.h"
#include "plugin/ads/hybrid_ad_manager.h"
#include "plugin/ads/in_game_ads.h"
#include "shell/game_play_manager.h"

namespace vh {

void LevelFailUI::Show() {
  InGameAds::Instance().ShowMrecBanners();
  canvasGroup = GetComponent<CanvasGroup>();
  Tweens::Fade(*canvasGroup, 1.0f, kFadeTime).SetEase(Ease::Linear);
  canvasGroup->blocksRaycasts = true;
  // Only the stealth levels have these controls; the other levels leave them empty.
  if (Image* hold = HoldToSneak.get()) hold->gameObject().SetActive(false);
  if (Button* bar = SneakFillBar.get()) bar->gameObject().SetActive(false);
}

void LevelFailUI::Retry() {
  GamePlayManager::Instance->LoadingScreen();
  VelmoraPlugin::HybridAdManager::Instance().ShowInterstitial();
  // No key changes: the same regular level plays again (a failed date has already cleared "Isdate").
  StartCoroutine(ReloadLater());
}

Routine LevelFailUI::ReloadLater() {
  InGameAds::Instance().HideMrecBanners();
  co_await Wait(kRetryDelay);
  SceneManager::LoadScene("Gameplay");
}

void RegisterLevelFailUI() {
  auto& r = TypeRegistry::Get();
  r.Register<LevelFailUI>("LevelFailUI")
      .Field("canvasGroup", &LevelFailUI::canvasGroup)
      .Field("HoldToSneak", &LevelFailUI::HoldToSneak)
      .Field("SneakFillBar", &LevelFailUI::SneakFillBar)
      .Handler("Show", &LevelFailUI::Show)
      .Handler("Retry", &LevelFailUI::Retry);
}

}  // namespace vh
