#pragma once
// The gameplay scene's level activator. When "Gameplay" starts it switches on exactly one level
// root: a date level when a date is due, otherwise the regular level "CurrentLevel". It advances the
// game on the level complete panel's next button and on the special-date request.
#include <vector>

#include "platform/core/runtime.h"

namespace vh {

class Material;

class LevelManager : public Component {
 public:
  static constexpr int kLastLevel = 14;           // "CurrentLevel" runs 0..14, then wraps to 0
  static constexpr int kNightLevel = 4;           // the night drive gets the night sky
  static constexpr float kSceneLoadDelay = 5.0f;  // s, from the button to the "Gameplay" load

  std::vector<Ref<GameObject>> levels;      // regular level roots, indexed by "CurrentLevel"
  std::vector<Ref<GameObject>> dateLevels;  // date level roots, one picked at random
  std::vector<Ref<GameObject>> GirlUnlockedPopup;
  Ref<Material> NightSkyBox;
  Ref<Material> DefaultSkyBox;

  void Start() override;

  void OnNextButtonPressed();
  void LoadNextLevel();
  void SpecialDateLevel();
  void LoadSpecialDateLevel();
  void HideGirlPurchasePopup1();
  void HideGirlPurchasePopup2();
  void HideGirlPurchasePopup3();
  // Starts the routine that waits 5 s and then loads "Gameplay".
  void LoadScene();

 private:
  void ActivateLevel();
  static void HidePopup(const std::vector<Ref<GameObject>>& popups, std::size_t i);
  Routine LoadGameplayLater();
};

// Registers LevelManager with the type registry.
void RegisterLevelManager();

}  // namespace vh
