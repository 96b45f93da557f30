#pragma once
// The main menu: coin balance and music, the play button, the settings panel with the volume
// slider, the girls panel (three girls to buy, one girlfriend to choose) and four outbound links.
// It logs "Session_Start" once per installation, goes straight into the game on the first launch and
// shows the banner ad.
#include <vector>

#include "platform/core/runtime.h"

namespace vh {

class AudioSource;
class Button;
class Image;
class Slider;
class Text;

class MainMenuManager : public Component {
 public:
  static constexpr float kPlayDelay = 5.0f;              // s, from play to the "Gameplay" load
  static constexpr float kFirstLaunchFillTime = 1.1f;    // s
  static constexpr float kDefaultVolume = 0.75f;         // 0..1, when "Volume" was never written
  // What the music plays at for a stored volume: 0..1, a NaN as the default (the store keeps it).
  [[nodiscard]] static float MusicVolume(float stored);

  Ref<GameObject> SettingsPanel;
  Ref<GameObject> GirlsPanel;
  Ref<AudioSource> MainMenuSound;  // menu music; its volume follows "Volume"
  Ref<AudioSource> ButtonClickSound;
  Ref<AudioSource> ui;
  Ref<AudioSource> click;
  Ref<Slider> VolumeSlider;     // 0..1; its value-changed event calls SoundValueChanged
  Ref<Slider> VibrationSlider;  // no logic reads it
  std::vector<Ref<Button>> GirlsBuyButton;     // made clickable by "Girl"
  std::vector<Ref<GameObject>> GirlLock;       // lock overlay of each girl's card
  std::vector<Ref<GameObject>> GirlHeartNumber;  // heart badge of an unlocked card
  std::vector<Ref<Button>> BuyButtons;         // hidden once a girl is unlocked
  std::vector<Ref<Button>> GirlfriendButtons;  // shown once a girl is unlocked
  Ref<GameObject> NotEnoughCoinPanel;
  Ref<Text> CashTest;  // coin balance
  Ref<GameObject> Loading;
  Ref<Image> LoadingSlider;

  void Start() override;
  void Update() override;
  void OnApplicationQuit() override;

  void TapToPlay();
  void OnClickSettings();
  void OnClickOkButton();
  void OnClickGirls();
  void OnClickHome();
  void SoundValueChanged(float value);
  void BuyGirl1();
  void BuyGirl2();
  void BuyGirl3();
  void NotEnoughCoinOk();
  void SelectDefaultGirl();
  void SelectGirlFriend1();
  void SelectGirlFriend2();
  void SelectGirlFriend3();
  void MoreGames();
  void RateUs();
  void PrivacyPolicy();
  void CrossPromotion();
  void ShowInterstitial();
  void ButtonClick();
  void Clicksound();
  void HighVibration();

 private:
  // Girl n (1..3) for `price` coins.
  void BuyGirl(int n, int price);
  // Card i (0..2) shown as unlocked.
  void UnlockCard(std::size_t i);
  void SelectGirlFriend(int value);
  Routine LoadGameplayLater();
};

// Registers MainMenuManager with the type registry.
void RegisterMainMenuManager();

}  // namespace vh
