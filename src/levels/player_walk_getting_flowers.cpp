#include "levels/player_walk_getting_flowers.h"

#include <fmt/format.h>

#include "levels/pose_readouts.h"
#include "platform/core/missing_reference.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/store/player_prefs.h"
#include "shell/store_keys.h"
#include "toolkit/level_result.h"

namespace vh {

namespace {
int FlowerCount() { return PlayerPrefs::Get(keys::Flowers); }
}  // namespace

PlayerWalkGettingFlowers::PlayerWalkGettingFlowers() {
  celebration.Bind(*this);
  celebration.style = CelebrationStyle{RewardVariant::R1, CashRule::Add100};
}

void PlayerWalkGettingFlowers::Start() { GameplaySound->Play(); }

void PlayerWalkGettingFlowers::MoveCharacter() {
  Boy->SetEnabled(true);
  forwardSpeed = kWalkSpeed;
  steerSpeed = kSteerSpeed;
}

void PlayerWalkGettingFlowers::Update() {
  const float dt = Time::deltaTime();
  Transform& boy = transform();
  boy.SetPosition(boy.position() + boy.forward() * (forwardSpeed * dt));
  // A held "Mouse X" is a rate: units a second at steerSpeed.
  float sideways = 0.0f;
  if (Input::GetMouseButton(0)) sideways = Input::GetAxis("Mouse X") * steerSpeed * dt;
  // A finger's movement is a distance, not a rate: the fraction of the screen width it moved this
  // frame, times steerSpeed, times a fixed kSwipeTime instead of the frame time. So the boy moves
  // with the finger at any frame rate, and one full-width swipe takes him 1.5 units, across the
  // walkway (the frame time made that 0.25 units at 60 frames a second, half as much at 120).
  if (Input::touchCount() > 0) {
    const Touch t = Input::GetTouch(0);
    if (t.phase == TouchPhase::Moved)
      sideways = t.deltaPosition.x / Runtime::Current().config().screenSize.x * steerSpeed * kSwipeTime;
  }
  boy.SetPosition(boy.position() + boy.right() * sideways);
}

void PlayerWalkGettingFlowers::ProbsActive() {
  switch (FlowerCount()) {
    case 0: RefAt(PlayerHandProbs, 0, "PlayerWalkGettingFlowers", "PlayerHandProbs").SetActive(false); break;
    case 1:
      RefAt(PlayerHandProbs, 1, "PlayerWalkGettingFlowers", "PlayerHandProbs").SetActive(false);
      RefAt(PlayerHandProbs, 0, "PlayerWalkGettingFlowers", "PlayerHandProbs").SetActive(true);
      break;
    case 2:
      RefAt(PlayerHandProbs, 0, "PlayerWalkGettingFlowers", "PlayerHandProbs").SetActive(false);
      RefAt(PlayerHandProbs, 1, "PlayerWalkGettingFlowers", "PlayerHandProbs").SetActive(true);
      break;
    default: break;  // three or more: the hand keeps showing two
  }
}

void PlayerWalkGettingFlowers::LoseFlowerOrFail(const char* hitLine, const char* failLine) {
  const int count = FlowerCount();
  if (count > 0) {
    // The store is written first because ProbsActive reads it back. From 2 it becomes 1, and the
    // hand swaps element 1 for element 0. With no flowers nothing is written, so the count does
    // not go below zero here.
    PlayerPrefs::Set(keys::Flowers, count - 1);
    ProbsActive();
    Debug::Log(hitLine);
  } else {
    // The speeds stay as they are until LevelFailDialgue runs, so the boy keeps walking during
    // this second.
    Invoke("LevelFailDialgue", kFailDelay);
    Debug::Log(failLine);
  }
}

void PlayerWalkGettingFlowers::OnTriggerEnter(Collider& other) {
  GameObject& thing = other.gameObject();
  if (thing.CompareTag("Flower")) {
    PlayerPrefs::Set(keys::Flowers, FlowerCount() + 1);
    ProbsActive();
    thing.SetActive(false);
    Debug::Log("Hit Flower");
  } else if (thing.CompareTag("HitLayer")) {
    Player->Play("Hit");
    Debug::Logf("Flowers{}", FlowerCount());
    LoseFlowerOrFail("Hit Human", "HitLayer Failed");
    // The same person cannot be bumped twice.
    if (auto* capsule = thing.GetComponent<CapsuleCollider>()) capsule->SetEnabled(false);
    Debug::Logf("HitLayer{}", FlowerCount());
  } else if (thing.CompareTag("Banana")) {
    Player->Play("HitBanana");
    Debug::Logf("Flowers{}", FlowerCount());
    LoseFlowerOrFail("Hit Banana", "Banana Failed");
    Debug::Logf("Hit Banana{}", FlowerCount());
  }
  Debug::Logf("Trigger{}", FlowerCount());
}

void PlayerWalkGettingFlowers::HandOver(std::size_t element) {
  PlayerRig->weight = 1.0f;
  RefAt(PlayerHandProbs, 0, "PlayerWalkGettingFlowers", "PlayerHandProbs").SetActive(false);
  RefAt(PlayerHandProbs, 1, "PlayerWalkGettingFlowers", "PlayerHandProbs").SetActive(false);
  RefAt(PlayerHandProbs, element, "PlayerWalkGettingFlowers", "PlayerHandProbs").SetActive(true);
  Invoke("VictoryOnFlower", kHandOverDelay);
}

void PlayerWalkGettingFlowers::FlowerChecking() {
  // The count picks the ending and is left unchanged: 5 flowers take the same branch as 2, and the
  // store still holds 5 afterwards.
  const int count = FlowerCount();
  if (count <= 0) {
    Girl->Play("Slap");
    Player->Play("HitSlap");
    Invoke("VictoryOnSlap", kSlapDelay);
  } else if (count == 1) {
    HandOver(2);
  } else {
    HandOver(3);
  }
}

void PlayerWalkGettingFlowers::VictoryOnSlap() {
  if (!LevelResult::ClaimWin(*this)) return;
  CameraSwitch->SetActive(false);
  Girl->SetEnabled(false);
  Player->SetEnabled(false);
  forwardSpeed = 0.0f;
  steerSpeed = 0.0f;
  celebration.ShowSuccessHeart();
}

void PlayerWalkGettingFlowers::VictoryOnFlower() {
  if (!LevelResult::ClaimWin(*this)) return;
  CameraSwitch->SetActive(false);
  Player->SetEnabled(false);
  forwardSpeed = 0.0f;
  steerSpeed = 0.0f;
  celebration.ShowSuccessHeart();
}

// The bump's fail falls due 1 s after the bump; a win reached before that (the hand-over is 0.1 s
// after the finish) holds, and a fail that ran first drops the win still to come.
void PlayerWalkGettingFlowers::LevelFailDialgue() {
  if (!LevelResult::ClaimFail(*this)) return;
  Player->SetEnabled(false);
  forwardSpeed = 0.0f;
  steerSpeed = 0.0f;
  Girl->SetEnabled(false);
  levelFailUI->Show();
}

void PlayerWalkGettingFlowers::PlayHearts(std::size_t i) {
  RefAt(ProbesGettingHeart, i, "PlayerWalkGettingFlowers", "ProbesGettingHeart").Play();
}

void RegisterPlayerWalkGettingFlowers() {
  auto w = TypeRegistry::Get().Register<PlayerWalkGettingFlowers>("PlayerWalkGettingFlowers");
  w.Field("forwardSpeed", &PlayerWalkGettingFlowers::forwardSpeed)
      .Field("steerSpeed", &PlayerWalkGettingFlowers::steerSpeed)
      .Field("Player", &PlayerWalkGettingFlowers::Player)
      .Field("Girl", &PlayerWalkGettingFlowers::Girl)
      .Field("Boy", &PlayerWalkGettingFlowers::Boy)
      .Field("PlayerHandProbs", &PlayerWalkGettingFlowers::PlayerHandProbs)
      .Field("ProbesGettingHeart", &PlayerWalkGettingFlowers::ProbesGettingHeart)
      .Field("CameraSwitch", &PlayerWalkGettingFlowers::CameraSwitch)
      .Field("PlayerRig", &PlayerWalkGettingFlowers::PlayerRig)
      .Field("GameplaySound", &PlayerWalkGettingFlowers::GameplaySound)
      .Field("levelFailUI", &PlayerWalkGettingFlowers::levelFailUI)
      .Handler("MoveCharacter", &PlayerWalkGettingFlowers::MoveCharacter)
      .Handler("FlowerChecking", &PlayerWalkGettingFlowers::FlowerChecking)
      .Handler("Flower1", &PlayerWalkGettingFlowers::Flower1)
      .Handler("Flower2", &PlayerWalkGettingFlowers::Flower2)
      .Handler("Flower3", &PlayerWalkGettingFlowers::Flower3)
      .Handler("Flower4", &PlayerWalkGettingFlowers::Flower4)
      .Handler("LevelFailDialgue", &PlayerWalkGettingFlowers::LevelFailDialgue)
      .Handler("VictoryOnSlap", &PlayerWalkGettingFlowers::VictoryOnSlap)
      .Handler("VictoryOnFlower", &PlayerWalkGettingFlowers::VictoryOnFlower);
  AddPoseReadouts(w, false);
  AddCelebrationMembers(w, [](PlayerWalkGettingFlowers& c) -> CelebrationSequence& { return c.celebration; });
}

}  // namespace vh
