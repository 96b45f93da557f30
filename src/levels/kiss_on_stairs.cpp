/*
 * Runs a hold-to-kiss level that steps its meter piece by piece instead of through one meter
 * update. The tap handlers set or clear the held flag, and Update reads it to choose between
 * rising and draining, to pick the sign of the rig blend and to cue the audience. A full meter
 * reaches Victory through the host binding made in the constructor. TapToStartKiss and
 * AfterDialogue lead up to this by opening the dialogue and then swapping the start prompt for the
 * kiss prompt.
 */
#include "levels/kiss_on_stairs.h"

#include <fmt/format.h>

#include "levels/level13_manager.h"
#include "platform/core/clock.h"
#include "platform/core/codec.h"
#include "platform/core/reflection.h"

namespace vh {

namespace {
constexpr float kAudienceCheer = 25.0f;  // percent, held above it the audience cheers
}

KissOnStairs::KissOnStairs() {
  meter.Bind(*this, *this);
  // The same name table is passed to AddKissMeterMembers at registration; the two must stay in
  // step.
  meter.names = kMeterNames;
  // Goes with the empty HideHeart and the null heartIcon name: this level has no icon to hide.
  meter.style.heartHide = KissMeterStyle::HeartHide::None;
  celebration.Bind(*this);
  celebration.style = CelebrationStyle{RewardVariant::R2, CashRule::Add100};
}

void KissOnStairs::Update() {
  const float dt = Time::deltaTime();
  // One step serves both couples' rigs, added while held and subtracted on release. At
  // changerigweight 1 and a 0.02 s frame it is 0.02, so a change of 1 takes 50 frames.
  const float rig = changerigweight * dt;
  if (meter.held) {
    meter.RiseClamped(dt);
    // Has to stand between the two rises so that it tests the clamped value. With a rise of 0.5
    // per call, 99.8 becomes 100, is tested, and then goes to 100.5.
    meter.DeclareVictoryAtFull();
    // The second rise is not clamped: held past victory the value stands one frame's rise above 100.
    meter.RiseUnclamped(dt);
    BlendRigs(*this, boyrig, "boyrig", girlrig, "girlrig", rig);
    meter.ShowEffects(/*strict=*/true);
  } else {
    meter.Fall(dt);
    // With changeratedown at its default 0 this takes nothing. At 5 and a 0.02 s frame it takes a
    // further 0.1, which can leave the value below 0.
    meter.FallUnfloored(changeratedown, dt);
    BlendRigs(*this, boyrig, "boyrig", girlrig, "girlrig", -rig);
  }
  // Written after both branches, so the display and the log show the frame's final value.
  meter.WriteDisplay();
  LogPercentage(logLine_, "Percentage", meter.percentage);
  // The comparison is strict, so exactly 25 still sends "inactive". The trigger is sent each
  // frame, not just on a change.
  SetAudience(meter.percentage > kAudienceCheer && meter.held ? "active" : "inactive");
}

// An entry that NeedAt cannot supply is skipped, and the remaining spectators still get the
// trigger.
void KissOnStairs::SetAudience(const char* trigger) {
  for (std::size_t i = 0; i < boyAudience.size(); ++i)
    if (Animator* a = NeedAt(boyAudience, i, *this, "boyAudience")) a->SetTrigger(trigger);
  for (std::size_t i = 0; i < girlAudience.size(); ++i)
    if (Animator* a = NeedAt(girlAudience, i, *this, "girlAudience")) a->SetTrigger(trigger);
}

void KissOnStairs::TapToStartKiss() { dialogue->SetActive(true); }

// Each reference is checked by itself, so a missing one does not stop the others from switching.
void KissOnStairs::AfterDialogue() {
  if (auto* ref = Need(kissStartButton, *this, "kissStartButton")) ref->SetActive(false);
  if (auto* ref = Need(stageText, *this, "stageText")) ref->SetActive(false);
  if (auto* ref = Need(dialogue, *this, "dialogue")) ref->SetActive(false);
  if (auto* ref = Need(tapkiss, *this, "tapkiss")) ref->SetActive(true);
  if (auto* ref = Need(celebration.meterToHide, *this, "HeartImageFiller")) ref->SetActive(true);
}

void KissOnStairs::OnTapKiss() {
  meter.held = true;
  for (const Ref<ParticleSystem>& p : Heartparticles) p->Play();
}

void KissOnStairs::OnUnTapKiss() {
  meter.held = false;
  for (const Ref<ParticleSystem>& p : Heartparticles) p->Stop();
}

void KissOnStairs::Victory() {
  if (auto* ref = Need(KissButton, *this, "KissButton")) ref->SetActive(false);
  celebration.ScheduleSuccessHeart();
  Debug::Log("Victory");
  for (const Ref<ParticleSystem>& p : Heartparticles) p->Stop();
  if (auto* ref = Need(finalCamera, *this, "finalCamera")) ref->SetActive(true);
}

void KissOnStairs::CompleteSoundPlay() { celebration.SuccessSound->Play(); }
void KissOnStairs::ButtonClick() { _uiClick->Play(); }

void RegisterKissOnStairs() {
  auto& r = TypeRegistry::Get();
  auto s = r.Register<KissOnStairs>("KissOnStairs");
  s.Field("kissStartButton", &KissOnStairs::kissStartButton)
      .Field("stageText", &KissOnStairs::stageText)
      .Field("dialogue", &KissOnStairs::dialogue)
      .Field("tapkiss", &KissOnStairs::tapkiss)
      .Field("boyAudience", &KissOnStairs::boyAudience)
      .Field("girlAudience", &KissOnStairs::girlAudience)
      .Field("boyrig", &KissOnStairs::boyrig)
      .Field("girlrig", &KissOnStairs::girlrig)
      .Field("changeratedown", &KissOnStairs::changeratedown)
      .Field("changerigweight", &KissOnStairs::changerigweight)
      .Field("KissButton", &KissOnStairs::KissButton)
      .Field("finalCamera", &KissOnStairs::finalCamera)
      .Field("Heartparticles", &KissOnStairs::Heartparticles)
      .Field("_uiClick", &KissOnStairs::_uiClick)
      .Handler("TapToStartKiss", &KissOnStairs::TapToStartKiss)
      .Handler("AfterDialogue", &KissOnStairs::AfterDialogue)
      .Handler("OnTapKiss", &KissOnStairs::OnTapKiss)
      .Handler("OnUnTapKiss", &KissOnStairs::OnUnTapKiss)
      .Handler("Victory", &KissOnStairs::Victory)
      .Handler("CompleteSoundPlay", &KissOnStairs::CompleteSoundPlay)
      .Handler("ButtonClick", &KissOnStairs::ButtonClick);
  AddKissMeterMembers(s, [](KissOnStairs& c) -> KissMeter& { return c.meter; }, KissOnStairs::kMeterNames);
  // The result screen's field is spelled with a capital L in this level, so its name is passed
  // explicitly.
  AddCelebrationMembers(s, [](KissOnStairs& c) -> CelebrationSequence& { return c.celebration; }, "LevelCompleteUI");
  // Needed because the constructor chose the R2 reward step, which has fields of its own.
  AddCelebrationR2Members(s, [](KissOnStairs& c) -> CelebrationSequence& { return c.celebration; });
}

}  // namespace vh
