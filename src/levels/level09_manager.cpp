#include "levels/level09_manager.h"

#include <algorithm>

#include "platform/core/clock.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

namespace vh {

Level09Manager::Level09Manager() {
  heart.BindOwner(*this);
  celebration.Bind(*this);
  celebration.style = CelebrationStyle{RewardVariant::R1, CashRule::Add100};
}

void Level09Manager::OnEnable() {
  if (auto* ref = Need(Dialogue, *this, "Dialogue")) ref->SetActive(true);
  if (auto* ref = Need(GameplaySound, *this, "GameplaySound")) ref->Play();
}

void Level09Manager::AfterDialogue() {
  if (auto* ref = Need(TouchToScan, *this, "TouchToScan")) ref->gameObject().SetActive(true);
  if (auto* ref = Need(LeftButton, *this, "LeftButton")) ref->gameObject().SetActive(true);
  if (auto* ref = Need(RightButton, *this, "RightButton")) ref->gameObject().SetActive(true);
}

void Level09Manager::Choose(GameObject* camera, GameObject* content, Animator* ribbon) {
  if (camera) camera->SetActive(true);
  // Hiding both buttons ends the choice: a second tap has nothing left to press.
  if (auto* ref = Need(LeftButton, *this, "LeftButton")) ref->gameObject().SetActive(false);
  if (auto* ref = Need(RightButton, *this, "RightButton")) ref->gameObject().SetActive(false);
  if (content) content->SetActive(true);
  if (ribbon) ribbon->SetEnabled(true);
  Invoke(&Level09Manager::Victory, kVictoryDelay);
}

void Level09Manager::OnLeftButton() {
  Choose(Need(LeftCamera, *this, "LeftCamera"), Need(AnimatedDumble, *this, "AnimatedDumble"),
         Need(LeftRibbon, *this, "LeftRibbon"));
}
void Level09Manager::OnRightButton() {
  Choose(Need(RightCamera, *this, "RightCamera"), Need(AnimatedCookie, *this, "AnimatedCookie"),
         Need(RightRibbon, *this, "RightRibbon"));
}

void Level09Manager::Victory() {
  if (auto* ref = Need(HeartParticles, *this, "HeartParticles")) ref->Stop();
  celebration.ScheduleSuccessHeart();
}

void Level09Manager::HideHeart() {
  KissMeter::LogHeartHide();
  if (GameObject* camera = Need(Camera, *this, "Camera")) camera->SetActive(false);
  heart.HideHeartIconSilently();
}

void Level09GiftChecking::Update() {
  Camera* camera = Camera::main();
  if (!camera) return;
  const glm::vec3 pointer = Input::mousePosition();
  glm::vec3 p = camera->ScreenToWorldPoint(glm::vec3(pointer.x, pointer.y, zOffset));
  p.y += yOffset;
  const float t = std::min(std::max(speed * Time::deltaTime(), 0.0f), 1.0f);
  Transform& tr = transform();
  const glm::vec3 q = tr.position();
  tr.SetPosition(q + (p - q) * t);
}

}  // namespace vh
