#include "levels/level_suggar_daddy.h"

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
  suggardady_camera->SetActive(false);
  co_await Wait(kIntroSecond);
  girl_camera->SetActive(false);
  arrow->SetActive(true);
}

void LevelSuggarDaddy::GoHeart() {
  // No guard of its own: the arrow's wiring switches the arrow off once it is tapped.
  Player->SetTrigger("Fallout");
  slide_ = Tweens::MoveX(heartimage->transform(), kSlideX, kSlideTime).SetEase(Ease::Linear);
  Invoke("FellDown", kFellDownDelay);
  Invoke("StopHeart", kStopHeartDelay);
}

void LevelSuggarDaddy::FellDown() { Player->SetTrigger("Slip"); }

void LevelSuggarDaddy::StopHeart() {
  slide_.Pause();
  // The body is dynamic from the next physics step on and falls from where the slide stopped.
  if (Rigidbody* body = heartimage->GetComponent<Rigidbody>()) {
    body->isKinematic = false;
    body->useGravity = true;
  } else {
    Debug::LogError("LevelSuggarDaddy.heartimage has no Rigidbody: the heart does not fall");
  }
  LeftArm->weight = 0.0f;
  RightArm->weight = 0.0f;
  boy_camera->SetActive(false);
  Girl->SetTrigger("Dance");
  celebration.ScheduleSuccessHeart();
}

}  // namespace vh
