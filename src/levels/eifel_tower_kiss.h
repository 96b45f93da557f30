#pragma once
// The kiss at the tower, the special date's accepted ending: a tap opens the hold-to-kiss controls;
// while the kiss is held the pose rigs are on, the meter rises at changeRateUppercentage and the
// camera's dolly cart travels forward along its path at changeRateUp; while released (from the
// level's first frame, before any press) the cart travels backward and the meter drains. The path is
// open, so the cart stops at either end (the cart clamps its position and writes it back). At 100
// the couple play "Victory" and the celebration runs with the R2 reward step and "Cash" +100.
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/animation/rig.h"
#include "platform/audio/audio_source.h"
#include "platform/path/dolly_cart.h"
#include "platform/render/particle_system.h"
#include "platform/ui/button.h"
#include "toolkit/celebration_sequence.h"
#include "toolkit/kiss_meter.h"

namespace vh {

class EifelTowerKiss : public Component, public KissMeterHost {
 public:
  // The meter's fields as this level spells them.
  static constexpr KissMeterNames kMeterNames = KissMeterNames{.holdFlag = "ispressed", .rateUp = "changeRateUppercentage", .effects = nullptr, .heartIcon = nullptr, .completed = nullptr};
  Ref<Button> taptostart;           // the start prompt
  Ref<Button> kissbutton;           // the hold button
  Ref<GameObject> KissButton;       // its container, hidden at victory
  Ref<GameObject> holdtokisstext;   // the hold prompt
  Ref<Animator> boy_anim;           // "Kiss", "UnKiss", state "Victory"
  Ref<Animator> girl_anim;
  std::vector<Ref<Rig>> boy;        // three pose rigs each, all on while the kiss is held
  std::vector<Ref<Rig>> girl;
  Ref<DollyCart> dollyCart;         // the camera's cart; its position follows the hold
  float changeRateUp = 50.0f;       // cart speed, path units per second
  Ref<ParticleSystem> Heartparticles;
  Ref<AudioSource> _uiClick;
  // percentage, changeRateUppercentage (50), changeRateDown (5), ispressed, VictoryBool,
  // HeartFilller, percentageText.
  KissMeter meter;
  // Successimage, SuccessSound, SuccessParticles, LevelCompleteUI, HeartImageFiller, _ambience.
  CelebrationSequence celebration;

  EifelTowerKiss();

  void Start() override;
  void Update() override;

  void TaptostartKiss();
  void DialogueEnding();
  void OnTapKiss();
  void OnUnTapKiss();
  void Victory() override;
  void HideHeart() override {}  // no heart icon hide at the tower
  void PlayVictoryAnimation() override;
  void CompleteSoundPlay();
  void ButtonClick();

 private:
  std::string logLine_;  // the frame's "Percentage" line, reusing its buffer
  void SetRigs(float weight);
};

// Registers EifelTowerKiss with the type registry.
void RegisterEifelTowerKiss();

}  // namespace vh
