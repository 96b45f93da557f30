#include "levels/level13_manager.h"

#include <fmt/format.h>

#include "platform/core/clock.h"
#include "platform/core/codec.h"
#include "platform/core/random.h"

namespace vh {

void BlendRigs(const Component& owner, const std::vector<Ref<Rig>>& a, const char* aName,
               const std::vector<Ref<Rig>>& b, const char* bName, float delta) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Rig* rig = NeedAt(a, i, owner, aName)) rig->weight = rig->weight + delta;
  for (std::size_t i = 0; i < b.size(); ++i)
    if (Rig* rig = NeedAt(b, i, owner, bName)) rig->weight = rig->weight + delta;
}

Level13Manager::Level13Manager() {
  meter.Bind(*this, *this);
  meter.names = kMeterNames;
  meter.style.display = KissMeterStyle::Display::AfterEffects;
  celebration.Bind(*this);
  celebration.style = CelebrationStyle{RewardVariant::R1, CashRule::Add100};
}

void Level13Manager::OnEnable() { taptostart->gameObject().SetActive(true); }

void Level13Manager::Update() {
  const float dt = Time::deltaTime();
  const float delta = changerigweight * dt;
  BlendRigs(*this, boy, "boy", girl, "girl", meter.held ? delta : -delta);
  meter.Update(dt);
  Debug::Log(fmt::format("Percentage---------{}", FormatFloat(meter.percentage)));
}

void Level13Manager::TapToStartKiss() {
  taptostart->gameObject().SetActive(false);
  dialogue->SetActive(true);
}

void Level13Manager::OnKissTap() {
  boy_anim->SetTrigger("Kiss");
  girl_anim->SetTrigger("Kiss");
  HeartParticles.at(0)->Play();
  HeartParticles.at(1)->Play();
  meter.held = true;
  Debug::Log("Tap Kiss");
}

void Level13Manager::UnTapKiss() {
  boy_anim->SetTrigger("UnKiss");
  girl_anim->SetTrigger("UnKiss");
  meter.held = false;
  HeartParticles.at(0)->Stop();
  Debug::Log("UnTap");
  Debug::Log("UnTap Kiss");
}

void Level13Manager::HeartAlert() {
  meter.held = true;
  HeartParticles.at(0)->Play();
}

void Level13Manager::Feelings() { StartCoroutine(ShowFeeling()); }

Routine Level13Manager::ShowFeeling() {
  co_await Wait(kFeelingsDelay);
  const int pick = Random::Current().Range(0, 2);
  meter.ParticleImg.at(static_cast<std::size_t>(pick))->SetActive(true);
}

void Level13Manager::CloudParticle() { HeartParticles.at(1)->Play(); }
void Level13Manager::HeartSizeOnComplete() { Debug::Log("Heart"); }
void Level13Manager::UiClick() { UiClickSound->Play(); }

void Level13Manager::PlayVictoryAnimation() {
  if (Animator* a = Need(girl_anim, *this, "girl_anim")) a->Play("Victory");
  if (Animator* a = Need(boy_anim, *this, "boy_anim")) a->Play("Victory");
}

void Level13Manager::Victory() {
  // No beat runs on this level's icon, so there is nothing to stop and no scale to reset.
  meter.PopAndHideHeartIcon();
  KissButton->SetActive(false);
  CloseUpCamera->SetActive(true);
  celebration.ScheduleSuccessHeart();
  HeartParticles.at(0)->Stop();
  Debug::Log("Victory");
}

void Level13Manager::HideHeart() { KissMeter::LogHeartHide(); }

}  // namespace vh
