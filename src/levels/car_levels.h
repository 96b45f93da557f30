#pragma once
// The two car levels. The boy and the girl sit in a moving car; holding the kiss button fills the
// kiss meter before a countdown runs out, and a crash into an "Obstacles" volume fails the level.
// Until the store's "Car" is 1 a level opens on the car purchase view, where a rewarded video
// unlocks the car; the key is shared, so the car bought in one level is owned in both.
//
//   CarShaker: the controller sits on the car and drives it along a closed loop of waypoints. Passing
//     cars are "Vehicle" trigger volumes: kissing while one touches the car swerves it at 50°/s, and
//     a release turns it back towards CarRotation at rotationSpeed. Still before the tap to start,
//     1 unit/s from 0.3 s after it, 10 from the first press of the hold button on.
//   KissInCar: the car and four other vehicles run on path followers; CarBehaviour on the car reports
//     the crash, and the fail panel follows 1 s later.
//
// Both share CarLevel: the meter and celebration pieces, the purchase view, the reveal of the hold
// button, the kiss start and stop, and the countdown.
#include <vector>

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/path/path_follower.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "platform/ui/button.h"
#include "shell/level_fail_ui.h"
#include "toolkit/celebration_sequence.h"
#include "toolkit/kiss_meter.h"

namespace vh {

class CarLevel : public Component, public KissMeterHost, public CelebrationHost {
 public:
  static constexpr float kPopInTime = 0.5f;  // s, the hold button and the meter's heart

  Ref<Animator> _boy;   // triggers "Kiss", "UnKiss"; state "Victory"
  Ref<Animator> _girl;
  // percentage, changeRateUp (50), changeRateDown (5), _ispressed, VictoryBool, KissCompleted,
  // percentageText, HeartFilller, HeartAnimationImage.
  KissMeter meter;
  // Successimage, SuccessParticles, SuccessSound, levelCompleteUI, LevelComplete.
  CelebrationSequence celebration;
  Ref<GameObject> _stageText;                   // hidden by the tap to start
  Ref<ParticleSystem> _heartparticles;          // plays while the button is held
  Ref<Button> _tapTostartKiss;
  Ref<AudioSource> _uiclick;
  Ref<Button> _holdToKissButton;
  Ref<RectTransform> _holdToKissButtonTransform;  // pops in at the end of the objective
  Ref<RectTransform> _heartimagefiller;           // pops in at the end of the objective
  Ref<LevelFailUI> levelfailUI;
  Ref<GameObject> BoyRig;  // a MultiAimConstraint each: weight 1 while kissing, 0 otherwise
  Ref<GameObject> GirlRig;
  Ref<AudioSource> GameplaySound;
  bool timerRunning = false;
  float timer = 0.0f;       // s
  float targetTime = 18.0f;  // s
  Ref<GameObject> stagetext;  // the HUD, switched off at the end of the celebration
  Ref<GameObject> holdtext;
  Ref<GameObject> home;
  Ref<GameObject> cash;
  // The car purchase view, and the driving stage shown once the car is owned.
  Ref<GameObject> Canvas;
  Ref<GameObject> CarUI;
  Ref<GameObject> CmaeraCarPurchase;
  Ref<GameObject> carpurchase;
  Ref<GameObject> stage3;

  CarLevel();

  void Start() override;

  // ---- handlers shared by both levels ----------------------------------------------------------
  // The purchase view's button: a rewarded video, and the car once it has been watched to the end.
  void GetCar();
  void BuyCar();
  void OnEndObjective();
  void OnTap();
  void UnTap();
  void HideHeart() override { meter.HideHeartIcon(); }
  void PlayVictoryAnimation() override;
  void OnCelebrationStep(CelebrationHook hook) override;

 protected:
  // Shows the purchase view or the driving stage, by the store's "Car".
  void ShowCarOwnership(bool owned);
  void SetRigWeights(float w);
  // The countdown step: true in the frame the time runs out on a level not yet won or lost.
  bool CountdownExpired(float dt);
  void HideControls();  // the meter's heart and the hold button
};

class CarShaker : public CarLevel {
 public:
  static constexpr float kEngineStartDelay = 0.3f;  // s, from the tap to the crawl
  static constexpr float kCrawlSpeed = 1.0f;        // units/s until the first kiss
  static constexpr float kDriveSpeed = 10.0f;       // units/s from the first kiss on
  static constexpr float kSwerveRate = 50.0f;       // degrees/s
  static constexpr float kArrivalDistance = 0.1f;   // units
  static constexpr float kAlertStopDelay = 2.0f;    // s

  std::vector<Ref<Transform>> waypoints;  // the closed route, in order
  float speed = 5.0f;                     // units/s; 0 at level start
  int currentWaypointIndex = 0;
  bool IsDanger = false;                  // a "Vehicle" volume touches the car
  float rotationSpeed = 1.0f;             // degrees/s back to CarRotation
  Ref<Transform> CarRotation;             // the car's reference heading
  Ref<AudioSource> AlertSound;
  Ref<AudioSource> CarCollision;
  Ref<AudioSource> CarEngineStart;
  Ref<AudioSource> CarSkid;
  Ref<AudioSource> Carpassby;
  Ref<AudioSource> CarAmbience;
  Ref<ParticleSystem> DamageCar;

  CarShaker();

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  void TapToStartKiss();
  void EngineStart();
  void StartTimer();
  void OnTap();
  void SpeedZero() { speed = 0.0f; }
  void LevelFailEffect();
  void OnFail();
  void Victory() override;
  void OnCelebrationStep(CelebrationHook hook) override;

 private:
  Routine StopAlertSound();
};

class KissInCar : public CarLevel {
 public:
  static constexpr float kFailPanelDelay = 1.0f;  // s, from the crash to the fail panel

  Ref<PathFollower> CarSpline;              // the player's car
  bool Isrunning = false;                   // CarSpline has been started
  std::vector<Ref<PathFollower>> AIVehicles;  // the other four vehicles

  KissInCar();

  void Update() override;

  void TapToStartKiss();
  void StartTimer();
  void LevelFailEffect();
  void AIVehicleBehaviour();
  void Victory() override;
  void OnCelebrationStep(CelebrationHook hook) override;
};

// On the car of the KissInCar level: a crash into an "Obstacles" volume.
class CarBehaviour : public Component {
 public:
  Ref<vh::LevelFailUI> LevelFailUI;
  Ref<KissInCar> Kissincar;
  Ref<ParticleSystem> damagecar;

  void OnTriggerEnter(Collider& other) override;

 private:
  Routine LevelFailDialogue();
};

// Registers CarShaker, KissInCar and CarBehaviour with the type registry.
void RegisterCarLevels();

}  // namespace vh
