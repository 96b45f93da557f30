#pragma once
// The rig-posed kiss: while the kiss is held the couple's pose rigs blend in at `changerigweight` a
// second, and blend out again when it is let go. The meter is the standard one, with the text and
// fill written after the effect images; at 100 the couple play "Victory", the close-up camera comes
// on and the celebration runs with "Cash" +100. The heart icon is hidden by Victory() itself, so
// HideHeart() only logs. The level cannot be lost.
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/animation/rig.h"
#include "platform/audio/audio_source.h"
#include "platform/render/particle_system.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "toolkit/celebration_sequence.h"
#include "toolkit/kiss_meter.h"

namespace vh {

// Blends every rig of the lists by `delta` (the rig keeps its weight in 0..1).
// Writes prefix + value to the log, formatting into `buffer` (no allocation once it is long enough).
void LogPercentage(std::string& buffer, std::string_view prefix, float value);

// An empty entry is reported once (as `owner`'s field `aName` or `bName`) and skipped.
void BlendRigs(const Component& owner, const std::vector<Ref<Rig>>& a, const char* aName,
               const std::vector<Ref<Rig>>& b, const char* bName, float delta);

class Level13Manager : public Component, public KissMeterHost {
 public:
  // The meter's fields as this level spells them.
  static constexpr KissMeterNames kMeterNames = KissMeterNames{.text = "percentagetext"};
  static constexpr float kFeelingsDelay = 1.5f;  // s

  Ref<Animator> boy_anim;  // "Kiss", "UnKiss", state "Victory"
  Ref<Animator> girl_anim;
  std::vector<Ref<Rig>> boy;   // the boy's three pose rigs
  std::vector<Ref<Rig>> girl;  // the girl's three pose rigs
  float changerigweight = 1.0f;  // rig weight per second
  Ref<Button> taptostart;        // the start prompt
  Ref<GameObject> dialogue;      // the intro dialogue
  Ref<Button> kissButton;        // the hold button
  Ref<GameObject> KissButton;    // its object, hidden at victory
  std::vector<Ref<ParticleSystem>> HeartParticles;  // [0] hearts while kissing, [1] a cloud
  Ref<GameObject> CloseUpCamera;                    // switched on at victory
  Ref<AudioSource> UiClickSound;
  // percentage, the rates (50 and 5), isPressed, VictoryBool, KissCompleted, HeartFilller,
  // percentagetext, ParticleImg, HeartAnimationImage.
  KissMeter meter;
  CelebrationSequence celebration;

  Level13Manager();

  void OnEnable() override;
  // Leaves the girl's heart alert (nothing here subscribes HeartAlert to it; the alert never fills
  // this meter).
  void OnDisable() override;
  void Update() override;

  void TapToStartKiss();
  void OnKissTap();
  void UnTapKiss();
  void HeartAlert();
  void Feelings();
  void CloudParticle();
  void HeartSizeOnComplete();
  void UiClick();
  void Success_Sfx() {}
  void Victory() override;
  void HideHeart() override;
  void PlayVictoryAnimation() override;

 private:
  std::string logLine_;  // the frame's "Percentage" line, reusing its buffer
  Routine ShowFeeling();
};

// Registers Level13Manager with the type registry.
void RegisterLevel13Manager();

}  // namespace vh
