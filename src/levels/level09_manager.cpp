/*
 * Runs a choice between two gifts in which either side wins, and a separate pointer follower that
 * shares no state with it. OnEnable opens the dialogue, AfterDialogue reveals the buttons, and
 * each button passes its own camera, content and ribbon to Choose, which schedules Victory. The
 * manager's scene references go through Need and are skipped when null, so an unset one does not
 * block the later steps.
 */
#include "levels/level09_manager.h"

#include <algorithm>

#include "platform/core/clock.h"
#include "platform/core/reflection.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

namespace vh {

// The heart gets only an owner, because it serves here for hiding its icon and no percentage is
// stepped.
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

// The shared half of both buttons. Each pointer may be null and is used only during the call, so a
// missing camera, for example, still lets the content appear.
void Level09Manager::Choose(GameObject* camera, GameObject* content, Animator* ribbon) {
  if (camera) camera->SetActive(true);
  // Hiding both buttons ends the choice: a second tap has nothing left to press.
  if (auto* ref = Need(LeftButton, *this, "LeftButton")) ref->gameObject().SetActive(false);
  if (auto* ref = Need(RightButton, *this, "RightButton")) ref->gameObject().SetActive(false);
  if (content) content->SetActive(true);
  // The ribbon is set going by enabling its animator, without a trigger.
  if (ribbon) ribbon->SetEnabled(true);
  // Stands outside the null checks, so a choice leads to the win even when all three arguments are
  // missing. The delay leaves time to see the chosen content first.
  Invoke(&Level09Manager::Victory, kVictoryDelay);
}

void Level09Manager::OnLeftButton() {
  // The three lookups finish before Choose starts, but C++ does not fix their order, so none may
  // depend on another.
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
  // Within this class Camera means the member reference, which hides the type of the same name;
  // Level09GiftChecking::Update below uses the type.
  if (GameObject* camera = Need(Camera, *this, "Camera")) camera->SetActive(false);
  heart.HideHeartIconSilently();
}

void Level09GiftChecking::Update() {
  Camera* camera = Camera::main();
  if (!camera) return;
  const glm::vec3 pointer = Input::mousePosition();
  // The pointer's own z is dropped and zOffset is used as the depth.
  glm::vec3 p = camera->ScreenToWorldPoint(glm::vec3(pointer.x, pointer.y, zOffset));
  p.y += yOffset;
  // The fraction stays within 0 to 1: speed 5 at 0.02 s gives 0.1, so a gap of 2 units shrinks to
  // 1.8. A negative speed gives 0 and holds the object still.
  const float t = std::min(std::max(speed * Time::deltaTime(), 0.0f), 1.0f);
  Transform& tr = transform();
  const glm::vec3 q = tr.position();
  tr.SetPosition(q + (p - q) * t);
}

// Registers both classes. HeartAnimationImage goes through an accessor because it is a field of
// heart, not of the manager.
void RegisterLevel09() {
  auto& r = TypeRegistry::Get();
  auto m = r.Register<Level09Manager>("Level09Manager");
  m.Field("Dialogue", &Level09Manager::Dialogue)
      .Field("TouchToScan", &Level09Manager::TouchToScan)
      .Field("LeftButton", &Level09Manager::LeftButton)
      .Field("RightButton", &Level09Manager::RightButton)
      .Field("LeftCamera", &Level09Manager::LeftCamera)
      .Field("RightCamera", &Level09Manager::RightCamera)
      .Field("AnimatedDumble", &Level09Manager::AnimatedDumble)
      .Field("AnimatedCookie", &Level09Manager::AnimatedCookie)
      .Field("LeftRibbon", &Level09Manager::LeftRibbon)
      .Field("RightRibbon", &Level09Manager::RightRibbon)
      .Field("HeartParticles", &Level09Manager::HeartParticles)
      .Field("GameplaySound", &Level09Manager::GameplaySound)
      .Field("Camera", &Level09Manager::Camera)
      .Field("HeartAnimationImage", [](Level09Manager& c) -> Ref<Image>& { return c.heart.HeartAnimationImage; })
      .Handler("AfterDialogue", &Level09Manager::AfterDialogue)
      .Handler("OnLeftButton", &Level09Manager::OnLeftButton)
      .Handler("OnRightButton", &Level09Manager::OnRightButton)
      .Handler("Victory", &Level09Manager::Victory)
      .Handler("HideHeart", &Level09Manager::HideHeart);
  AddCelebrationMembers(m, [](Level09Manager& c) -> CelebrationSequence& { return c.celebration; });

  r.Register<Level09GiftChecking>("Level09GiftChecking")
      .Field("speed", &Level09GiftChecking::speed)
      .Field("zOffset", &Level09GiftChecking::zOffset)
      .Field("yOffset", &Level09GiftChecking::yOffset);
}

}  // namespace vh
