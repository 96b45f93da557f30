/*
 * Turns presses of a hold button into walking, footsteps and a rising bar, and runs the win. OnTap
 * and OnUnTap drive two flags: IsWalking keeps the footstep coroutine going, and meter.held lets
 * Update raise the bar. Victory stops the walk and schedules the celebration, which comes back
 * through OnCelebrationStep to tidy up the level. Awake makes the object reachable, both through
 * the static instance and through the watched-level registry.
 */
#include "levels/sneak_controller.h"

#include "platform/core/reflection.h"
#include "platform/ui/ui_tweens.h"

namespace vh {

SneakController::SneakController() {
  meter.Bind(*this, *this);
  meter.style.drains = false;
  meter.style.writesText = false;
  meter.style.effectImages = false;
  meter.style.heartHide = KissMeterStyle::HeartHide::None;
  celebration.Bind(*this, this);
  celebration.style = CelebrationStyle{RewardVariant::R6, CashRule::Add100};
}

// Pairs with the Register call in Awake. An object destroyed before its Awake comes here too,
// without having registered.
SneakController::~SneakController() { WatchedSneakLevel::Unregister(*this); }

void SneakController::Awake() {
  instance = this;
  // IsWalking is also a registered field, so loaded data can set it. Left true, it would make the
  // first OnTap skip starting the footsteps.
  IsWalking = false;
  WatchedSneakLevel::Register(*this, *this);
}

void SneakController::Update() {
  // The bar runs only while held: it rises, and a release freezes it.
  if (!meter.held) return;
  // Scaled by frame time: at 50 percent a second, a 0.02 s frame adds 1 percent. The fill is
  // written afterwards so that it shows this frame's value.
  meter.Rise(Time::deltaTime());
  meter.WriteFill();
}

void SneakController::TapToStartSneak() {
  StageText->SetActive(false);
  TapToStartSneakbutton->SetActive(false);
  UiClickSound->Play();
}

void SneakController::OnTapToSneakButtonPressed() {
  _holdToSneakButton->gameObject().SetActive(true);
  _fillerImageTransform->gameObject().SetActive(true);
  _holdToSneakButtonTransform->gameObject().SetActive(true);
  // The scale must be zero before the tween starts, or there would be nothing to grow from. The
  // same holds for the button below.
  _fillerImageTransform->SetLocalScale(glm::vec3(0.0f));
  Tweens::Scale(*_fillerImageTransform, 1.0f, kPopInTime).SetEase(Ease::OutBounce);
  _holdToSneakButtonTransform->SetLocalScale(glm::vec3(0.0f));
  Tweens::Scale(*_holdToSneakButtonTransform, 1.0f, kPopInTime).SetEase(Ease::OutBounce);
}

void SneakController::OnTap() {
  // A second press with no release in between finds the flag set and starts no further routine.
  if (!IsWalking) {
    IsWalking = true;
    footstepRoutine_ = StartCoroutine(PlayRunSound());
  }
  Boy->SetTrigger("Sneak");
  if (IsMove) {
    boyPathFollower->Resume();
    cameraPathFollower->Resume();
  } else {
    // Started once; every later press resumes them where they stand.
    boyPathFollower->StartFollowing();
    cameraPathFollower->StartFollowing();
    IsMove = true;
  }
  meter.held = true;
}

// IsMove stays true, so the next OnTap resumes the followers instead of starting them again.
void SneakController::OnUnTap() {
  Boy->SetTrigger("UnSneak");
  boyPathFollower->Pause();
  cameraPathFollower->Pause();
  IsWalking = false;
  meter.held = false;
}

// Each press starts again at clip 0. Held for 1.2 s, it plays clips 0, 1, 0 at about 0.1, 0.6 and
// 1.1 s.
Routine SneakController::PlayRunSound() {
  std::size_t i = 0;
  co_await Wait(kFirstStepDelay);
  // A release ends the routine here, at its next check.
  while (IsWalking) {
    // at() throws when the index is out of range, so WalkSounds needs at least two entries.
    RunningAudioSource->PlayOneShot(WalkSounds.at(i));
    ++footsteps_;
    i = i + 1 == 2 ? 0 : i + 1;
    co_await Wait(kStepInterval);
  }
}

// Ends the routine without waiting for its next check. The handle is null until the first press.
// IsWalking is left alone, so OnTap starts no new routine until a release clears it.
void SneakController::StopFootstepRoutine() {
  if (!footstepRoutine_.IsNull()) StopCoroutine(footstepRoutine_);
}

void SneakController::PauseRunningAudioSource() { RunningAudioSource->Pause(); }

void SneakController::FunnySoundPlay() { FunnySound->Play(); }
void SneakController::FunnySoundPause() { FunnySound->Pause(); }

void SneakController::PlayVictoryAnimation() { Boy->Play("Victory"); }

// Pauses the movement but leaves IsWalking set, so if the button is still held the footsteps go on
// until the SneakCleanUp step.
void SneakController::Victory() {
  SneakButton->gameObject().SetActive(false);
  boyPathFollower->Pause();
  cameraPathFollower->Pause();
  celebration.ScheduleSuccessHeart(kSuccessDelay);
}

void SneakController::OnCelebrationStep(CelebrationHook hook) {
  switch (hook) {
    case CelebrationHook::HoldFillerOff:
      _fillerImageTransform->gameObject().SetActive(false);
      break;
    case CelebrationHook::SneakCleanUp:
      StopFootstepRoutine();
      // The cone disappears and stops detecting.
      fovCustomize->gameObject().SetActive(false);
      break;
    case CelebrationHook::LevelCompleteDialog:
      // Goes through the watcher's static instance rather than the fovCustomize field, and does
      // nothing if there is no watcher.
      if (FOVCustomize* watcher = FOVCustomize::instance.get()) watcher->isLevelDone = true;
      break;
    default:
      break;
  }
}

void RegisterSneakController() {
  auto& r = TypeRegistry::Get();
  auto s = r.Register<SneakController>("SneakController");
  // The bar's entries return references into meter, so a write by name changes the meter itself;
  // isPressed, for example, is meter.held.
  s.Property("instance", [](SneakController&) { return SneakController::instance; })
      .Field("Boy", &SneakController::Boy)
      .Field("SneakBarFiller", [](SneakController& c) -> Ref<Image>& { return c.meter.HeartFilller; })
      .Field("changeRateUp", [](SneakController& c) -> float& { return c.meter.changeRateUp; })
      .Field("percentage", [](SneakController& c) -> float& { return c.meter.percentage; })
      .Field("isPressed", [](SneakController& c) -> bool& { return c.meter.held; })
      .Field("VictoryBool", [](SneakController& c) -> bool& { return c.meter.VictoryBool; })
      .Field("SneakButton", &SneakController::SneakButton)
      .Field("StageText", &SneakController::StageText)
      .Field("TapToStartSneakbutton", &SneakController::TapToStartSneakbutton)
      .Field("UiClickSound", &SneakController::UiClickSound)
      .Field("boyPathFollower", &SneakController::boyPathFollower)
      .Field("cameraPathFollower", &SneakController::cameraPathFollower)
      .Field("IsMove", &SneakController::IsMove)
      .Field("FOVCustomize", &SneakController::fovCustomize)
      .Field("FunnySound", &SneakController::FunnySound)
      .Field("RunningAudioSource", &SneakController::RunningAudioSource)
      .Field("WalkSounds", &SneakController::WalkSounds)
      .Field("IsWalking", &SneakController::IsWalking)
      .Field("_holdToSneakButton", &SneakController::_holdToSneakButton)
      .Field("_holdToSneakButtonTransform", &SneakController::_holdToSneakButtonTransform)
      .Field("_fillerImageTransform", &SneakController::_fillerImageTransform)
      .Property("footsteps", [](SneakController& c) { return c.footsteps(); })
      .Handler("TapToStartSneak", &SneakController::TapToStartSneak)
      .Handler("OnTapToSneakButtonPressed", &SneakController::OnTapToSneakButtonPressed)
      .Handler("OnTap", &SneakController::OnTap)
      .Handler("OnUnTap", &SneakController::OnUnTap)
      .Handler("FunnySoundPlay", &SneakController::FunnySoundPlay)
      .Handler("FunnySoundPause", &SneakController::FunnySoundPause)
      .Handler("StopFootstepRoutine", &SneakController::StopFootstepRoutine)
      .Handler("Victory", &SneakController::Victory);
  AddCelebrationMembers(s, [](SneakController& c) -> CelebrationSequence& { return c.celebration; });
}

}  // namespace vh
