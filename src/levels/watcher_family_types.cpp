#include "levels/fov_kiss.h"
#include "levels/fov_mesh.h"
#include "levels/level_types.h"
#include "levels/sneak_controller.h"
#include "platform/core/reflection.h"

namespace vh {

namespace {

void RegisterSneakLevel(TypeRegistry& r) {
  auto s = r.Register<SneakController>("SneakController");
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

void RegisterWatchedKissLevel(TypeRegistry& r) {
  auto k = r.Register<FOVkiss>("FOVkiss");
  k.Property("instance", [](FOVkiss&) { return FOVkiss::instance; })
      .Field("StageText", &FOVkiss::StageText)
      .Field("TaptoStartbtn", &FOVkiss::TaptoStartbtn)
      .Field("Dialoguebar", &FOVkiss::Dialoguebar)
      .Field("KissButton", &FOVkiss::KissButton)
      .Field("taptokisstext", &FOVkiss::taptokisstext)
      .Field("HeartImageFiller", &FOVkiss::HeartImageFiller)
      .Field("HeartFilller", [](FOVkiss& c) -> Ref<Image>& { return c.meter.HeartFilller; })
      .Field("percentageText", [](FOVkiss& c) -> Ref<Text>& { return c.meter.percentageText; })
      .Field("percentage", [](FOVkiss& c) -> float& { return c.meter.percentage; })
      .Field("changeRateUp", [](FOVkiss& c) -> float& { return c.meter.changeRateUp; }, -kMaxRate, kMaxRate)
      .Field("changeRateDown", [](FOVkiss& c) -> float& { return c.meter.changeRateDown; }, -kMaxRate, kMaxRate)
      .Field("isPressed", [](FOVkiss& c) -> bool& { return c.meter.held; })
      .Field("VictoryBool", [](FOVkiss& c) -> bool& { return c.meter.VictoryBool; })
      .Field("catchpercentage", &FOVkiss::catchpercentage)
      .Field("changeratecatch", &FOVkiss::changeratecatch)
      .Field("changerigweight", &FOVkiss::changerigweight)
      .Field("girl_anim", &FOVkiss::girl_anim)
      .Field("boy_anim", &FOVkiss::boy_anim)
      .Field("boy", &FOVkiss::boy)
      .Field("girl", &FOVkiss::girl)
      .Field("Heartparticles", &FOVkiss::Heartparticles)
      .Field("player", &FOVkiss::player)
      .Field("finalCamera", &FOVkiss::finalCamera)
      .Field("_ambience", [](FOVkiss& c) -> Ref<AudioSource>& { return c.celebration.ambience; })
      .Field("_uiClick", &FOVkiss::_uiClick)
      // The celebration's spelling of the panel the watcher's fail start switches off: one reference.
      .Field("LevelCompleteUI", [](FOVkiss& c) -> Ref<LevelCompleteUI>& { return c.cone.levelCompleteUI; })
      .Handler("OnTapToKiss", &FOVkiss::OnTapToKiss)
      .Handler("AfterDialogue", &FOVkiss::AfterDialogue)
      .Handler("OnTapKiss", &FOVkiss::OnTapKiss)
      .Handler("OnUnTapKiss", &FOVkiss::OnUnTapKiss)
      .Handler("ButtonClick", &FOVkiss::ButtonClick)
      .Handler("CompleteSoundPlay", &FOVkiss::CompleteSoundPlay)
      .Handler("Victory", &FOVkiss::Victory);
  AddVisionConeMembers(k, [](FOVkiss& c) -> VisionCone& { return c.cone; });
  AddCelebrationMembers(k, [](FOVkiss& c) -> CelebrationSequence& { return c.celebration; }, nullptr);
}

void RegisterFatherViewLevel(TypeRegistry& r) {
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
  AddKissMeterMembers(m, [](FOVMesh& c) -> KissMeter& { return c.meter; },
                      KissMeterNames{.holdFlag = "IsKiss", .filler = "HeartFiller"});
  AddCelebrationMembers(m, [](FOVMesh& c) -> CelebrationSequence& { return c.celebration; });
}

}  // namespace

// Registers the sneak, watched-kiss and father's-view levels.
void RegisterWatcherFamilyTypes() {
  auto& r = TypeRegistry::Get();
  RegisterSneakLevel(r);
  RegisterWatchedKissLevel(r);
  RegisterFatherViewLevel(r);
}

}  // namespace vh
