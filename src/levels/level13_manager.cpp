/*
 * Runs a level won by holding a kiss button. A press or release only flips the meter's held flag
 * and sets animator triggers; each frame Update() reads that flag to blend the pose rigs and then
 * advances the meter. The class passes itself to the meter as its host, so the winning steps are
 * overrides rather than something Update() tests for. Many scene references are fetched through
 * Need or NeedAt, so an empty one skips its own step and the rest of the method still runs.
 */
#include "levels/level13_manager.h"

#include <iterator>

#include <fmt/format.h>

#include "levels/girl_animation_event_reciever.h"
#include "platform/core/clock.h"
#include "platform/core/codec.h"
#include "platform/core/missing_reference.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"

namespace vh {

// Adds the same signed delta to both lists, so one call serves blending in and out. The lists are
// walked separately and may differ in length. No clamping happens here; the code relies on the rig
// to hold its weight within 0..1 when delta keeps arriving at either end.
void BlendRigs(const Component& owner, const std::vector<Ref<Rig>>& a, const char* aName,
               const std::vector<Ref<Rig>>& b, const char* bName, float delta) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Rig* rig = NeedAt(a, i, owner, aName)) rig->weight = rig->weight + delta;
  for (std::size_t i = 0; i < b.size(); ++i)
    if (Rig* rig = NeedAt(b, i, owner, bName)) rig->weight = rig->weight + delta;
}

void LogPercentage(std::string& buffer, std::string_view prefix, float value) {
  // The formatter appends through the back inserter, so without this clear each frame's line would
  // be added to the previous ones.
  buffer.clear();
  fmt::format_to(std::back_inserter(buffer), "{}{}", prefix, value);
  Debug::Log(buffer);
}

Level13Manager::Level13Manager() {
  // The level is passed twice because it plays two parts: the component that owns the meter and
  // the KissMeterHost whose overrides it calls.
  meter.Bind(*this, *this);
  meter.names = kMeterNames;
  meter.style.display = KissMeterStyle::Display::AfterEffects;
  celebration.Bind(*this);
  celebration.style = CelebrationStyle{RewardVariant::R1, CashRule::Add100};
}

void Level13Manager::OnEnable() { taptostart->gameObject().SetActive(true); }

void Level13Manager::OnDisable() {
  GirlAnimationEventReciever::OnHeartAlert.Remove(this, &Level13Manager::HeartAlert);
}

void Level13Manager::Update() {
  const float dt = Time::deltaTime();
  const float delta = changerigweight * dt;
  // Scaling by frame time makes the blend independent of frame rate: at changerigweight 1 and a
  // 0.02 s frame, delta is 0.02, so a full blend from 0 to 1 takes about 50 frames, or 1 s. Since
  // this runs before meter.Update(), the rigs use the held flag as it stood when the frame's
  // update began.
  BlendRigs(*this, boy, "boy", girl, "girl", meter.held ? delta : -delta);
  meter.Update(dt);
  LogPercentage(logLine_, "Percentage---------", meter.percentage);
}

void Level13Manager::TapToStartKiss() {
  if (auto* ref = Need(taptostart, *this, "taptostart")) ref->gameObject().SetActive(false);
  if (auto* ref = Need(dialogue, *this, "dialogue")) ref->SetActive(true);
}

void Level13Manager::OnKissTap() {
  if (auto* ref = Need(boy_anim, *this, "boy_anim")) ref->SetTrigger("Kiss");
  if (auto* ref = Need(girl_anim, *this, "girl_anim")) ref->SetTrigger("Kiss");
  if (auto* ref = NeedAt(HeartParticles, 0, *this, "HeartParticles")) ref->Play();
  if (auto* ref = NeedAt(HeartParticles, 1, *this, "HeartParticles")) ref->Play();
  // The triggers above fire once per press, while this flag lasts across frames and is what
  // Update() acts on until UnTapKiss() clears it.
  meter.held = true;
  Debug::Log("Tap Kiss");
}

void Level13Manager::UnTapKiss() {
  if (auto* ref = Need(boy_anim, *this, "boy_anim")) ref->SetTrigger("UnKiss");
  if (auto* ref = Need(girl_anim, *this, "girl_anim")) ref->SetTrigger("UnKiss");
  meter.held = false;
  if (auto* ref = NeedAt(HeartParticles, 0, *this, "HeartParticles")) ref->Stop();
  Debug::Log("UnTap");
  Debug::Log("UnTap Kiss");
}

