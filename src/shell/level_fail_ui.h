#pragma once
// The level fail panel: faded in by a level's fail path, it offers a retry of the same level.
#include "platform/core/runtime.h"

namespace vh {

class Button;
class CanvasGroup;
class Image;

class LevelFailUI : public Component {
 public:
  static constexpr float kFadeTime = 0.25f;       // s
  static constexpr float kRetryDelay = 5.0f;      // s, from the retry button to the reload

  Ref<CanvasGroup> canvasGroup;  // taken from the panel itself by Show()
  Ref<Image> HoldToSneak;        // the stealth levels' hold control, hidden by Show()
  Ref<Button> SneakFillBar;      // the stealth levels' progress bar control, hidden by Show()

  void Show();
  void Retry();

 private:
  Routine ReloadLater();
};

// Registers LevelFailUI with the type registry.
void RegisterLevelFailUI();

}  // namespace vh
