#pragma once
// The first kiss level: a boy and a girl stand together; a start tap pops the hold button in, and
// holding it plays the kiss. The meter fills only while the kiss is actually happening, from the
// heart-alert frame of the girl's kiss animation (GirlAnimationEventReciever) to the release. At 100
// the couple play "Victory", the close-up camera takes over and the celebration runs with "Cash"
// set to 100. The level cannot be lost.
#include <vector>

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/connection.h"
#include "platform/render/particle_system.h"
#include "platform/ui/button.h"
#include "toolkit/celebration_sequence.h"
#include "toolkit/kiss_meter.h"

namespace vh {

class KissController : public Component, public KissMeterHost, public CelebrationHost {
 public:
  static constexpr float kFastBeatScale = 0.9f;
  static constexpr float kFastBeatTime = 0.3f;   // s
  static constexpr float kFastBeatDelay = 0.1f;  // s
  static constexpr float kPopInTime = 0.5f;      // s, the hold button and the meter frame
  static constexpr float kFeelingsDelay = 1.5f;  // s

  // The current controller, set when its object is created.
  static inline Ref<KissController> instance;

  Ref<Animator> Boy;   // triggers "Kiss", "UnKiss"; state "Victory"
  Ref<Animator> Girl;
  // HeartFilller, percentageText, ParticleImg, HeartAnimationImage, the rates (50 and 5 percent per
  // second), isPressed, VictoryBool, KissCompleted.
  KissMeter meter;
  bool IsHeartBeat = true;      // the heartbeat has not been sped up yet
  float HeartSpeed = 0.9f;      // target scale of the idle heartbeat
  float HeartBeatTime = 0.5f;   // s, one idle beat
  Ref<GameObject> KissButton;   // hidden at victory
  std::vector<Ref<ParticleSystem>> HeartParticles;  // [0] hearts while kissing, [1] a cloud
  std::vector<Ref<GameObject>> Cutscenes;           // [0] intro, hidden at the kiss; [1] victory
  Ref<GameObject> CloseUpCamera;                    // switched on at victory
  // Successimage, SuccessSound, SuccessParticles, levelCompleteUI, LevelComplete.
  CelebrationSequence celebration;
  Ref<AudioSource> UiClickSound;
  Ref<AudioSource> Slip;
  Ref<AudioSource> Ambience;
  Ref<Button> _holdToSneakButton;                   // revealed by the start tap
  Ref<RectTransform> _holdToSneakButtonTransform;   // pops in on the start tap
  Ref<RectTransform> _fillerImageTransform;         // the meter frame; pops in on the start tap

  KissController();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  // ---- handlers, bound to buttons and animation events ------------------------------------------
  void OnTapToSneakButtonPressed();
  void TaptoKiss();
  void HeartAlert();
  void UnTap();
  void Victory() override;
  void HideHeart() override;
  void CloudParticle();
  void Feelings();
  void HeartSizeOnComplete();
  void UiClick();
  void UiSlip();
  void AmbienceSound();
  void Success_Sfx() {}

  void PlayVictoryAnimation() override;

 private:
  Routine ShowFeeling();
  // The girl's class-wide heart alert while enabled; held, so a controller that goes without
  // OnDisable (a runtime torn down at exit or between tests) is off the event too.
  Connection heartAlert_;
};

// Registers KissController with the type registry.
void RegisterKissController();

}  // namespace vh
