/*
 * Runs a kiss level in which a button press sets the kiss going and the father's trigger volume
 * counts how long he sees it. The press handlers set meter.held, the physics callbacks read that
 * flag and add to health, and Update compares health with the limit once a frame. Reaching the
 * limit claims the fail and starts a delayed coroutine that shows the fail screen. Delayed calls
 * also change health, and each checks meter.held when it fires, not when it was scheduled.
 */
#include "levels/fov_mesh.h"

#include <array>

#include <fmt/format.h>

#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui_tweens.h"
#include "toolkit/level_result.h"

namespace vh {

FOVMesh::FOVMesh() {
  meter.Bind(*this, *this);
  celebration.Bind(*this, this);
  celebration.style = CelebrationStyle{RewardVariant::R1, CashRule::Add100};
}

void FOVMesh::OnEnable() {
  // Enabling the object again must not start a second heartbeat on the same icon, so the set-up
  // runs once per object.
  if (setUp_) return;
  setUp_ = true;
  meter.StartHeartBeatAnimation();
}

void FOVMesh::LogHealth() {
  // Written every frame: formatted on the stack, so the line costs no allocation of its own.
  std::array<char, 32> buf{};
  auto r = fmt::format_to_n(buf.data(), buf.size(), "Health{}", health);
  // format_to_n returns the length the full text would have had, even if it was cut, so the view
  // is capped at the buffer size. "Health20" gives 8 characters.
  Debug::Log(std::string_view(buf.data(), std::min<std::size_t>(r.size, buf.size())));
}

void FOVMesh::Update() {
  meter.Update(Time::deltaTime());
  // Equality on purpose, once a frame: a count that jumps past 20 between two frames starts no fail,
  // and one that stays at 20 over two frames starts it in each.
  // After the win the father may go on counting; he no longer fails the level.
  if (health == kFailHealth && LevelResult::ClaimFail(*this)) {
    meter.HeartAnimationImage->SetEnabled(false);
    StartCoroutine(LevelFailDialogue());
    celebration.levelCompleteUI->gameObject().SetActive(false);
    LogHealth();
  }
  LogHealth();
}

void FOVMesh::OnTap() {
  meter.held = true;
  DollyCar->speed = kCartSpeed;
  Girl->SetTrigger("KissOn");
  for (auto& p : HeartParticles) p->Play();
  // One step a press toward the kiss pose (a full step at any usual frame rate).
  const float step = kArmRate * Time::deltaTime();
  // MoveTowards stops at the target, so a long frame cannot push a weight above 1. From weight 0,
  // a 0.02 s frame gives a step of 1.0 and the full pose, while a 0.01 s frame gives 0.5.
  for (Rig* arm : {RightArm.get(), LeftArm.get()}) arm->weight.Set(math::MoveTowards(arm->weight, 1.0f, step));
  Tweens::LocalMoveY(Boy->transform(), kKissHeight, kLowerTime).SetEase(Ease::Linear);
}

void FOVMesh::UnTap() {
  meter.held = false;
  // The camera jumps back to the start of its track.
  DollyCar->speed = 0.0f;
  DollyCar->position = 0.0f;
  Girl->SetTrigger("KissOff");
  // This undoes the freeze made by Seen. Unseen restores only the colour and the question mark, so
  // the father turns again on release, not when the boy leaves the view.
  DadRotation->SetEnabled(true);
  DadRotation->speed = 1.0f;
  LeftArm->weight.Set(0.0f);
  RightArm->weight.Set(0.0f);
  for (auto& p : HeartParticles) p->Stop();
  Tweens::LocalMoveY(Boy->transform(), kHangHeight, kLowerTime).SetEase(Ease::Linear);
}

void FOVMesh::Seen() {
  FOVMaterial->color = DetectionColor;
  DadRotation->SetEnabled(false);
  DadRotation->speed = 0.0f;
}

void FOVMesh::Unseen() {
  FOVMaterial->color = NormalColor;
  QuestionMark->gameObject().SetActive(false);
}

void FOVMesh::OnTriggerEnter(Collider& other) {
  // Passing through the view without kissing costs nothing here. A press made while already inside
  // is picked up by OnTriggerStay.
  if (!other.gameObject().CompareTag("Player") || !meter.held) return;
  Seen();
  health += 1;
  // This schedules one extra point a second after the entry, given only if the button is down at
  // that moment. AgainCheckKiss does not test whether the player is still inside the view.
  Invoke(&FOVMesh::AgainCheckKiss, kAgainCheckDelay);
  LogHealth();
  QuestionMark->gameObject().SetActive(true);
}

void FOVMesh::OnTriggerStay(Collider& other) {
  if (other.gameObject().CompareTag("Player") && meter.held) {
    Seen();
    LogHealth();
    QuestionMark->gameObject().SetActive(true);
    health += 1;
  } else {
    // After a release inside the view, the next physics step comes here and clears the warning
    // colour and the question mark, which UnTap leaves as they are.
    Unseen();
  }
}

void FOVMesh::OnTriggerExit(Collider&) {
  Unseen();
  Invoke(&FOVMesh::HealthReset, kResetDelay);
}

void FOVMesh::AgainCheckKiss() {
  if (!meter.held) return;
  health += 1;
  Debug::Log("Health ++ Again Check");
}

void FOVMesh::HealthReset() {
  // A new kiss under way when the timer fires keeps the old count. With health at 12 on exit, a
  // released button gives 0 after the delay, while a held one leaves 12 until a later exit's
  // timer.
  if (meter.held) return;
  health = 0;
  Debug::Log("Health Reset");
}

Routine FOVMesh::LevelFailDialogue() {
  co_await Wait(kFailScreenDelay);
  QuestionMark->gameObject().SetActive(false);
  levelFailUI->Show();
  LevelFailSound->Play();
  meter.HeartAnimationImage->gameObject().SetActive(false);
  // Clearing the flag makes the trigger callbacks treat the kiss as over, so health stops growing.
  // Calling UnTap here instead would switch DadRotation back on.
  meter.held = false;
  Girl->SetTrigger("KissOff");
  // The father freezes.
  DadRotation->SetEnabled(false);
  DadAnim->SetEnabled(false);
  DadRotation->speed = 0.0f;
  AlarmSound->Pause();
}

void FOVMesh::Victory() {
  for (auto& p : HeartParticles) p->Stop();
  TriangleMesh->SetActive(false);
  // His pose freezes.
  Boy->SetEnabled(false);
  celebration.ScheduleSuccessHeart();
}

void FOVMesh::HideHeart() {
  Camera->SetActive(false);
  meter.HideHeartIcon();
}

void RegisterFOVMesh() {
  auto& r = TypeRegistry::Get();
  auto m = r.Register<FOVMesh>("FOVMesh");
  m.Field("Boy", &FOVMesh::Boy)
      .Field("Girl", &FOVMesh::Girl)
      .Field("FOVMaterial", &FOVMesh::FOVMaterial)
      .Field("DetectionColor", &FOVMesh::DetectionColor)
      .Field("NormalColor", &FOVMesh::NormalColor)
      .Field("DadRotation", &FOVMesh::DadRotation)
      .Field("DadAnim", &FOVMesh::DadAnim)
      .Field("health", &FOVMesh::health)
      .Field("QuestionMark", &FOVMesh::QuestionMark)
      .Field("AlarmSound", &FOVMesh::AlarmSound)
      .Field("LevelFailSound", &FOVMesh::LevelFailSound)
      .Field("levelFailUI", &FOVMesh::levelFailUI)
      .Field("Camera", &FOVMesh::Camera)
      .Field("DollyCar", &FOVMesh::DollyCar)
      .Field("TriangleMesh", &FOVMesh::TriangleMesh)
      .Field("LeftArm", &FOVMesh::LeftArm)
      .Field("RightArm", &FOVMesh::RightArm)
      .Field("HeartParticles", &FOVMesh::HeartParticles)
      .Handler("OnTap", &FOVMesh::OnTap)
      .Handler("UnTap", &FOVMesh::UnTap)
      .Handler("AgainCheckKiss", &FOVMesh::AgainCheckKiss)
      .Handler("HealthReset", &FOVMesh::HealthReset)
      .Handler("Victory", &FOVMesh::Victory)
      .Handler("HideHeart", &FOVMesh::HideHeart)
      .HandlerFn("StartHeartBeatAnimation", [](FOVMesh& c) { c.meter.StartHeartBeatAnimation(); });
  // The meter's members live in the held piece, so they are reached through an accessor and not a
  // member pointer of FOVMesh. The strings are the names they answer to, and renaming a C++ member
  // does not change them.
  AddKissMeterMembers(m, [](FOVMesh& c) -> KissMeter& { return c.meter; },
                      KissMeterNames{.holdFlag = "IsKiss", .filler = "HeartFiller"});
  AddCelebrationMembers(m, [](FOVMesh& c) -> CelebrationSequence& { return c.celebration; });
}

}  // namespace vh
