#include "levels/boy_hang_kiss.h"

#include "platform/core/reflection.h"

namespace vh {

BoyHangKiss::BoyHangKiss() {
  cone.Bind(*this, this);
  cone.style.rearm = VisionConeStyle::Rearm::OnlyWhileHeld;
  cone.style.pausesSneakSound = false;
  meter.Bind(*this, *this);
  celebration.Bind(*this, this);
  celebration.style = CelebrationStyle{RewardVariant::R1, CashRule::Set100};
  // One panel for the watcher's fail start and the celebration's reward step.
  celebration.SharePanel(cone.levelCompleteUI);
}

void BoyHangKiss::OnEnable() {
  if (setUp_) return;
  setUp_ = true;
  cone.SetUp();
  meter.StartHeartBeatAnimation();
}

void BoyHangKiss::Update() {
  const float dt = Time::deltaTime();
  // The drawn cone follows the mother also while no kiss goes on.
  cone.UpdateMesh();
  if (meter.held) {
    meter.Rise(dt);
    // The mother looks only while the kiss is held: no events at all otherwise.
    cone.FindVisibleEnemies();
  } else {
    meter.Fall(dt);
  }
  meter.WriteDisplay();
  meter.ShowEffects();
}

void BoyHangKiss::SetGirlTarget(bool on) {
  auto* capsule = Girl->GetComponent<CapsuleCollider>();
  if (!capsule) throw MissingReference("the girl '" + Girl->name + "' has no CapsuleCollider");
  capsule->SetEnabled(on);
}

void BoyHangKiss::OnTAP() {
  SetGirlTarget(true);
  GirlAnim->SetTrigger("KissOn");
  for (auto& p : HeartParticles) p->Play();
  meter.held = true;
  Tweens::LocalMoveY(Boy->transform(), kKissHeight, kLowerTime).SetEase(Ease::Linear);
}

void BoyHangKiss::UnTap() {
  SetGirlTarget(false);
  GirlAnim->SetTrigger("KissOff");
  for (auto& p : HeartParticles) p->Stop();
  meter.held = false;
  Tweens::LocalMoveY(Boy->transform(), kHangHeight, kLowerTime).SetEase(Ease::Linear);
}

void BoyHangKiss::Victory() {
  for (auto& p : HeartParticles) p->Stop();
  celebration.ScheduleSuccessHeart();
}

void BoyHangKiss::HideHeart() { meter.HideHeartIcon(); }

void BoyHangKiss::OnFailStart() {
  // The boy rises at once and the girl stops being a target; the fail screen follows 1 s later.
  UnTap();
  meter.HeartAnimationImage->SetEnabled(false);
}

void RegisterBoyHangKiss() {
  auto& r = TypeRegistry::Get();
  auto b = r.Register<BoyHangKiss>("BoyHangKiss");
  b.Field("Boy", &BoyHangKiss::Boy)
      .Field("Girl", &BoyHangKiss::Girl)
      .Field("GirlAnim", &BoyHangKiss::GirlAnim)
      .Field("HeartParticles", &BoyHangKiss::HeartParticles)
      .Handler("OnTAP", &BoyHangKiss::OnTAP)
      .Handler("UnTap", &BoyHangKiss::UnTap)
      .Handler("Victory", &BoyHangKiss::Victory)
      .Handler("HideHeart", &BoyHangKiss::HideHeart)
      .HandlerFn("StartHeartBeatAnimation", [](BoyHangKiss& c) { c.meter.StartHeartBeatAnimation(); });
  AddVisionConeMembers(b, [](BoyHangKiss& c) -> VisionCone& { return c.cone; });
  AddKissMeterMembers(b, [](BoyHangKiss& c) -> KissMeter& { return c.meter; },
                      KissMeterNames{.holdFlag = "Ispressed", .filler = "HeartFiller"});
  // The panel is the watcher's levelCompleteUI, registered above.
  AddCelebrationMembers(b, [](BoyHangKiss& c) -> CelebrationSequence& { return c.celebration; }, nullptr);
}

}  // namespace vh
