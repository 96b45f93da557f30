#pragma once
// The celebration sequence: the fixed chain of timed UI steps after a level is won. The success
// heart pops up with particles and a jingle and shrinks away; then the reward step adds 0.2 to the
// heart progress ("ImageFillValue"), pays "Cash" and opens the level complete panel.
//
// Timeline from the controller's Victory(), which schedules ShowSuccessHeart after 0.5 s:
//   0.5 s  ShowSuccessHeart: jingle, heart at 0.3 scale, particles, HideSuccessParticle due at 6.5 s
//   0.8 s  heart at full size (0.3 s out-bounce); ShowSucceessHeartHideAnimation
//   1.65 s heart at 1.15 (0.1 s out-quad after 0.75 s)
//   2.65 s heart gone (0.5 s out-quad after 0.5 s); the reward step; the panel fades in
//   3.15 s ShowLevelCompleteDialog: LevelComplete on; the heart progress starts filling (0.5 s)
//   6.5 s  success particles stop
//
// Like the meter, this is a piece a level controller holds. The steps are scheduled as delayed calls
// of the controller's own handlers ("ShowSuccessHeart", "HideSuccessParticle",
// "ShowLevelCompleteDialog"), which AddCelebrationMembers registers, and as tween completions owned
// by the controller, so all of them die with the level. Nothing cancels a scheduled step.
#include <cstdint>
#include <string_view>

#include "platform/core/reflection.h"
#include "platform/core/runtime.h"
#include "platform/ui/image.h"
#include "platform/ui/particle_image.h"
#include "shell/level_complete_ui.h"

namespace vh {

class AudioSource;

// The reward step's variants; R1 is the standard form.
enum class RewardVariant : std::uint8_t {
  R1,  // log, heart +0.2, cash, Show(), fill tween, dialog after 0.5 s, log
  R2,  // ambience paused and the jingle again; R1 steps 1-6; closing log "Heart Image Value Level 3----"; no dialog
  R3,  // cash +100 and "Total Cash Level 04"; Show(); R1 steps 1-3; HUD clean-up; R1 steps 6-8
  R4,  // R1 without the two log lines
  R5,  // Show(); vehicle hook; R1 steps 1-3; cash set to 100; HUD clean-up; R1 steps 6-8
  R6,  // R1 steps 2-4; hold filler off; Show(); fill tween; sneak clean-up; sneak log; dialog after 0.5 s
};

// The "Cash" column: what the reward step does to the balance.
enum class CashRule : std::uint8_t { Add100, Set100 };

// Points in the variants where the controller does its own part.
enum class CelebrationHook : std::uint8_t {
  ShowingSuccessHeart,  // before the jingle (CarShaker, KissInCar pause GameplaySound)
  PanelShown,           // R5: right after Show() (KissInCar's AIVehicleBehaviour)
  HudCleanUp,           // R3, R5: clear the hold flag, stop the car, switch the HUD objects off
  HoldFillerOff,        // R6: switch the hold-button filler off
  SneakCleanUp,         // R6: stop the walk routine, switch the watcher's cone off
  LevelCompleteDialog,  // ShowLevelCompleteDialog, after LevelComplete is on (R6 marks the cone's level done)
};

class CelebrationHost {
 public:
  virtual ~CelebrationHost() = default;
  virtual void OnCelebrationStep(CelebrationHook /*hook*/) {}
};

struct CelebrationStyle {
  RewardVariant reward = RewardVariant::R1;
  CashRule cash = CashRule::Add100;
};

class CelebrationSequence {
 public:
  static constexpr float kSuccessHeartDelay = 0.5f;    // s, from Victory() to ShowSuccessHeart
  static constexpr float kHeartStartScale = 0.3f;
  static constexpr float kPopTime = 0.3f;              // s
  static constexpr float kParticleTime = 6.0f;         // s, ShowSuccessHeart to HideSuccessParticle
  static constexpr float kHideDelay = 0.75f;           // s
  static constexpr float kHidePopScale = 1.15f;
  static constexpr float kHidePopTime = 0.1f;          // s
  static constexpr float kShrinkDelay = 0.5f;          // s
  static constexpr float kShrinkTime = 0.5f;           // s
  static constexpr float kHeartStep = 0.2f;            // heart progress of one win
  static constexpr float kFillDelay = 0.5f;            // s
  static constexpr float kFillTime = 0.5f;             // s
  static constexpr float kDialogDelay = 0.5f;          // s, reward step to ShowLevelCompleteDialog
  static constexpr int kCashReward = 100;

