/*
 * Turns button presses and animation events into changes on a meter and a celebration that this
 * object owns and hosts. TaptoKiss starts only the animations and the camera move; the meter's
 * held flag is raised later by HeartAlert, which arrives through the connection made in OnEnable,
 * and is lowered by UnTap. Update hands the frame time to the meter, and the overrides Victory,
 * HideHeart and PlayVictoryAnimation are what the bound helpers can call back on this object.
 */
#include "levels/kiss_controller.h"

#include "levels/camera_transform_manager.h"
#include "levels/girl_animation_event_reciever.h"
#include "platform/core/missing_reference.h"
#include "platform/core/reflection.h"

namespace vh {

// Binding here gives both helpers their owner before any lifecycle method or handler can use them.
// The celebration gets this object as its host as well, since the class implements
// CelebrationHost.
KissController::KissController() {
  meter.Bind(*this, *this);
  celebration.Bind(*this, this);
  celebration.style = CelebrationStyle{RewardVariant::R1, CashRule::Set100};
}

void KissController::Awake() { instance = this; }

void KissController::OnEnable() {
  // Keeping the returned connection is what lets OnDisable end the subscription; enabling again
  // makes a new one.
  heartAlert_ = GirlAnimationEventReciever::OnHeartAlert.Connect(this, &KissController::HeartAlert);
}

void KissController::OnDisable() { heartAlert_.Disconnect(); }

void KissController::Start() { meter.StartHeartBeat(HeartSpeed, HeartBeatTime); }

void KissController::Update() {
  if (meter.held && IsHeartBeat) {
    // From the first kiss on the beat is faster, and it never slows down again.
    meter.StartHeartBeat(kFastBeatScale, kFastBeatTime, kFastBeatDelay);
    Debug::Log("Heart Beat Increase");
    // Clearing the flag makes the switch happen once. Left set, it would restart the beat on every
    // frame of the hold.
    IsHeartBeat = false;
  }
  meter.Update(Time::deltaTime());
}

void KissController::OnTapToSneakButtonPressed() {
  _holdToSneakButton->gameObject().SetActive(true);
  _fillerImageTransform->gameObject().SetActive(true);
  _holdToSneakButtonTransform->gameObject().SetActive(true);
  // Starting from zero gives the tweens a full range to grow through. Without the reset, a
  // transform already at scale 1 would tween from 1 to 1 and show no pop; with it, another press
  // replays the effect.
  _fillerImageTransform->SetLocalScale(glm::vec3(0.0f));
  _holdToSneakButtonTransform->SetLocalScale(glm::vec3(0.0f));
  Tweens::Scale(*_fillerImageTransform, 1.0f, kPopInTime).SetEase(Ease::OutBounce);
  Tweens::Scale(*_holdToSneakButtonTransform, 1.0f, kPopInTime).SetEase(Ease::OutBounce);
}

// Does not touch the meter: the percentage has to wait for HeartAlert, so the tap itself earns
// nothing.
void KissController::TaptoKiss() {
  Boy->SetTrigger("Kiss");
  Girl->SetTrigger("Kiss");
  // The camera manager is optional; without one the animations still start and the view stays as
  // it is.
  if (CameraTransformManager* cameras = CameraTransformManager::instance.get()) cameras->Level1KissCamera();
  Debug::Log("Tap");
}

void KissController::HeartAlert() {
  // Sets the flag even after a release: the meter then rises until the next release.
  meter.held = true;
  RefAt(HeartParticles, 0, "KissController", "HeartParticles").Play();
  RefAt(Cutscenes, 0, "KissController", "Cutscenes").SetActive(false);
}

// Reverses both TaptoKiss and HeartAlert in one call, so the pose, camera, held flag and hearts go
// back together. The intro cutscene that HeartAlert hid stays hidden.
void KissController::UnTap() {
  Boy->SetTrigger("UnKiss");
  Girl->SetTrigger("UnKiss");
  if (CameraTransformManager* cameras = CameraTransformManager::instance.get()) cameras->Level1CameraPos();
  meter.held = false;
  RefAt(HeartParticles, 0, "KissController", "HeartParticles").Stop();
  Debug::Log("UnTap");
}

void KissController::PlayVictoryAnimation() {
  Girl->Play("Victory");
  Boy->Play("Victory");
}

void KissController::Victory() {
  KissButton->SetActive(false);
  CloseUpCamera->SetActive(true);
  celebration.ScheduleSuccessHeart();
  if (CameraTransformManager* cameras = CameraTransformManager::instance.get()) cameras->Level1KissCamera();
  RefAt(HeartParticles, 0, "KissController", "HeartParticles").Stop();
  Debug::Log("Victory");
  RefAt(Cutscenes, 1, "KissController", "Cutscenes").SetActive(true);
}

void KissController::HideHeart() { meter.HideHeartIcon(); }

void KissController::CloudParticle() { RefAt(HeartParticles, 1, "KissController", "HeartParticles").Play(); }

// Each call starts its own coroutine, so two calls in a row make two separate picks.
void KissController::Feelings() { StartCoroutine(ShowFeeling()); }

Routine KissController::ShowFeeling() {
  co_await Wait(kFeelingsDelay);
  const int pick = Random::Current().Range(0, 2);
  // The pick is used directly as an index, so ParticleImg needs an entry for each value the range
  // can give. This routine leaves the chosen image active.
  RefAt(meter.ParticleImg, static_cast<std::size_t>(pick), "KissController", "ParticleImg").SetActive(true);
}

void KissController::HeartSizeOnComplete() { Debug::Log("Heart"); }
void KissController::UiClick() { UiClickSound->Play(); }
void KissController::UiSlip() { Slip->Play(); }
void KissController::AmbienceSound() { Ambience->Play(); }

// The strings are the names by which fields and handlers are looked up, so renaming a C++ member
// must leave its string as it is, or existing bindings to it no longer match.
void RegisterKissController() {
  auto& r = TypeRegistry::Get();
  auto k = r.Register<KissController>("KissController");
  k.Property("instance", [](KissController&) { return KissController::instance; })
      .Field("Boy", &KissController::Boy)
      .Field("Girl", &KissController::Girl)
      .Field("IsHeartBeat", &KissController::IsHeartBeat)
      .Field("HeartSpeed", &KissController::HeartSpeed)
      .Field("HeartBeatTime", &KissController::HeartBeatTime)
      .Field("KissButton", &KissController::KissButton)
      .Field("HeartParticles", &KissController::HeartParticles)
      .Field("Cutscenes", &KissController::Cutscenes)
      .Field("CloseUpCamera", &KissController::CloseUpCamera)
      .Field("UiClickSound", &KissController::UiClickSound)
      .Field("Slip", &KissController::Slip)
      .Field("Ambience", &KissController::Ambience)
      .Field("_holdToSneakButton", &KissController::_holdToSneakButton)
      .Field("_holdToSneakButtonTransform", &KissController::_holdToSneakButtonTransform)
      .Field("_fillerImageTransform", &KissController::_fillerImageTransform)
      .Handler("OnTapToSneakButtonPressed", &KissController::OnTapToSneakButtonPressed)
      .Handler("TaptoKiss", &KissController::TaptoKiss)
      .Handler("HeartAlert", &KissController::HeartAlert)
      .Handler("UnTap", &KissController::UnTap)
      .Handler("Victory", &KissController::Victory)
      .Handler("HideHeart", &KissController::HideHeart)
      .Handler("CloudParticle", &KissController::CloudParticle)
      .Handler("Feelings", &KissController::Feelings)
      .Handler("HeartSizeOnComplete", &KissController::HeartSizeOnComplete)
      .Handler("UiClick", &KissController::UiClick)
      .Handler("UiSlip", &KissController::UiSlip)
      .Handler("AmbienceSound", &KissController::AmbienceSound)
      .Handler("Success_Sfx", &KissController::Success_Sfx)
      .HandlerFn("StartHeartBeatAnimation", [](KissController& c) { c.meter.StartHeartBeat(c.HeartSpeed, c.HeartBeatTime); });
  // The meter and the celebration are members of the controller, so each accessor returns a
  // reference; returning a copy would make registered reads and writes miss the live object.
  AddKissMeterMembers(k, [](KissController& c) -> KissMeter& { return c.meter; });
  AddCelebrationMembers(k, [](KissController& c) -> CelebrationSequence& { return c.celebration; });
}

}  // namespace vh
