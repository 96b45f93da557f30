/*
 * Runs the main menu on top of the progress store, which carries coins, volume and the chosen girl
 * from scene to scene. Start brings the widgets in line with the stored values and may send the
 * player straight into the game. After that, button handlers and the slider event drive the menu,
 * writing to the store where a choice has to last. The first launch and the play button end in the
 * same delayed scene load, purchases share one routine that checks the balance, and outbound links
 * share one helper.
 */
#include "shell/main_menu_manager.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/audio/audio_source.h"
#include "platform/core/content.h"
#include "platform/core/missing_reference.h"
#include "platform/core/reflection.h"
#include "platform/device/device.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "plugin/ads/hybrid_ad_manager.h"
#include "plugin/base/ad_enums.h"
#include "plugin/services/firebase_setup.h"
#include "plugin/services/remote_config.h"
#include "shell/shell_log.h"
#include "shell/store_keys.h"
#include "shell/store_links.h"

namespace vh {
namespace {

// Girls are numbered 1..3 in the store while the card lists are indexed from 0, hence the n - 1 at
// the lookups.
constexpr int kGirls = 3;

// Opens a menu link through the device service (never a shell); a link without its settings stays
// closed.
void OpenLink(const Runtime& rt, MenuLink link) {
  // Static, so the reference below still has an object to refer to when the runtime has no
  // content.
  static const nlohmann::json kNoSettings;
  const nlohmann::json& settings = rt.content() ? rt.content()->settings() : kNoSettings;
  std::string url = MenuLinkUrl(settings, link);
  if (!url.empty()) Device::Current().OpenURL(url);
}

}  // namespace

void MainMenuManager::Start() {
  // The stored flag outlives the scene, so coming back to the menu from a level logs nothing more.
  if (PlayerPrefs::Get(keys::SessionStart) == 0) {
    VelmoraPlugin::FirebaseSetup::Instance().LogEvent("Session_Start");
    PlayerPrefs::Set(keys::SessionStart, 1);
  }
  if (PlayerPrefs::Get(keys::FirstTime) == 1) {
    Debug::Log("Main Menu");
  } else {
    // First launch, when the menu starts before the ad manager has written the key.
    Loading->SetActive(true);
    // The bar is full after 1.1 s but the scene load waits 5 s, so a full bar stands for about 3.9
    // s.
    Tweens::FillAmount(*LoadingSlider, 1.0f, kFirstLaunchFillTime).SetEase(Ease::Linear);
    // Starting the routine does not hold up Start: the volume, music and ad setup below still runs
    // on a first launch.
    StartCoroutine(LoadGameplayLater());
    PlayerPrefs::Set(keys::FirstTime, 1);
  }
  // "Girl" works as a threshold, unlike the equality test in the next loop: a value of 2 enables
  // buttons 0 and 1 and leaves button 2 as the scene set it.
  for (int n = 1; n <= kGirls; ++n)
    if (PlayerPrefs::Get(keys::Girl) >= n) RefAt(GirlsBuyButton, static_cast<std::size_t>(n - 1), "MainMenuManager", "GirlsBuyButton").interactable = true;
  // One value only: the most recently bought girl shows unlocked, earlier ones show locked again.
  for (int n = 1; n <= kGirls; ++n)
    if (PlayerPrefs::Get(keys::GirlUnlocked) == n) UnlockCard(static_cast<std::size_t>(n - 1));
  // The slider's value-changed event stores the value and applies it to the music. When the stored
  // value equals the slider's, no event fires, so the music takes the value here as well.
  VolumeSlider->SetValue(PlayerPrefs::Get(keys::Volume, kDefaultVolume));
  MainMenuSound->volume = MusicVolume(VolumeSlider->value());
  CashTest->text = std::to_string(PlayerPrefs::Get(keys::Cash));
  // Played only after the volume is set, so the music does not begin at the scene's own level.
  MainMenuSound->Play();
  Device::Current().SetKeepScreenOn(true);
  VelmoraPlugin::HybridAdManager::Instance().HandleBanner(VelmoraPlugin::BannerFunctionToExecute::Show);
  // An MREC left up by the scene before must not cover the menu.
  VelmoraPlugin::HybridAdManager::Instance().HandleMRec(VelmoraPlugin::BannerFunctionToExecute::Hide);
}

// Only reads and logs, each frame; the music volume is changed by Start and SoundValueChanged, not
// by polling here.
void MainMenuManager::Update() {
  Debug::Logf("Sound Value{}", LogNumber(PlayerPrefs::Get(keys::Volume)));
}

// Buying or choosing a girl only sets values; this class calls Save here, in TapToPlay and in
// OnClickOkButton.
void MainMenuManager::OnApplicationQuit() { PlayerPrefs::Save(); }

void MainMenuManager::TapToPlay() {
  Device::Current().Vibrate();
  PlayerPrefs::Save();
  // The loading bar is not animated on this path.
  Loading->SetActive(true);
  StartCoroutine(LoadGameplayLater());
}

// Shared by the first launch and TapToPlay. The wait suspends the routine, so the menu keeps
// running under the loading panel until the scene is replaced.
Routine MainMenuManager::LoadGameplayLater() {
  co_await Wait(kPlayDelay);
  SceneManager::LoadScene("Gameplay");
}

void MainMenuManager::OnClickSettings() {
  ui->Play();
  Device::Current().Vibrate();
  SettingsPanel->SetActive(true);
}

// Slider moves only set the volume; closing the panel is the point where it is saved.
void MainMenuManager::OnClickOkButton() {
  Device::Current().Vibrate();
  SettingsPanel->SetActive(false);
  PlayerPrefs::Save();
}

void MainMenuManager::OnClickGirls() {
  GirlsPanel->SetActive(true);
  Device::Current().Vibrate();
}

// Closes the girls panel to uncover the menu; no scene is loaded.
void MainMenuManager::OnClickHome() {
  Device::Current().Vibrate();
  GirlsPanel->SetActive(false);
}

float MainMenuManager::MusicVolume(float stored) {
  // NaN has to be caught first: its comparisons are all false, so the clamp below would hand it
  // through. With the clamp, -0.2 gives 0, 1.3 gives 1 and 0.4 stays 0.4.
  if (std::isnan(stored)) return kDefaultVolume;
  return stored < 0.0f ? 0.0f : stored > 1.0f ? 1.0f : stored;
}

// Ignores the event's argument and reads the slider itself. The store takes the slider's value as
// it is; the limits of MusicVolume apply only to what the audio source gets.
void MainMenuManager::SoundValueChanged(float /*value*/) {
  PlayerPrefs::Set(keys::Volume, VolumeSlider->value());
  MainMenuSound->volume = MusicVolume(PlayerPrefs::Get(keys::Volume));
}

// Changes only what the card shows and writes nothing to the store. The four lists run in
// parallel, so entry i in each must belong to the same girl.
void MainMenuManager::UnlockCard(std::size_t i) {
  RefAt(GirlLock, i, "MainMenuManager", "GirlLock").SetActive(false);
  RefAt(GirlHeartNumber, i, "MainMenuManager", "GirlHeartNumber").SetActive(true);
  RefAt(BuyButtons, i, "MainMenuManager", "BuyButtons").gameObject().SetActive(false);
  RefAt(GirlfriendButtons, i, "MainMenuManager", "GirlfriendButtons").gameObject().SetActive(true);
}

// With 250 coins, BuyGirl(2, 200) leaves 50, stores 2 as the unlocked girl and switches the
// widgets at index 1. A refused purchase leaves the store untouched and only opens the panel.
void MainMenuManager::BuyGirl(int n, int price) {
  auto i = static_cast<std::size_t>(n - 1);
  int cash = PlayerPrefs::Get(keys::Cash);
  // An exact balance is enough: 100 coins buy a girl priced 100 and leave 0, so a purchase cannot
  // take the balance below zero.
  if (cash >= price) {
    PlayerPrefs::Set(keys::Cash, cash - price);
    RefAt(GirlLock, i, "MainMenuManager", "GirlLock").SetActive(false);
    RefAt(GirlHeartNumber, i, "MainMenuManager", "GirlHeartNumber").SetActive(true);
    // One number, not a set: buying girl 3 after girl 1 replaces the 1.
    PlayerPrefs::Set(keys::GirlUnlocked, n);
    RefAt(BuyButtons, i, "MainMenuManager", "BuyButtons").gameObject().SetActive(false);
    RefAt(GirlfriendButtons, i, "MainMenuManager", "GirlfriendButtons").gameObject().SetActive(true);
    // The label does not follow the store by itself, so it is rewritten after the deduction.
    CashTest->text = std::to_string(PlayerPrefs::Get(keys::Cash));
  } else {
    NotEnoughCoinPanel->SetActive(true);
    Debug::Log("You do not have enough coins");
  }
}

// Prices are fixed in these three calls, not read from the scene or the store.
void MainMenuManager::BuyGirl1() { BuyGirl(1, 100); }
void MainMenuManager::BuyGirl2() { BuyGirl(2, 200); }
void MainMenuManager::BuyGirl3() { BuyGirl(3, 300); }

void MainMenuManager::NotEnoughCoinOk() { NotEnoughCoinPanel->SetActive(false); }

// The stored value is one above the girl's number, because 1 means the default girl: girl 2 is
// stored as 3. GirlCardView compares against the same offset, so both must change together.
void MainMenuManager::SelectGirlFriend(int value) {
  PlayerPrefs::Set(keys::GirlFriend, value);
  GirlsPanel->SetActive(false);
}

void MainMenuManager::SelectDefaultGirl() { SelectGirlFriend(1); }
void MainMenuManager::SelectGirlFriend1() { SelectGirlFriend(2); }
void MainMenuManager::SelectGirlFriend2() { SelectGirlFriend(3); }
void MainMenuManager::SelectGirlFriend3() { SelectGirlFriend(4); }

void MainMenuManager::MoreGames() {
  ui->Play();
  Device::Current().Vibrate();
  OpenLink(runtime(), MenuLink::MoreGames);
}

void MainMenuManager::RateUs() {
  ui->Play();
  Device::Current().Vibrate();
  OpenLink(runtime(), MenuLink::RateUs);
}

void MainMenuManager::PrivacyPolicy() {
  ui->Play();
  Device::Current().Vibrate();
  OpenLink(runtime(), MenuLink::PrivacyPolicy);
}

void MainMenuManager::CrossPromotion() {
  click->Play();
  Device::Current().Vibrate();
  OpenLink(runtime(), MenuLink::CrossPromotion);
}

// The extra ad is opt-in through remote config; the fallback passed here is false.
void MainMenuManager::ShowInterstitial() {
  if (VelmoraPlugin::RemoteConfig::Instance().GetRemoteConfigBool("Enable_Extra_Ads_Android", false))
    VelmoraPlugin::HybridAdManager::Instance().ShowInterstitial();
}

void MainMenuManager::ButtonClick() { ButtonClickSound->Play(); }
void MainMenuManager::Clicksound() { click->Play(); }
void MainMenuManager::HighVibration() { Device::Current().Vibrate(); }

// The strings are the names the registry knows the members by, so renaming a C++ member need not
// change them, but changing a string affects whatever looks it up.
void RegisterMainMenuManager() {
  auto& r = TypeRegistry::Get();
  r.Register<MainMenuManager>("MainMenuManager")
      .Field("SettingsPanel", &MainMenuManager::SettingsPanel)
      .Field("GirlsPanel", &MainMenuManager::GirlsPanel)
      .Field("MainMenuSound", &MainMenuManager::MainMenuSound)
      .Field("ButtonClickSound", &MainMenuManager::ButtonClickSound)
      .Field("ui", &MainMenuManager::ui)
      .Field("click", &MainMenuManager::click)
      .Field("VolumeSlider", &MainMenuManager::VolumeSlider)
      .Field("VibrationSlider", &MainMenuManager::VibrationSlider)
      .Field("GirlsBuyButton", &MainMenuManager::GirlsBuyButton)
      .Field("GirlLock", &MainMenuManager::GirlLock)
      .Field("GirlHeartNumber", &MainMenuManager::GirlHeartNumber)
      .Field("BuyButtons", &MainMenuManager::BuyButtons)
      .Field("GirlfriendButtons", &MainMenuManager::GirlfriendButtons)
      .Field("NotEnoughCoinPanel", &MainMenuManager::NotEnoughCoinPanel)
      .Field("CashTest", &MainMenuManager::CashTest)
      .Field("Loading", &MainMenuManager::Loading)
      .Field("LoadingSlider", &MainMenuManager::LoadingSlider)
      .Handler("TapToPlay", &MainMenuManager::TapToPlay)
      .Handler("OnClickSettings", &MainMenuManager::OnClickSettings)
      .Handler("OnClickOkButton", &MainMenuManager::OnClickOkButton)
      .Handler("OnClickGirls", &MainMenuManager::OnClickGirls)
      .Handler("OnClickHome", &MainMenuManager::OnClickHome)
      .Handler("SoundValueChanged", &MainMenuManager::SoundValueChanged)
      .Handler("BuyGirl1", &MainMenuManager::BuyGirl1)
      .Handler("BuyGirl2", &MainMenuManager::BuyGirl2)
      .Handler("BuyGirl3", &MainMenuManager::BuyGirl3)
      .Handler("NotEnoughCoinOk", &MainMenuManager::NotEnoughCoinOk)
      .Handler("SelectDefaultGirl", &MainMenuManager::SelectDefaultGirl)
      .Handler("SelectGirlFriend1", &MainMenuManager::SelectGirlFriend1)
      .Handler("SelectGirlFriend2", &MainMenuManager::SelectGirlFriend2)
      .Handler("SelectGirlFriend3", &MainMenuManager::SelectGirlFriend3)
      .Handler("MoreGames", &MainMenuManager::MoreGames)
      .Handler("RateUs", &MainMenuManager::RateUs)
      .Handler("PrivacyPolicy", &MainMenuManager::PrivacyPolicy)
      .Handler("CrossPromotion", &MainMenuManager::CrossPromotion)
      .Handler("ShowInterstitial", &MainMenuManager::ShowInterstitial)
      .Handler("ButtonClick", &MainMenuManager::ButtonClick)
      .Handler("Clicksound", &MainMenuManager::Clicksound)
      .Handler("HighVibration", &MainMenuManager::HighVibration);
}

}  // namespace vh
