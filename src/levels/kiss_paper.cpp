/*
 * Flies the object it sits on under the player's drag until the level is won, failed or stopped by
 * a contact. OnTapToStart opens the dialogue and AfterDialogue launches the flight; until then
 * Update already runs, but with zero speeds. Update and OnTriggerEnter can both end the level, and
 * LevelResult arbitrates between them: the win and fail sequences run only after a successful
 * claim.
 */
#include "levels/kiss_paper.h"

#include "levels/pose_readouts.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "toolkit/level_result.h"

namespace vh {

KissPaper::KissPaper() {
  celebration.Bind(*this);
  celebration.style = CelebrationStyle{RewardVariant::R1, CashRule::Add100};
}

void KissPaper::OnEnable() {
  TapToStart->gameObject().SetActive(true);
  GameplaySound->Play();
}

// Overrides whatever speeds were set through the registered fields, so the plane waits at rest.
// increaseSpeed keeps its value; it is IsTap that holds the slider back until launch.
void KissPaper::Start() {
  if (slider) slider->SetValue(0.0f);
  speed = 0.0f;
  rotationSpeed = 0.0f;
  movementSpeed = 0.0f;
}

void KissPaper::OnTapToStart() {
  TapToStart->gameObject().SetActive(false);
  Dialogue->SetActive(true);
}

void KissPaper::AfterDialogue() {
  Steertheplane->gameObject().SetActive(true);
  slider->gameObject().SetActive(true);
  DefaultTarget->SetPosition(ChangeTarget->position());
  DefaultTarget->SetRotation(ChangeTarget->rotation());
  movementSpeed = kMovementSpeed;
  IsTap = true;
  speed = kFlightSpeed;
  rotationSpeed = kRotationSpeed;
  StartCoroutine(RemoveObjective());
}

// Counted from launch, the hint goes at 2 s and the hearts play at 2, 3 and 4 s.
Routine KissPaper::RemoveObjective() {
  co_await Wait(kHintTime);
  Steertheplane->gameObject().SetActive(false);
  HeartParticleOnPaper->Play();
  co_await Wait(kHeartsInterval);
  HeartParticleOnPaper->Play();
  co_await Wait(kHeartsInterval);
  HeartParticleOnPaper->Play();
}

// Both inputs are zeroed first, so letting go ends the steering at once instead of repeating the
// last drag.
void KissPaper::HandleInput() {
  horizontalInput = 0.0f;
  verticalInput = 0.0f;
  if (Input::GetMouseButton(0)) {
    horizontalInput = Input::GetAxis("Mouse X");
    verticalInput = Input::GetAxis("Mouse Y");
  }
  // A finger that moved this frame steers by its own movement as a fraction of the screen; one held
  // still keeps the values above.
  if (Input::touchCount() > 0) {
    const Touch t = Input::GetTouch(0);
    if (t.phase == TouchPhase::Moved) {
      const glm::vec2 screen = Runtime::Current().config().screenSize;
      // Dividing by the screen size makes steering independent of resolution: 108 pixels on a 1080
      // pixel wide screen give 0.1.
      horizontalInput = t.deltaPosition.x / screen.x;
      verticalInput = t.deltaPosition.y / screen.y;
    }
  }
}

// The yaw comes first, so the sideways shift follows the already turned plane. With an input of
// 0.5, movementSpeed 5 and a 0.02 s frame, the shift is 0.05 units.
void KissPaper::ApplyMovement(float dt) {
  Transform& plane = transform();
  plane.Rotate(glm::vec3(0.0f, horizontalInput * rotationSpeed * dt, 0.0f));
  plane.SetPosition(plane.position() + plane.up() * (verticalInput * movementSpeed * dt));
  plane.SetPosition(plane.position() + plane.right() * (horizontalInput * movementSpeed * dt));
}

void KissPaper::Update() {
  const float dt = Time::deltaTime();
  Transform& plane = transform();
  // Runs before the input is read, so this step follows the heading left by the previous frame.
  plane.SetPosition(plane.position() + plane.forward() * (speed * dt));
  HandleInput();
  ApplyMovement(dt);
  if (slider) {
    if (slider->value() < 1.0f && IsTap) slider->SetValue(slider->value() + increaseSpeed * dt);
    // The exact comparison relies on the slider holding its value at 1: from 0.999, a step of
    // 0.002 would otherwise give 1.001 and miss it.
    if (slider->value() == 1.0f) Victory();
  }
}

void KissPaper::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag("HitLayer")) {
    // Her hands and the roof line met in one step: whichever came first decides.
    if (LevelResult::ClaimFail(*this)) {
      levelFailUI->Show();
      HeartParticleOnPaper->Stop();
      Debug::Log("Fail Level");
    }
  } else if (other.gameObject().CompareTag("Player")) {
    Victory();
  }
  // Any contact stops the plane and the slider.
  increaseSpeed = 0.0f;
  speed = 0.0f;
  rotationSpeed = 0.0f;
  movementSpeed = 0.0f;
}

