#pragma once
// The flower walk. The boy walks forward by himself towards the girl and the player steers him left
// and right. Flowers on the way are picked up; people ("HitLayer") and banana peels ("Banana") knock
// one out of his hand, and a bump with empty hands fails the level a second later. At the girl the
// count decides: no flower, a slap; one or more, he hands them over. Both endings win (+100 cash).
//
// The count is the store's "Flowers", written at every change and never reset by the level, so what
// one play leaves is where the next one starts. The controller sits on the boy and moves him; his
// collider raises the triggers.
#include <vector>

#include "platform/animation/animator.h"
#include "platform/animation/rig.h"
#include "platform/audio/audio_source.h"
#include "platform/render/particle_system.h"
#include "shell/level_fail_ui.h"
#include "toolkit/celebration_sequence.h"

namespace vh {

class PlayerWalkGettingFlowers : public Component {
 public:
  static constexpr float kWalkSpeed = 1.0f;    // units/s
  static constexpr float kSteerSpeed = 15.0f;
  static constexpr float kSwipeTime = 0.1f;    // s: a full-width swipe steers as 0.1 s at steerSpeed
  static constexpr float kFailDelay = 1.0f;    // s, from the bump to the fail panel
  static constexpr float kSlapDelay = 1.0f;    // s, from the slap to the win
  static constexpr float kHandOverDelay = 0.1f;  // s

  float forwardSpeed = 0.0f;  // units/s
  float steerSpeed = 0.0f;
  Ref<Animator> Player;  // states "Hit", "HitBanana", "HitSlap"
  Ref<Animator> Girl;    // state "Slap"
  Ref<Animator> Boy;     // disabled until the walk starts
  // 0: one flower carried, 1: two carried, 2: one handed over, 3: two or more handed over.
  std::vector<Ref<GameObject>> PlayerHandProbs;
  std::vector<Ref<ParticleSystem>> ProbesGettingHeart;
  Ref<GameObject> CameraSwitch;  // the walk's camera, off at the ending
  Ref<Rig> PlayerRig;            // the hand-over pose
  // SuccessSound, Successimage, SuccessParticles, levelCompleteUI, LevelComplete.
  CelebrationSequence celebration;
  Ref<AudioSource> GameplaySound;
  Ref<LevelFailUI> levelFailUI;

  PlayerWalkGettingFlowers();

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  // ---- handlers ---------------------------------------------------------------------------------
  void MoveCharacter();
  void FlowerChecking();
  void Flower1() { PlayHearts(0); }
  void Flower2() { PlayHearts(1); }
  void Flower3() { PlayHearts(2); }
  void Flower4() { PlayHearts(3); }
  void LevelFailDialgue();
  void VictoryOnSlap();
  void VictoryOnFlower();

 private:
  void PlayHearts(std::size_t i);
  void ProbsActive();
  // One flower out of the hand, or the fail a second later with empty hands.
  void LoseFlowerOrFail(const char* hitLine, const char* failLine);
  void HandOver(std::size_t element);
};

// Registers PlayerWalkGettingFlowers with the type registry.
void RegisterPlayerWalkGettingFlowers();

}  // namespace vh
