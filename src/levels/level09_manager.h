#pragma once
// The gift choice: after a dialogue the player may move a scanner over the two wrapped gifts with a
// finger (Level09GiftChecking) and picks the left or the right one. Either choice opens its gift and
// wins 1 s later; the celebration follows ("Cash" +100), the reward step 3.65 s after the choice.
// The level cannot be lost.
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/particle_image.h"
#include "toolkit/celebration_sequence.h"
#include "toolkit/kiss_meter.h"

namespace vh {

class Level09Manager : public Component {
 public:
  static constexpr float kVictoryDelay = 1.0f;  // s, from the choice

  Ref<GameObject> Dialogue;       // the intro dialogue, shown when the level is enabled
  Ref<Button> TouchToScan;        // the scan prompt
  Ref<Button> LeftButton;         // the two gift choices
  Ref<Button> RightButton;
  Ref<GameObject> LeftCamera;     // close-ups on the chosen gift
  Ref<GameObject> RightCamera;
  Ref<GameObject> AnimatedDumble; // the left gift's content
  Ref<GameObject> AnimatedCookie; // the right gift's content
  Ref<Animator> LeftRibbon;       // enabled when its gift opens
  Ref<Animator> RightRibbon;
  Ref<ParticleImage> HeartParticles;  // stopped at victory
  Ref<AudioSource> GameplaySound;     // level music, started with the level
  Ref<GameObject> Camera;             // switched off by HideHeart
  KissMeter heart;                    // HeartAnimationImage only
  CelebrationSequence celebration;

  Level09Manager();

  void OnEnable() override;

  void AfterDialogue();
  void OnLeftButton();
  void OnRightButton();
  void Victory();
  void HideHeart();

 private:
  void Choose(GameObject* camera, GameObject* content, Animator* ribbon);  // empty ones were reported
};

// The scanner: follows the pointer projected into the world at depth zOffset from the main camera,
// raised by yOffset, moving by the fraction speed x frame time (clamped to 0..1) a frame.
class Level09GiftChecking : public Component {
 public:
  float speed = 10.0f;
  float zOffset = 5.0f;
  float yOffset = 0.0f;

  void Update() override;
};

// Registers Level09Manager and Level09GiftChecking with the type registry.
void RegisterLevel09();

}  // namespace vh
