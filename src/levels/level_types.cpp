/*
 * Fills the type registry with the tables of two kiss levels and their helper components, then
 * calls the four family functions for the rest. A table ties a string key to a field, a getter or
 * a callable, so that members can be reached by name. Members that sit in nested helper objects
 * are added by shared functions, which are handed an accessor to the helper. RegisterLevelTypes is
 * the entry point that runs it all.
 */
#include "levels/level_types.h"

#include "levels/boy_hang_kiss.h"
#include "levels/camera_transform_manager.h"
#include "levels/girl_animation_event_reciever.h"
#include "levels/kiss_controller.h"

namespace vh {

namespace {

// The string keys are independent of the C++ identifiers: renaming a member leaves its key as it
// was, while changing a key breaks whatever looks it up by the old name.
void RegisterFirstKissLevel(TypeRegistry& r) {
  auto k = r.Register<KissController>("KissController");
  // The instance pointer is a static member, so the getter ignores the component it is given and
  // reads the same value for any of them.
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
  // The explicit reference return type matters: without it the lambda would return a copy of the
  // meter, and access through the key would miss the component's own one.
  AddKissMeterMembers(k, [](KissController& c) -> KissMeter& { return c.meter; });
  AddCelebrationMembers(k, [](KissController& c) -> CelebrationSequence& { return c.celebration; });

  r.Register<CameraTransformManager>("CameraTransformManager")
      .Property("instance", [](CameraTransformManager&) { return CameraTransformManager::instance; })
      .Field("Camera", &CameraTransformManager::Camera)
      .Field("CameraTransform", &CameraTransformManager::CameraTransform)
      .Handler("Level1CameraPos", &CameraTransformManager::Level1CameraPos)
      .Handler("Level1KissCamera", &CameraTransformManager::Level1KissCamera)
      .Handler("Level1StartCamera", &CameraTransformManager::Level1StartCamera);

  r.Register<GirlAnimationEventReciever>("GirlAnimationEventReciever")
      .Handler("HeartAlert", &GirlAnimationEventReciever::HeartAlert);
}

// BoyHangKiss is put together from its own fields plus three nested helpers, cone, meter and
// celebration, which all register on the one builder b.
void RegisterHangKissLevel(TypeRegistry& r) {
  auto b = r.Register<BoyHangKiss>("BoyHangKiss");
  b.Field("Boy", &BoyHangKiss::Boy)
      .Field("Girl", &BoyHangKiss::Girl)
      .Field("GirlAnim", &BoyHangKiss::GirlAnim)
      .Field("HeartParticles", &BoyHangKiss::HeartParticles)
      .Handler("OnTAP", &BoyHangKiss::OnTAP)
      .Handler("UnTap", &BoyHangKiss::UnTap)
      .Handler("Victory", &BoyHangKiss::Victory)
      .Handler("HideHeart", &BoyHangKiss::HideHeart)
      .HandlerFn("StartHeartBeatAnimation", [](BoyHangKiss& c) { c.meter.StartHeartBeatAnimation(); });
  AddVisionConeMembers(b, [](BoyHangKiss& c) -> VisionCone& { return c.cone; });
  // The same helper serves KissController with its default key names. Here the hold flag and the
  // filler are keyed "Ispressed" and "HeartFiller" instead.
  AddKissMeterMembers(b, [](BoyHangKiss& c) -> KissMeter& { return c.meter; },
                      KissMeterNames{.holdFlag = "Ispressed", .filler = "HeartFiller"});
  // The panel is the watcher's levelCompleteUI, registered above.
  AddCelebrationMembers(b, [](BoyHangKiss& c) -> CelebrationSequence& { return c.celebration; }, nullptr);
}

}  // namespace

// The registry is fetched once and passed to the two local functions. The family functions take no
// argument, so each has to find the registry by itself.
void RegisterLevelTypes() {
  auto& r = TypeRegistry::Get();
  RegisterFirstKissLevel(r);
  RegisterHangKissLevel(r);
  RegisterKissFamilyTypes();
  RegisterWatcherFamilyTypes();
  RegisterStoryFamilyTypes();
  RegisterMotionFamilyTypes();
}

}  // namespace vh