void KissPaper::Victory() {
  // The claim comes before any change, because a full slider, a "Player" contact and the
  // registered handler can each call this; the sequence must run once.
  if (!LevelResult::ClaimWin(*this)) return;
  slider->gameObject().SetActive(false);
  // An empty slider also makes the full test in Update false on later frames. IsTap stays set, so
  // it is the zeroed increaseSpeed below that keeps the slider from filling again.
  slider->SetValue(0.0f);
  // With its box disabled the plane raises no further trigger contacts during the celebration.
  if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
  HeartParticleOnPaper->Stop();
  KissPaperletter->SetActive(false);
  Tweens::Scale(Arrow->transform(), 0.0f, kArrowShrinkTime).SetEase(Ease::OutFlash);
  // Sets at most three rigs: a shorter list is accepted, and entries past the third are left
  // alone.
  for (std::size_t i = 0; i < 3 && i < Arms.size(); ++i) Arms[i]->weight = 1.0f;
  LoveLetter->SetActive(true);
  CameraCloseup->SetActive(false);
  increaseSpeed = 0.0f;
  rotationSpeed = 0.0f;
  movementSpeed = 0.0f;
  celebration.ScheduleSuccessHeart();
  Debug::Log("Victory");
}

void RegisterKissPaper() {
  auto p = TypeRegistry::Get().Register<KissPaper>("KissPaper");
  p.Field("speed", &KissPaper::speed)
      .Field("rotationSpeed", &KissPaper::rotationSpeed)
      .Field("movementSpeed", &KissPaper::movementSpeed)
      .Field("horizontalInput", &KissPaper::horizontalInput)
      .Field("verticalInput", &KissPaper::verticalInput)
      .Field("ChangeTarget", &KissPaper::ChangeTarget)
      .Field("DefaultTarget", &KissPaper::DefaultTarget)
      .Field("slider", &KissPaper::slider)
      .Field("increaseSpeed", &KissPaper::increaseSpeed)
      .Field("TapToStart", &KissPaper::TapToStart)
      .Field("Steertheplane", &KissPaper::Steertheplane)
      .Field("IsTap", &KissPaper::IsTap)
      .Field("Dialogue", &KissPaper::Dialogue)
      .Field("HeartParticleOnPaper", &KissPaper::HeartParticleOnPaper)
      .Field("levelFailUI", &KissPaper::levelFailUI)
      .Field("CameraCloseup", &KissPaper::CameraCloseup)
      .Field("LoveLetter", &KissPaper::LoveLetter)
      .Field("Arms", &KissPaper::Arms)
      .Field("KissPaperletter", &KissPaper::KissPaperletter)
      .Field("Arrow", &KissPaper::Arrow)
      .Field("GameplaySound", &KissPaper::GameplaySound)
      .Handler("OnTapToStart", &KissPaper::OnTapToStart)
      .Handler("AfterDialogue", &KissPaper::AfterDialogue)
      .Handler("Victory", &KissPaper::Victory);
  AddPoseReadouts(p, true);
  // The accessor returns the controller's own celebration by reference, so its fields can be
  // registered under this class.
  AddCelebrationMembers(p, [](KissPaper& c) -> CelebrationSequence& { return c.celebration; });
}

}  // namespace vh
