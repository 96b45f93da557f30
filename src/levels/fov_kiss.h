#pragma once
// The watched kiss: the mother looks around with a fixed view (the scene's cone mesh and, on the same
// object, its trigger volume). The player taps to start, reads a short dialogue and holds the kiss
// button: the kiss meter fills, the couple's rigs blend into the kiss pose, and the pair's box
// collider (tagged "Player") is on, so entering her view is a sighting.
//
// A sighting (OnEnemyDetection, which accepts every call) sets changeRateUp to 0, so the meter stands
// until the release; the release raises the no-target event, whose reaction sets changeRateUp to 30.
// Seen kissing time fills a catch meter that never falls (50 a second): at 100, 2 s of seen kissing
// over all presses, the fail routine starts. Two sightings within three seconds fail through the
// watcher's hit count. The meter's text and fill are written before the frame's change, so they show
// last frame's value. The win switches the controller's own object off: cone, meters and per-frame
// step stop, and a detection can no longer fail the level.
//
// FOVkiss is the level controller and the watcher at once; every field and handler of the cone, the
// meter and the celebration answers under "FOVkiss".
#include <vector>

#include "platform/animation/animator.h"
#include "platform/animation/rig.h"
#include "platform/audio/audio_source.h"
#include "platform/render/particle_system.h"
#include "toolkit/celebration_sequence.h"
#include "toolkit/kiss_meter.h"
#include "toolkit/vision_cone.h"

namespace vh {

class FOVkiss : public Component, public KissMeterHost, public CelebrationHost, public VisionConeHost {
 public:
  static constexpr float kUnseenRateUp = 30.0f;  // percent per second, set by the no-target reaction
  static constexpr float kCatchFull = 100.0f;
  static constexpr int kBlendedRigs = 3;          // the first three rigs of each of the couple

  // The controller of the loaded level, set when its object is created.
  static inline Ref<FOVkiss> instance;

  // viewRadius, ..., PlayerHealth, IsDetected: the watcher, in its trigger-volume variant.
  VisionCone cone;
  Ref<GameObject> StageText;
  Ref<GameObject> TaptoStartbtn;
  Ref<GameObject> Dialoguebar;
  Ref<GameObject> KissButton;
  Ref<GameObject> taptokisstext;
  Ref<GameObject> HeartImageFiller;  // the meter's frame, shown after the dialogue
  // percentage, changeRateUp (scene), changeRateDown (5), isPressed, VictoryBool, HeartFilller,
  // percentageText.
  KissMeter meter;
  float catchpercentage = 0.0f;   // 0 to 100 and past; never falls
  float changeratecatch = 50.0f;  // per second while held and detected
  float changerigweight = 50.0f;  // rig weight per second
  Ref<Animator> girl_anim;        // state "Victory"
  Ref<Animator> boy_anim;         // state "Victory"
  std::vector<Ref<Rig>> boy;      // at least 3; 0 idle pose, 1 kiss pose
  std::vector<Ref<Rig>> girl;     // at least 3
  std::vector<Ref<ParticleSystem>> Heartparticles;
  Ref<GameObject> player;         // tagged "Player"; its box collider is on only while kissing
  Ref<GameObject> finalCamera;    // switched on at the win
  // Successimage, SuccessSound, SuccessParticles, _ambience; the panel is the cone's levelCompleteUI.
  CelebrationSequence celebration;
  Ref<AudioSource> _uiClick;

  FOVkiss();

  void Awake() override { instance = this; }
  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override { cone.OnTriggerEnter(other); }

  // ---- handlers -----------------------------------------------------------------------------------
  void OnTapToKiss();
  void AfterDialogue();
  void OnTapKiss();
  void OnUnTapKiss();
  void ButtonClick();
  void CompleteSoundPlay();
  void Victory() override;
  void HideHeart() override {}
  void PlayVictoryAnimation() override;

  // ---- the cone's questions -------------------------------------------------------------------
  void AfterEnemyDetection() override { meter.changeRateUp = 0.0f; }
  void AfterNoEnemyDetect() override;

 private:
  void SetPlayerTarget(bool on);
  void BlendRigs(float delta);
  bool setUp_ = false;
};

// Registers FOVkiss with the type registry.
void RegisterFOVkiss();

}  // namespace vh
