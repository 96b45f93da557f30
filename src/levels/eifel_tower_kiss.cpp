#include "levels/eifel_tower_kiss.h"

#include <fmt/format.h>

#include "platform/core/clock.h"
#include "platform/core/codec.h"

namespace vh {

EifelTowerKiss::EifelTowerKiss() {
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
  const float travel = (meter.held ? changeRateUp : -changeRateUp) * dt;
  if (cart) cart->position += travel;
  if (meter.held) {
    meter.Rise(dt);  // at 100: "Victory" on both every frame, Victory() on the first
  } else {
    meter.Fall(dt);
  }
  meter.WriteDisplay();
  Debug::Log(fmt::format("Percentage{}", FormatFloat(meter.percentage)));
}

void EifelTowerKiss::TaptostartKiss() { DialogueEnding(); }

void EifelTowerKiss::DialogueEnding() {
  kissbutton->gameObject().SetActive(true);
  holdtokisstext->SetActive(true);
  celebration.meterToHide->SetActive(true);
}

void EifelTowerKiss::SetRigs(float weight) {
  for (const Ref<Rig>& r : boy) r->weight = weight;
  for (const Ref<Rig>& r : girl) r->weight = weight;
}

void EifelTowerKiss::OnTapKiss() {
  boy_anim->SetTrigger("Kiss");
  girl_anim->SetTrigger("Kiss");
  SetRigs(1.0f);
  meter.held = true;
  Heartparticles->Play();
}

void EifelTowerKiss::OnUnTapKiss() {
  boy_anim->SetTrigger("UnKiss");
  girl_anim->SetTrigger("UnKiss");
  SetRigs(0.0f);
  meter.held = false;
  Heartparticles->Stop();
}

void EifelTowerKiss::PlayVictoryAnimation() {
  if (Animator* a = Need(girl_anim, *this, "girl_anim")) a->Play("Victory");
  if (Animator* a = Need(boy_anim, *this, "boy_anim")) a->Play("Victory");
}

void EifelTowerKiss::Victory() {
  KissButton->SetActive(false);
  celebration.ScheduleSuccessHeart();
  Debug::Log("Victory");
  Heartparticles->Stop();
}

void EifelTowerKiss::CompleteSoundPlay() { celebration.SuccessSound->Play(); }
void EifelTowerKiss::ButtonClick() { _uiClick->Play(); }

}  // namespace vh
