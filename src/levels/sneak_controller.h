#pragma once
// The sneak level: the boy must sneak past his mother to the girl. Holding the sneak button walks the
// boy along his path with footsteps, moves the camera along its own path and fills the bar at
// changeRateUp percent a second; a release freezes boy, camera and bar where they are (the bar never
// falls, the followers resume in place). 2 s of holding in all, at the default rate, wins. The
// mother's watcher (FOVCustomize) fails the level on two sightings within three seconds; its fail
// start sets changeRateUp to 0, so the bar stops for good.
//
// Footsteps: the first one 0.1 s after a press, then one every 0.5 s, the two WalkSounds alternating
// and layered on RunningAudioSource. A release ends the routine at its next check, so a press and
// release within 0.1 s plays none.
//
// The controller registers itself as the watched sneak level, so that the watcher (in the toolkit)
// can pause its background sound, stop its bar and silence its footsteps.
#include <vector>

#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/path/path_follower.h"
#include "platform/ui/button.h"
#include "toolkit/celebration_sequence.h"
#include "toolkit/fov_customize.h"
#include "toolkit/kiss_meter.h"
#include "toolkit/watched_sneak_level.h"

namespace vh {

class SneakController : public Component,
                        public KissMeterHost,
                        public CelebrationHost,
                        public WatchedSneakLevel {
 public:
  static constexpr float kFirstStepDelay = 0.1f;  // s, press to the first footstep
  static constexpr float kStepInterval = 0.5f;    // s, between footsteps
  static constexpr float kSuccessDelay = 0.01f;   // s, Victory() to ShowSuccessHeart
  static constexpr float kPopInTime = 0.5f;       // s, the hold button and the bar

  // The controller of the loaded level, set when its object is created.
  static inline Ref<SneakController> instance;

  Ref<Animator> Boy;  // triggers "Sneak", "UnSneak"; state "Victory"
  // percentage, changeRateUp (50 percent per second), isPressed, VictoryBool; the filler is
  // SneakBarFiller. The bar only rises, and only while held.
  KissMeter meter;
  Ref<Button> SneakButton;               // the hold button, hidden at the win
  Ref<GameObject> StageText;             // hidden by the start tap
  Ref<GameObject> TapToStartSneakbutton; // hidden by the start tap
  Ref<AudioSource> UiClickSound;
  Ref<PathFollower> boyPathFollower;
  Ref<PathFollower> cameraPathFollower;
  bool IsMove = false;                   // the followers have been started once; later presses resume
  Ref<FOVCustomize> fovCustomize;        // "FOVCustomize": the watcher, switched off in the celebration
  Ref<AudioSource> FunnySound;           // background music, paused by the watcher on detection
  Ref<AudioSource> RunningAudioSource;   // plays the footsteps
  std::vector<AudioClip> WalkSounds;     // two footstep clips, played alternately
  bool IsWalking = false;                // the footstep routine may go on
  Ref<Button> _holdToSneakButton;
  Ref<RectTransform> _holdToSneakButtonTransform;
  Ref<RectTransform> _fillerImageTransform;  // the bar
  // Successimage, SuccessSound, SuccessParticles, levelCompleteUI, LevelComplete.
  CelebrationSequence celebration;

  SneakController();
  ~SneakController() override;

  void Awake() override;
  void Update() override;

  // ---- handlers -----------------------------------------------------------------------------------
  void TapToStartSneak();
  void OnTapToSneakButtonPressed();
  void OnTap();
  void OnUnTap();
  void FunnySoundPlay();
  void FunnySoundPause() override;
  void Victory() override;
  void HideHeart() override {}
  void PlayVictoryAnimation() override;

  // ---- what the watcher does to the level -----------------------------------------------------------
  void StopFootstepRoutine() override;
  void PauseRunningAudioSource() override;
  void StopProgress() override { meter.changeRateUp = 0.0f; }

  void OnCelebrationStep(CelebrationHook hook) override;

  // Footsteps played since the level started (for tests and tools).
  [[nodiscard]] int footsteps() const { return footsteps_; }

 private:
  Routine PlayRunSound();
  RoutineHandle footstepRoutine_;
  int footsteps_ = 0;
};

// Registers SneakController with the type registry.
void RegisterSneakController();

}  // namespace vh
