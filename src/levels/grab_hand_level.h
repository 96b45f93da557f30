#pragma once
// The grab hand: the boy's hand follows the player's finger (HandMovementTest) once the spot on the
// girl lights up; while the hand touches the spot (a trigger volume on this object, entered or kept
// by a collider tagged "Player") the meter rises, and it never falls. Any collider leaving the volume
// ends the touch. At 100 the heart icon hides (again on every frame the hand still touches, so the
// icon is gone 0.7 s after the meter first reaches 100), the hand stops and the celebration runs with
// "Cash" +100. The level cannot be lost.
#include "platform/audio/audio_source.h"
#include "platform/render/particle_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "toolkit/celebration_sequence.h"
#include "toolkit/kiss_meter.h"

namespace vh {

class GrabHandLevel : public Component, public KissMeterHost {
 public:
  // The meter's fields as this level spells them.
  static constexpr KissMeterNames kMeterNames = KissMeterNames{.holdFlag = "IsTouch", .filler = "HeartFiller", .rateDown = nullptr, .effects = nullptr, .completed = nullptr};
  static constexpr float kHandSpeed = 200.0f;  // the follower's speed factor once the spot is up
  static constexpr const char* kHandTag = "Player";

  Ref<ParticleSystem> HeartParticles;  // hearts while touching
  Ref<Image> GrabSpot;                 // the highlighted target spot
  Ref<Text> MoveBodyText;              // the instruction, disabled at victory
  Ref<GameObject> Camera;              // switched off when the heart icon hides
  // IsTouch, VictoryBool, percentage, changeRateUp, HeartFiller, HeartAnimationImage, percentageText.
  KissMeter meter;
  CelebrationSequence celebration;

  GrabHandLevel();

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  void SpotActive();
  void Victory() override;
  void HideHeart() override;

 private:
  void Touch(Collider& other);
};

// Registers GrabHandLevel with the type registry.
void RegisterGrabHandLevel();

}  // namespace vh
