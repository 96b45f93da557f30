#include "shell/level_manager.h"

#include <fmt/format.h>

#include "platform/core/reflection.h"
#include "platform/render/render_settings.h"
#include "platform/store/player_prefs.h"
#include "plugin/ads/hybrid_ad_manager.h"
#include "plugin/ads/in_game_ads.h"
#include "plugin/services/firebase_setup.h"
#include "shell/game_play_manager.h"
#include "shell/saturating.h"
#include "shell/shell_log.h"
#include "shell/store_keys.h"

namespace vh {

void LevelManager::Start() {
  // An MREC left up by the screen before (a result panel) must not cover the level, and the banner
  // it replaced comes back, as the level expects one. Without an ad manager yet there is neither.
  if (auto* ads = VelmoraPlugin::HybridAdManager::InstanceOrNull()) {
    ads->HandleMRec(VelmoraPlugin::BannerFunctionToExecute::Hide);
    ads->HandleBanner(VelmoraPlugin::BannerFunctionToExecute::Show);
  }
  ActivateLevel();
}

void LevelManager::ActivateLevel() {
  Debug::Log(fmt::format("Date Level Pref Value{}Is Date{}", PlayerPrefs::Get(keys::DateLevel),
                         PlayerPrefs::Get(keys::Isdate)));
  if (PlayerPrefs::Get(keys::DateLevel) > 1 && PlayerPrefs::Get(keys::Isdate) == 1) {
    if (dateLevels.empty()) {
      Debug::LogError("LevelManager: a date is due but the scene has no date levels");
      return;
    }
    int r = runtime().random().Range(0, static_cast<int>(dateLevels.size()));
    dateLevels[static_cast<std::size_t>(r)]->SetActive(true);
    PlayerPrefs::Set(keys::ImageFillValue, 0.0f);
    PlayerPrefs::Set(keys::Isdate, 0);
    Debug::Log(fmt::format("--Date Level Is Playing--{} {}", PlayerPrefs::Get(keys::DateLevel),
                           PlayerPrefs::Get(keys::Isdate)));
    if (PlayerPrefs::Get(keys::DateLevel) == 3) PlayerPrefs::Set(keys::DateLevel, 0);
  } else {
    int level = PlayerPrefs::Get(keys::CurrentLevel);
    // The store only ever holds 0..14; a value outside the roots is refused instead of indexing past
    // them, and the scene stays without a level, as when the engine's lookup throws.
    if (level < 0 || static_cast<std::size_t>(level) >= levels.size()) {
      Debug::LogError(fmt::format("LevelManager: \"CurrentLevel\" {} has no level root (the scene has {})", level,
                                  levels.size()));
      return;
    }
    levels[static_cast<std::size_t>(level)]->SetActive(true);
    Debug::Logf("--Normal Level Is Playing--{}", level);
  }
  int current = PlayerPrefs::Get(keys::CurrentLevel);
  // A date level reports the regular level's number as well.
  VelmoraPlugin::FirebaseSetup::Instance().LogEvent(LevelEventName(current, "_Started"));
  RenderSettings::SetSkybox(current == kNightLevel ? NightSkyBox.get() : DefaultSkyBox.get());
  Debug::Logf("Current Level{}", current);
}

void LevelManager::OnNextButtonPressed() { LoadNextLevel(); }

void LevelManager::LoadNextLevel() {
  int level = PlayerPrefs::Get(keys::CurrentLevel);
  if (level < kLastLevel) {
    PlayerPrefs::Set(keys::CurrentLevel, level + 1);
    InGameAds::Instance().HideMrecBanners();  // the panel leaves
    GamePlayManager::Instance->LoadingScreen();
    LoadScene();
  } else {
    // The panel stays up; the player leaves through home, and the next load plays level 0.
    Debug::LogWarning("No more levels to load!");
    PlayerPrefs::Set(keys::CurrentLevel, 0);
  }
  Debug::Logf("Heart Image Value----{}", LogNumber(PlayerPrefs::Get(keys::ImageFillValue)));
  VelmoraPlugin::HybridAdManager::Instance().ShowInterstitial();
}

void LevelManager::SpecialDateLevel() { LoadSpecialDateLevel(); }

void LevelManager::LoadSpecialDateLevel() {
  InGameAds::Instance().HideMrecBanners();  // the panel leaves for the date
  PlayerPrefs::Set(keys::ImageFillValue, 0.0f);
  PlayerPrefs::Set(keys::DateLevel, SaturatingIncrement(PlayerPrefs::Get(keys::DateLevel)));
  GamePlayManager::Instance->LoadingScreen();
  LoadScene();
  Debug::Logf("Heart Image Value----{}", LogNumber(PlayerPrefs::Get(keys::ImageFillValue)));
  VelmoraPlugin::HybridAdManager::Instance().ShowInterstitial();
}

void LevelManager::HidePopup(const std::vector<Ref<GameObject>>& popups, std::size_t i) {
  if (i >= popups.size()) {
    Debug::LogErrorf("LevelManager: no girl-unlocked popup {}", i);
    return;
  }
  popups[i]->SetActive(false);
}

void LevelManager::HideGirlPurchasePopup1() { HidePopup(GirlUnlockedPopup, 0); }
void LevelManager::HideGirlPurchasePopup2() { HidePopup(GirlUnlockedPopup, 1); }
void LevelManager::HideGirlPurchasePopup3() { HidePopup(GirlUnlockedPopup, 2); }

void LevelManager::LoadScene() { StartCoroutine(LoadGameplayLater()); }

Routine LevelManager::LoadGameplayLater() {
  co_await Wait(kSceneLoadDelay);
  SceneManager::LoadScene("Gameplay");
}

void RegisterLevelManager() {
  auto& r = TypeRegistry::Get();
  r.Register<LevelManager>("LevelManager")
      .Field("levels", &LevelManager::levels)
      .Field("dateLevels", &LevelManager::dateLevels)
      .Field("GirlUnlockedPopup", &LevelManager::GirlUnlockedPopup)
      .Field("NightSkyBox", &LevelManager::NightSkyBox)
      .Field("DefaultSkyBox", &LevelManager::DefaultSkyBox)
      .Handler("OnNextButtonPressed", &LevelManager::OnNextButtonPressed)
      .Handler("LoadNextLevel", &LevelManager::LoadNextLevel)
      .Handler("SpecialDateLevel", &LevelManager::SpecialDateLevel)
      .Handler("LoadSpecialDateLevel", &LevelManager::LoadSpecialDateLevel)
      .Handler("HideGirlPurchasePopup1", &LevelManager::HideGirlPurchasePopup1)
      .Handler("HideGirlPurchasePopup2", &LevelManager::HideGirlPurchasePopup2)
      .Handler("HideGirlPurchasePopup3", &LevelManager::HideGirlPurchasePopup3)
      .Handler("LoadScene", &LevelManager::LoadScene);
}

}  // namespace vh
