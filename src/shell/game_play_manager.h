#pragma once
// The gameplay scene's HUD, loading overlay and home button. One per "Gameplay" load; Instance is
// the newest one, set when its object is created.
#include <glm/glm.hpp>

#include "platform/core/runtime.h"

namespace vh {

class AudioSource;
class Image;
class LevelCompleteUI;
class Text;

class GamePlayManager : public Component {
 public:
  static constexpr float kSceneLoadDelay = 5.0f;   // s, from the loading screen or home to the load
  static constexpr float kLoadingFillTime = 0.5f;  // s, the bar fill after the wait
  static constexpr float kHomeFillTime = 1.0f;     // s
  static constexpr float kHideUIDelay = 0.5f;      // s
  static constexpr float kHideUITime = 0.5f;       // s

  static inline Ref<GamePlayManager> Instance;

  Ref<Text> CashText;
  Ref<Image> CashBarImage;
  Ref<Image> HomeBarIamage;
  Ref<AudioSource> UI;
  Ref<AudioSource> Click;
  Ref<AudioSource> Tap;
  glm::vec2 MovePositionhome{0.0f};  // canvas units, anchored position of the home bar after HideUI
  glm::vec2 Movepositioncash{0.0f};  // canvas units, anchored position of the cash bar after HideUI
  Ref<vh::LevelCompleteUI> LevelCompleteUI;  // the level complete panel, for Reward2x
  Ref<GameObject> Loading;
  Ref<Image> loadingslider;

  void Awake() override;
  void Start() override;

  // Shows the loading overlay; its bar fills once the caller's own 5 s scene load is due.
  void LoadingScreen();
  void Home();
  void HideUI();
  void UISound();
  void ClickSound();
  void TapSound();
  void HighVibrate();
  void Reward2x();

 private:
  Routine FillLoadingBarLater();
  Routine LoadMainMenuLater();
};

// Registers GamePlayManager with the type registry.
void RegisterGamePlayManager();

}  // namespace vh