// Holds the meter as a press does, but sends no animator trigger and leaves particle entry 1
// alone. Within this class only UnTapKiss() ends the hold.
void Level13Manager::HeartAlert() {
  meter.held = true;
  if (auto* ref = NeedAt(HeartParticles, 0, *this, "HeartParticles")) ref->Play();
}

void Level13Manager::Feelings() { StartCoroutine(ShowFeeling()); }

Routine Level13Manager::ShowFeeling() {
  co_await Wait(kFeelingsDelay);
  const int pick = Random::Current().Range(0, 2);
  // RefAt yields a reference that is used directly, so this step has no skip branch for an empty
  // entry, unlike the NeedAt calls above.
  RefAt(meter.ParticleImg, static_cast<std::size_t>(pick), "Level13Manager", "ParticleImg").SetActive(true);
}

void Level13Manager::CloudParticle() { RefAt(HeartParticles, 1, "Level13Manager", "HeartParticles").Play(); }
void Level13Manager::HeartSizeOnComplete() { Debug::Log("Heart"); }
void Level13Manager::UiClick() { UiClickSound->Play(); }

// Plays the state by name instead of setting a trigger as the kiss handlers do, so both animators
// need a state called "Victory".
void Level13Manager::PlayVictoryAnimation() {
  if (Animator* a = Need(girl_anim, *this, "girl_anim")) a->Play("Victory");
  if (Animator* a = Need(boy_anim, *this, "boy_anim")) a->Play("Victory");
}

void Level13Manager::Victory() {
  // No beat runs on this level's icon, so there is nothing to stop and no scale to reset.
  meter.PopAndHideHeartIcon();
  if (auto* ref = Need(KissButton, *this, "KissButton")) ref->SetActive(false);
  if (auto* ref = Need(CloseUpCamera, *this, "CloseUpCamera")) ref->SetActive(true);
  celebration.ScheduleSuccessHeart();
  if (auto* ref = NeedAt(HeartParticles, 0, *this, "HeartParticles")) ref->Stop();
  Debug::Log("Victory");
}

void Level13Manager::HideHeart() { KissMeter::LogHeartHide(); }

void RegisterLevel13Manager() {
  auto& r = TypeRegistry::Get();
  auto b = r.Register<Level13Manager>("Level13Manager");
  // These strings are the names the registry knows, so they must stay in step with whatever refers
  // to them. "kissButton" and "KissButton" differ only in case but are two fields, a Button and a
  // GameObject.
  b.Field("boy_anim", &Level13Manager::boy_anim)
      .Field("girl_anim", &Level13Manager::girl_anim)
      .Field("boy", &Level13Manager::boy)
      .Field("girl", &Level13Manager::girl)
      .Field("changerigweight", &Level13Manager::changerigweight)
      .Field("taptostart", &Level13Manager::taptostart)
      .Field("dialogue", &Level13Manager::dialogue)
      .Field("kissButton", &Level13Manager::kissButton)
      .Field("KissButton", &Level13Manager::KissButton)
      .Field("HeartParticles", &Level13Manager::HeartParticles)
      .Field("CloseUpCamera", &Level13Manager::CloseUpCamera)
      .Field("UiClickSound", &Level13Manager::UiClickSound)
      .Handler("TapToStartKiss", &Level13Manager::TapToStartKiss)
      .Handler("OnKissTap", &Level13Manager::OnKissTap)
      .Handler("UnTapKiss", &Level13Manager::UnTapKiss)
      .Handler("HeartAlert", &Level13Manager::HeartAlert)
      .Handler("Feelings", &Level13Manager::Feelings)
      .Handler("CloudParticle", &Level13Manager::CloudParticle)
      .Handler("HeartSizeOnComplete", &Level13Manager::HeartSizeOnComplete)
      .Handler("UiClick", &Level13Manager::UiClick)
      .Handler("Success_Sfx", &Level13Manager::Success_Sfx)
      .Handler("Victory", &Level13Manager::Victory)
      .Handler("HideHeart", &Level13Manager::HideHeart);
  // The accessors reach into the nested meter and celebration objects, so their members are
  // registered on the level itself.
  AddKissMeterMembers(b, [](Level13Manager& c) -> KissMeter& { return c.meter; }, Level13Manager::kMeterNames);
  AddCelebrationMembers(b, [](Level13Manager& c) -> CelebrationSequence& { return c.celebration; });
}

}  // namespace vh
