#pragma once
// The heart drop: a camera intro (the sugar daddy, then the girl), then an arrow to tap. The tap
// makes the player's character stumble and fall ("Fallout", then "Slip" 0.4 s later) while the heart
// starts a long slide; 1 s after the tap the slide pauses, the heart's body turns dynamic and falls
// under gravity, the arms let go, the girl dances and the celebration follows 0.5 s later ("Cash"
// +100). No meter; the level cannot be lost.
#include "platform/animation/animator.h"
#include "platform/animation/rig.h"
#include "platform/audio/audio_source.h"
#include "platform/core/tween.h"
#include "platform/render/particle_system.h"
#include "toolkit/celebration_sequence.h"
#include "toolkit/kiss_meter.h"

namespace vh {

class LevelSuggarDaddy : public Component {
 public:
  static constexpr float kIntroFirst = 0.5f;    // s, then the first camera goes
  static constexpr float kIntroSecond = 3.0f;   // s more, then the girl's camera goes and the arrow shows
  static constexpr float kSlideX = -2.1f;       // world x the heart slides toward
  static constexpr float kSlideTime = 100.0f;   // s (paused after about a hundredth of it)
  static constexpr float kFellDownDelay = 0.4f; // s
  static constexpr float kStopHeartDelay = 1.0f;// s

  Ref<GameObject> suggardady_camera;
  Ref<GameObject> girl_camera;
  Ref<GameObject> boy_camera;
  Ref<GameObject> final_camera;  // not touched by the level
  Ref<Animator> Player;          // "Fallout", "Slip"
  Ref<Animator> Girl;            // "Dance"
  Ref<GameObject> heartimage;    // the heart, with a kinematic body until it falls
  Ref<GameObject> arrow;         // the tap prompt
  Ref<Rig> LeftArm;
  Ref<Rig> RightArm;
  Ref<ParticleSystem> HeartParticles;  // scene references only
  Ref<AudioSource> GameplaySound;
  KissMeter heart;  // only its HeartAnimationImage, for HideHeart
  CelebrationSequence celebration;

  LevelSuggarDaddy();

  void Start() override;

  void GoHeart();
  void FellDown();
  void StopHeart();
  void HideHeart() { heart.HideHeartIcon(); }

 private:
  Routine CameraIntro();
  Tweener slide_;
};

// Registers LevelSuggarDaddy with the type registry.
void RegisterLevelSuggarDaddy();

}  // namespace vh
