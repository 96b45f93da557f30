#pragma once
// The paper plane letter level. After a short dialogue the plane carrying the love letter flies
// forward slowly; the player's drag turns it and shifts it sideways and up or down. A progress slider
// fills while it flies: a full slider or a "Player" volume wins, a "HitLayer" volume fails, and any
// other volume just stops the plane. On a win the letter arrives, the arm rigs blend in and the
// celebration runs (+100 cash). The controller sits on the plane; its box collider raises the triggers.
#include <vector>

#include "platform/animation/rig.h"
#include "platform/audio/audio_source.h"
#include "platform/render/particle_system.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "shell/level_fail_ui.h"
#include "toolkit/celebration_sequence.h"

namespace vh {

class KissPaper : public Component {
 public:
  static constexpr float kFlightSpeed = 0.5f;    // units/s
  static constexpr float kRotationSpeed = 1.0f;  // yaw factor
  static constexpr float kMovementSpeed = 5.0f;  // sideways and vertical shift factor
  static constexpr float kHintTime = 2.0f;       // s, the steering hint
  static constexpr float kHeartsInterval = 1.0f;  // s between the heart bursts
  static constexpr float kArrowShrinkTime = 0.5f;  // s

  float speed = 0.0f;          // units/s forward
  float rotationSpeed = 0.0f;
  float movementSpeed = 0.0f;
  float horizontalInput = 0.0f;
  float verticalInput = 0.0f;
  Ref<Transform> ChangeTarget;
  Ref<Transform> DefaultTarget;  // takes ChangeTarget's pose when the flight starts
  Ref<Slider> slider;            // flight progress, 0..1
  float increaseSpeed = 0.1f;    // per second: a full slider in 10 s
  Ref<Button> TapToStart;
  Ref<Text> Steertheplane;       // the steering hint
  bool IsTap = false;            // the flight has started
  Ref<GameObject> Dialogue;
  Ref<ParticleSystem> HeartParticleOnPaper;
  Ref<LevelFailUI> levelFailUI;
  Ref<GameObject> CameraCloseup;
  Ref<GameObject> LoveLetter;
  std::vector<Ref<Rig>> Arms;    // three arm rigs, weight 1 on a win
  Ref<GameObject> KissPaperletter;
  Ref<GameObject> Arrow;
  // SuccessSound, Successimage, SuccessParticles, levelCompleteUI, LevelComplete.
  CelebrationSequence celebration;
  Ref<AudioSource> GameplaySound;

  KissPaper();

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  // ---- handlers ---------------------------------------------------------------------------------
  void OnTapToStart();
  void AfterDialogue();
  void Victory();

 private:
  void HandleInput();
  void ApplyMovement(float dt);
  Routine RemoveObjective();
};

// Registers KissPaper with the type registry.
void RegisterKissPaper();

}  // namespace vh
