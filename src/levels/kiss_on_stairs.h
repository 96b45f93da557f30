#pragma once
// The kiss on the stairs, a date level: a dialogue first, then the hold-to-kiss meter with the
// couple's pose rigs, in front of an audience that cheers ("active") while the kiss is held above
// 25 percent and calms down ("inactive") otherwise, every frame. While held the meter rises twice a
// frame, once clamped to 100 (the victory test) and once unclamped, so it stands a little above 100
// while the hold lasts; while released it drains twice, at changeRateDown (floored at 0) and at
// changeratedown (not floored). At 100 the final camera comes on and the celebration runs with the
// R2 reward step and "Cash" +100.
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/animation/rig.h"
#include "platform/audio/audio_source.h"
#include "platform/render/particle_system.h"
#include "toolkit/celebration_sequence.h"
#include "toolkit/kiss_meter.h"

namespace vh {

class KissOnStairs : public Component, public KissMeterHost {
 public:
  // The meter's fields as this level spells them.
  static constexpr KissMeterNames kMeterNames = KissMeterNames{.holdFlag = "Ispressed", .effects = "particleimage", .heartIcon = nullptr, .completed = nullptr};
  Ref<GameObject> kissStartButton;  // the start prompt
  Ref<GameObject> stageText;
  Ref<GameObject> dialogue;  // the intro dialogue
  Ref<GameObject> tapkiss;   // the hold-to-kiss prompt
  std::vector<Ref<Animator>> boyAudience;   // two spectators: "active", "inactive"
  std::vector<Ref<Animator>> girlAudience;  // three spectators
  std::vector<Ref<Rig>> boyrig;   // six pose rigs each
  std::vector<Ref<Rig>> girlrig;
  float changeratedown = 0.0f;   // the second drain, percent per second
  float changerigweight = 1.0f;  // rig weight per second
  Ref<GameObject> KissButton;    // hidden at victory
  Ref<GameObject> finalCamera;   // shown at victory
  std::vector<Ref<ParticleSystem>> Heartparticles;  // hearts while kissing
  Ref<AudioSource> _uiClick;
  // percentage, changeRateUp, changeRateDown (5), Ispressed, VictoryBool, HeartFilller,
  // percentageText, particleimage.
  KissMeter meter;
  // Successimage, SuccessSound, SuccessParticles, LevelCompleteUI; HeartImageFiller (the meter
  // widget, hidden by ShowSuccessHeart) and _ambience (paused by the reward step).
  CelebrationSequence celebration;

  KissOnStairs();

  void Update() override;

  void TapToStartKiss();
  void AfterDialogue();
  void OnTapKiss();
  void OnUnTapKiss();
  void Victory() override;
  void HideHeart() override {}  // the stairs have no heart icon hide
  void CompleteSoundPlay();
  void ButtonClick();

 private:
  std::string logLine_;  // the frame's "Percentage" line, reusing its buffer
  void SetAudience(const char* trigger);
};

// Registers KissOnStairs with the type registry.
void RegisterKissOnStairs();

}  // namespace vh
