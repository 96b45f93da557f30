#include "shell/game_play_manager.h"

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/reflection.h"
#include "platform/device/device.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "plugin/ads/hybrid_ad_manager.h"
#include "plugin/ads/in_game_ads.h"
#include "plugin/ads/rewarded_video_not_available.h"
#include "plugin/services/remote_config.h"
#include "shell/level_complete_ui.h"
#include "shell/store_keys.h"

namespace vh {

void GamePlayManager::Awake() {
  Instance = this;
  // The "no video" panel's Home leaves as the HUD's Home does, with its click.
  VelmoraPlugin::RewardedVideoNotAvailable::SetHomeAction(*this, [this] {
    Home();
    ClickSound();
  });
}

void GamePlayManager::Start() {
  // The HUD shows the balance the level started with; nothing refreshes it later in the level.
  CashText->text = std::to_string(PlayerPrefs::Get(keys::Cash));
}

void GamePlayManager::LoadingScreen() {
  Loading->SetActive(true);
  StartCoroutine(FillLoadingBarLater());
}

Routine GamePlayManager::FillLoadingBarLater() {
  co_await Wait(kSceneLoadDelay);
  // The caller's own 5 s routine loads the next scene at about this moment.
  Tweens::FillAmount(*loadingslider, 1.0f, kLoadingFillTime).SetEase(Ease::Linear);
}

void GamePlayManager::Home() {
  InGameAds::Instance().HideMrecBanners();  // a result panel's MREC must not follow to the menu
  Loading->SetActive(true);
  Tweens::FillAmount(*loadingslider, 1.0f, kHomeFillTime).SetEase(Ease::Linear);
  Device::Current().Vibrate();
  StartCoroutine(LoadMainMenuLater());
  if (VelmoraPlugin::RemoteConfig::Instance().GetRemoteConfigBool("Enable_Extra_Ads_Android", false))
    VelmoraPlugin::HybridAdManager::Instance().ShowInterstitial();
}

Routine GamePlayManager::LoadMainMenuLater() {
  co_await Wait(kSceneLoadDelay);
  SceneManager::LoadScene("MainMenu");
}

void GamePlayManager::HideUI() {
  // The bars slide from wherever they are; a bar that is not a UI object has no anchored position.
  if (RectTransform* cash = CashBarImage->gameObject().rectTransform())
    Tweens::AnchorPos(*cash, Movepositioncash, kHideUITime).SetEase(Ease::Linear).SetDelay(kHideUIDelay);
  if (RectTransform* home = HomeBarIamage->gameObject().rectTransform())
    Tweens::AnchorPos(*home, MovePositionhome, kHideUITime).SetEase(Ease::Linear).SetDelay(kHideUIDelay);
}

void GamePlayManager::UISound() { UI->Play(); }
void GamePlayManager::ClickSound() { Click->Play(); }
void GamePlayManager::TapSound() { Tap->Play(); }
void GamePlayManager::HighVibrate() { Device::Current().Vibrate(); }

void GamePlayManager::Reward2x() { LevelCompleteUI->HeartImageFiller->SetFillAmount(0.6f); }

void RegisterGamePlayManager() {
  auto& r = TypeRegistry::Get();
  r.Register<GamePlayManager>("GamePlayManager")
      .Field("CashText", &GamePlayManager::CashText)
      .Field("CashBarImage", &GamePlayManager::CashBarImage)
      .Field("HomeBarIamage", &GamePlayManager::HomeBarIamage)
      .Field("UI", &GamePlayManager::UI)
      .Field("Click", &GamePlayManager::Click)
      .Field("Tap", &GamePlayManager::Tap)
      .Field("MovePositionhome", &GamePlayManager::MovePositionhome)
      .Field("Movepositioncash", &GamePlayManager::Movepositioncash)
      .Field("LevelCompleteUI", &GamePlayManager::LevelCompleteUI)
      .Field("Loading", &GamePlayManager::Loading)
      .Field("loadingslider", &GamePlayManager::loadingslider)
      .Property("Instance", [](GamePlayManager&) { return GamePlayManager::Instance; })
      .Handler("LoadingScreen", &GamePlayManager::LoadingScreen)
      .Handler("Home", &GamePlayManager::Home)
      .Handler("HideUI", &GamePlayManager::HideUI)
      .Handler("UISound", &GamePlayManager::UISound)
      .Handler("ClickSound", &GamePlayManager::ClickSound)
      .Handler("TapSound", &GamePlayManager::TapSound)
      .Handler("HighVibrate", &GamePlayManager::HighVibrate)
      .Handler("Reward2x", &GamePlayManager::Reward2x);
}

}  // namespace vh
