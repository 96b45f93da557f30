#pragma once
// The level complete panel: heart progress, coin balance, the next level or, at a full heart, the
// special date, and a rewarded bonus. The level's celebration sequence calls Show(); this is where
// the date cycle begins.
#include <string>
#include <vector>

#include "platform/core/runtime.h"

namespace vh {

class Button;
class CanvasGroup;
class Image;
class ParticleImage;
class Text;

class LevelCompleteUI : public Component {
 public:
  static constexpr float kFadeTime = 0.25f;        // s
  static constexpr float kNextButtonDelay = 2.0f;  // s after Show()
  static constexpr float kBonusFillDelay = 0.5f;   // s
  static constexpr float kBonusFillTime = 0.5f;    // s
  static constexpr float kHeartStep = 0.2f;        // heart progress of one completion or one bonus

  Ref<Image> ClickImage;  // decoration
  Ref<Image> HeartImage;  // decoration
  Ref<Image> Friend;      // decoration
  Ref<Image> HeartImageFiller;  // heart progress, fill = "ImageFillValue"
  Ref<Button> Rewards2x;        // the rewarded bonus; pulses while the panel is up
  Ref<Button> Next;             // hidden until ShowNextButton
  Ref<Button> SpecialDate;      // hidden until a full heart
  Ref<Text> LevelCompleteCash;
  int dateLevelNumber = 0;  // a full heart stores dateLevelNumber + 1 in "DateLevel"
  Ref<Text> statusText;
  Ref<ParticleImage> cashParticles;
  Ref<CanvasGroup> canvasGroup;  // taken from the panel itself by Show()
  std::vector<std::string> NameStatus;  // status names of the first, second, third and later full hearts

  void Start() override;

  void LoadFillValue();
  void Show();
  void FillHeart();
  void ShowDoubleRewardButtonAnimation();
  void ShowNextButton();
  void Reward2x();
  void Money2x();
  void SaveFillValue();
  [[nodiscard]] float GetFillValue() const;
  void HighVibration();
};

// Registers LevelCompleteUI with the type registry.
void RegisterLevelCompleteUI();

}  // namespace vh
