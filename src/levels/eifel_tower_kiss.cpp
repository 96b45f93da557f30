/*
 * Turns one flag, meter.held, into everything that moves: the press and release handlers set it,
 * and the frame step reads it to drive both the camera cart and the kiss meter. The same handlers
 * switch the pose rigs, the animator triggers and the particles. The meter reports back through
 * the host methods, which play the victory state and schedule the celebration. References fetched
 * through Need are tested before use, so an absent one skips its own step and the rest of the
 * handler still runs.
 */
#include "levels/eifel_tower_kiss.h"

#include <fmt/format.h>

#include "levels/level13_manager.h"
#include "platform/core/clock.h"
#include "platform/core/codec.h"
#include "platform/core/reflection.h"

namespace vh {

EifelTowerKiss::EifelTowerKiss() {
  // Passed twice, as the component and as the meter's host, which is how the meter reaches Victory
  // and PlayVictoryAnimation here.
  meter.Bind(*this, *this);
  meter.names = kMeterNames;
  celebration.Bind(*this);
  celebration.style = CelebrationStyle{RewardVariant::R2, CashRule::Add100};
}

void EifelTowerKiss::Start() { taptostart->gameObject().SetActive(true); }

void EifelTowerKiss::Update() {
  const float dt = Time::deltaTime();
  // The cart's own update clamps the position to the open path and places the camera.
  DollyCart* cart = Need(dollyCart, *this, "dollyCart");
  // The cart moves at the same rate both ways, unlike the meter: at 50 units/s and a frame of 0.02
  // s it goes 1 unit forward while held and 1 unit back while released.
  const float travel = (meter.held ? changeRateUp : -changeRateUp) * dt;
  if (cart) cart->position += travel;
  if (meter.held) {
    meter.Rise(dt);  // at 100: "Victory" on both every frame, Victory() on the first
  } else {
    meter.Fall(dt);
  }
  // Written after the change, so the text and fill show this frame's value.
  meter.WriteDisplay();
  LogPercentage(logLine_, "Percentage", meter.percentage);
}

// Opens the controls at once; DialogueEnding is registered too, so it can also be called by name.
void EifelTowerKiss::TaptostartKiss() { DialogueEnding(); }

void EifelTowerKiss::DialogueEnding() {
  if (auto* ref = Need(kissbutton, *this, "kissbutton")) ref->gameObject().SetActive(true);
  if (auto* ref = Need(holdtokisstext, *this, "holdtokisstext")) ref->SetActive(true);
  // The meter's frame is kept in the celebration as meterToHide; HeartImageFiller is the name it
  // goes by in the scene.
  if (auto* ref = Need(celebration.meterToHide, *this, "HeartImageFiller")) ref->SetActive(true);
}

// The weight jumps in one step, with no blending, and an empty list does nothing.
void EifelTowerKiss::SetRigs(float weight) {
  for (const Ref<Rig>& r : boy) r->weight = weight;
  for (const Ref<Rig>& r : girl) r->weight = weight;
}

void EifelTowerKiss::OnTapKiss() {
  if (auto* ref = Need(boy_anim, *this, "boy_anim")) ref->SetTrigger("Kiss");
  if (auto* ref = Need(girl_anim, *this, "girl_anim")) ref->SetTrigger("Kiss");
  SetRigs(1.0f);
  meter.held = true;
  if (auto* ref = Need(Heartparticles, *this, "Heartparticles")) ref->Play();
}

// Undoes the press step by step; a new effect added to OnTapKiss needs its counterpart here.
void EifelTowerKiss::OnUnTapKiss() {
  if (auto* ref = Need(boy_anim, *this, "boy_anim")) ref->SetTrigger("UnKiss");
  if (auto* ref = Need(girl_anim, *this, "girl_anim")) ref->SetTrigger("UnKiss");
  SetRigs(0.0f);
  meter.held = false;
  if (auto* ref = Need(Heartparticles, *this, "Heartparticles")) ref->Stop();
}

void EifelTowerKiss::PlayVictoryAnimation() {
  if (Animator* a = Need(girl_anim, *this, "girl_anim")) a->Play("Victory");
  if (Animator* a = Need(boy_anim, *this, "boy_anim")) a->Play("Victory");
}

// Switches off only the button's container, so this component stays active and Update goes on
// after the win.
void EifelTowerKiss::Victory() {
  if (auto* ref = Need(KissButton, *this, "KissButton")) ref->SetActive(false);
  celebration.ScheduleSuccessHeart();
  Debug::Log("Victory");
  if (auto* ref = Need(Heartparticles, *this, "Heartparticles")) ref->Stop();
}

void EifelTowerKiss::CompleteSoundPlay() { celebration.SuccessSound->Play(); }
void EifelTowerKiss::ButtonClick() { _uiClick->Play(); }

void RegisterEifelTowerKiss() {
  auto& r = TypeRegistry::Get();
  auto t = r.Register<EifelTowerKiss>("EifelTowerKiss");
  t.Field("taptostart", &EifelTowerKiss::taptostart)
      .Field("kissbutton", &EifelTowerKiss::kissbutton)
      .Field("KissButton", &EifelTowerKiss::KissButton)
      .Field("holdtokisstext", &EifelTowerKiss::holdtokisstext)
      .Field("boy_anim", &EifelTowerKiss::boy_anim)
      .Field("girl_anim", &EifelTowerKiss::girl_anim)
      .Field("boy", &EifelTowerKiss::boy)
      .Field("girl", &EifelTowerKiss::girl)
      .Field("dollyCart", &EifelTowerKiss::dollyCart)
      .Field("changeRateUp", &EifelTowerKiss::changeRateUp)
      .Field("Heartparticles", &EifelTowerKiss::Heartparticles)
      .Field("_uiClick", &EifelTowerKiss::_uiClick)
      .Handler("TaptostartKiss", &EifelTowerKiss::TaptostartKiss)
      .Handler("DialogueEnding", &EifelTowerKiss::DialogueEnding)
      .Handler("OnTapKiss", &EifelTowerKiss::OnTapKiss)
      .Handler("OnUnTapKiss", &EifelTowerKiss::OnUnTapKiss)
      .Handler("Victory", &EifelTowerKiss::Victory)
      .Handler("CompleteSoundPlay", &EifelTowerKiss::CompleteSoundPlay)
      .Handler("ButtonClick", &EifelTowerKiss::ButtonClick);
  // The same name table the constructor gives the meter. It registers the meter's rate as
  // changeRateUppercentage, apart from changeRateUp, which is the cart's speed in this class.
  AddKissMeterMembers(t, [](EifelTowerKiss& c) -> KissMeter& { return c.meter; }, EifelTowerKiss::kMeterNames);
  AddCelebrationMembers(t, [](EifelTowerKiss& c) -> CelebrationSequence& { return c.celebration; }, "LevelCompleteUI");
  // Goes with the R2 reward variant chosen in the constructor.
  AddCelebrationR2Members(t, [](EifelTowerKiss& c) -> CelebrationSequence& { return c.celebration; });
}

}  // namespace vh