  // ---- references, set in the scene ---------------------------------------------------------------
  Ref<Image> Successimage;               // the big success heart
  Ref<AudioSource> SuccessSound;         // the jingle
  Ref<ParticleImage> SuccessParticles;   // particles around the success heart
  Ref<LevelCompleteUI> levelCompleteUI;  // Show(); its HeartImageFiller is the heart progress
  Ref<GameObject> LevelComplete;         // switched on by ShowLevelCompleteDialog
  // Optional, per variant:
  Ref<GameObject> meterToHide;           // switched off right after the jingle (stairs, tower, FOVkiss)
  Ref<AudioSource> ambience;             // R2: paused first

  CelebrationStyle style;

  void Bind(Component& owner, CelebrationHost* host = nullptr) {
    owner_ = &owner;
    host_ = host;
  }
  // Reads the panel from another piece's reference instead of levelCompleteUI (a controller whose
  // watcher holds the same panel registers it once).
  void SharePanel(Ref<LevelCompleteUI>& panel) { sharedPanel_ = &panel; }
  [[nodiscard]] LevelCompleteUI& panel() const { return sharedPanel_ ? **sharedPanel_ : *levelCompleteUI; }

  // A delayed call of the controller's ShowSuccessHeart (0.5 s from Victory() in most levels).
  void ScheduleSuccessHeart(float delay = kSuccessHeartDelay);

  // The steps, as the controller's handlers of the same names.
  void ShowSuccessHeart();
  void HideSuccessParticle();
  void ShowSucceessHeartHideAnimation();
  void RewardStep();
  void ShowLevelCompleteDialog();

 private:
  void Hook(CelebrationHook h) {
    if (host_) host_->OnCelebrationStep(h);
  }
  // The numbered steps of the standard reward step.
  static void LogHeartValue(std::string_view prefix);
  void AddHeartProgress();  // steps 2 and 3
  void PayCash(CashRule rule);  // step 4
  void ShowPanel();         // step 5
  void TweenHeartFill();    // step 6

  Component* owner_ = nullptr;
  CelebrationHost* host_ = nullptr;
  Ref<LevelCompleteUI>* sharedPanel_ = nullptr;
};

// Registers the celebration's references and handlers on a controller type, reaching the piece
// through `part` (Host& -> CelebrationSequence&). `completeUI` is the controller's spelling of the
// panel reference ("levelCompleteUI" or "LevelCompleteUI"); nullptr leaves it out, for a controller
// whose panel reference is registered by another piece (see SharePanel).
template <class Host, class Access>
void AddCelebrationMembers(TypeBuilder<Host>& b, Access part, const char* completeUI = "levelCompleteUI") {
  using Part = std::remove_reference_t<decltype(part(std::declval<Host&>()))>;
  b.FieldOf("Successimage", part, &Part::Successimage)
      .FieldOf("SuccessSound", part, &Part::SuccessSound)
      .FieldOf("SuccessParticles", part, &Part::SuccessParticles)
      .FieldOf("LevelComplete", part, &Part::LevelComplete)
      .HandlerOf("ShowSuccessHeart", part, &Part::ShowSuccessHeart)
      .HandlerOf("HideSuccessParticle", part, &Part::HideSuccessParticle)
      .HandlerOf("ShowSucceessHeartHideAnimation", part, &Part::ShowSucceessHeartHideAnimation)
      .HandlerOf("ShowLevelCompleteDialog", part, &Part::ShowLevelCompleteDialog);
  if (completeUI) b.FieldOf(completeUI, part, &Part::levelCompleteUI);
}

// The R2 levels' extra references: the meter widget that ShowSuccessHeart switches off
// ("HeartImageFiller") and the ambience the reward step pauses ("_ambience").
template <class Host, class Access>
void AddCelebrationR2Members(TypeBuilder<Host>& b, Access part) {
  using Part = std::remove_reference_t<decltype(part(std::declval<Host&>()))>;
  b.FieldOf("HeartImageFiller", part, &Part::meterToHide)
      .FieldOf("_ambience", part, &Part::ambience);
}

}  // namespace vh
