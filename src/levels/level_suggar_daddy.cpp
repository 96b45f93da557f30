/*
 * Plays a one-tap level as a chain of timed steps on a single component. Start runs a coroutine
 * that switches two cameras off and then shows the arrow; GoHeart starts the heart's slide and
 * queues FellDown and StopHeart. The slide_ tween passes from GoHeart to StopHeart, which stops
 * it, hands the heart to physics and schedules the celebration, so GoHeart has to come first.
 */
#include "levels/level_suggar_daddy.h"

#include "platform/core/reflection.h"
#include "platform/physics/rigidbody.h"

namespace vh {

LevelSuggarDaddy::LevelSuggarDaddy() {
  heart.BindOwner(*this);
  celebration.Bind(*this);
  celebration.style = CelebrationStyle{RewardVariant::R1, CashRule::Add100};
}

void LevelSuggarDaddy::Start() { StartCoroutine(CameraIntro()); }

Routine LevelSuggarDaddy::CameraIntro() {
  co_await Wait(kIntroFirst);
  if (auto* ref = Need(suggardady_camera, *this, "suggardady_camera")) ref->SetActive(false);
  // This wait counts from the end of the first one, so the arrow shows 0.5 + 3.0 = 3.5 s after
  // Start.
  co_await Wait(kIntroSecond);
  if (auto* ref = Need(girl_camera, *this, "girl_camera")) ref->SetActive(false);
  if (auto* ref = Need(arrow, *this, "arrow")) ref->SetActive(true);
}

void LevelSuggarDaddy::GoHeart() {
  // No guard of its own: the arrow's wiring switches the arrow off once it is tapped.
  if (auto* ref = Need(Player, *this, "Player")) ref->SetTrigger("Fallout");
  // Inside this block the local heart hides the KissMeter member of the same name.
  if (GameObject* heart = Need(heartimage, *this, "heartimage")) {
    // Linear easing keeps the speed constant: a heart starting at x = 0.9 has 3 units to go and
    // covers 0.03 of them in the 1 s before StopHeart.
    slide_ = Tweens::MoveX(heart->transform(), kSlideX, kSlideTime).SetEase(Ease::Linear);
  }
  // Both delays count from the tap, so StopHeart runs 0.6 s after FellDown.
  Invoke(&LevelSuggarDaddy::FellDown, kFellDownDelay);
  Invoke(&LevelSuggarDaddy::StopHeart, kStopHeartDelay);
}

void LevelSuggarDaddy::FellDown() { Player->SetTrigger("Slip"); }

void LevelSuggarDaddy::StopHeart() {
  // The tween has to stop before physics takes over, or it would go on setting x while the body
  // falls.
  slide_.Pause();
  // The body is dynamic from the next physics step on and falls from where the slide stopped.
  GameObject* heart = Need(heartimage, *this, "heartimage");
  // A missing heartimage skips both branches; the steps below run in either case.
  if (Rigidbody* body = heart ? heart->GetComponent<Rigidbody>() : nullptr) {
    body->isKinematic = false;
    body->useGravity = true;
  } else if (heart) {
    Debug::LogError(heart->Path() + ": LevelSuggarDaddy.heartimage has no Rigidbody; the heart does not fall");
  }
  if (auto* ref = Need(LeftArm, *this, "LeftArm")) ref->weight = 0.0f;
  if (auto* ref = Need(RightArm, *this, "RightArm")) ref->weight = 0.0f;
  if (auto* ref = Need(boy_camera, *this, "boy_camera")) ref->SetActive(false);
  if (auto* ref = Need(Girl, *this, "Girl")) ref->SetTrigger("Dance");
  celebration.ScheduleSuccessHeart();
}

void RegisterLevelSuggarDaddy() {
  auto& r = TypeRegistry::Get();
  auto h = r.Register<LevelSuggarDaddy>("LevelSuggarDaddy");
  h.Field("suggardady_camera", &LevelSuggarDaddy::suggardady_camera)
      .Field("girl_camera", &LevelSuggarDaddy::girl_camera)
      .Field("boy_camera", &LevelSuggarDaddy::boy_camera)
      .Field("final_camera", &LevelSuggarDaddy::final_camera)
      .Field("Player", &LevelSuggarDaddy::Player)
      .Field("Girl", &LevelSuggarDaddy::Girl)
      .Field("heartimage", &LevelSuggarDaddy::heartimage)
      .Field("arrow", &LevelSuggarDaddy::arrow)
      .Field("LeftArm", &LevelSuggarDaddy::LeftArm)
      .Field("RightArm", &LevelSuggarDaddy::RightArm)
      .Field("HeartParticles", &LevelSuggarDaddy::HeartParticles)
      .Field("GameplaySound", &LevelSuggarDaddy::GameplaySound)
      .Field("HeartAnimationImage", [](LevelSuggarDaddy& c) -> Ref<Image>& { return c.heart.HeartAnimationImage; })
      .Handler("GoHeart", &LevelSuggarDaddy::GoHeart)
      .Handler("FellDown", &LevelSuggarDaddy::FellDown)
      .Handler("StopHeart", &LevelSuggarDaddy::StopHeart)
      .Handler("HideHeart", &LevelSuggarDaddy::HideHeart);
  // The accessor lets the shared celebration members be registered on this type although they live
  // inside its celebration member.
  AddCelebrationMembers(h, [](LevelSuggarDaddy& c) -> CelebrationSequence& { return c.celebration; });
}

}  // namespace vh
