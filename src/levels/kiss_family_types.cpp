/*
 * Publishes this family of components to the type registry, where their fields and handlers are
 * keyed by string name. For a level, the builder returned by Register first takes the class's own
 * members and is then passed to shared helpers that add the celebration members and, where the
 * level has one, the meter members. The helpers reach the toolkit object inside a component
 * through small accessor lambdas, so one helper serves several classes. RegisterKissFamilyTypes is
 * the single entry point; the rest stays in the anonymous namespace. The quoted strings are the
 * keys, so changing one breaks whatever refers to the old spelling.
 */
#include "levels/eifel_tower_kiss.h"
#include "levels/grab_hand_level.h"
#include "levels/hand_movement_test.h"
#include "levels/kiss_on_stairs.h"
#include "levels/level09_manager.h"
#include "levels/level13_manager.h"
#include "levels/level_suggar_daddy.h"
#include "levels/level_types.h"
#include "levels/scene_utilities.h"
#include "platform/core/reflection.h"

namespace vh {

namespace {

// Builds an accessor that returns the component's embedded meter by reference. The explicit
// KissMeter& return type matters: without it the lambda would deduce a plain value and hand out a
// copy, so writes would miss the live component. T must have a member called meter.
template <class T>
auto MeterOf() {
  return [](T& c) -> KissMeter& { return c.meter; };
}
// The same pattern for the celebration: T must hold a CelebrationSequence called celebration, and
// the reference return type again keeps callers on the live object.
template <class T>
auto CelebrationOf() {
  return [](T& c) -> CelebrationSequence& { return c.celebration; };
}

// Registers one class in two layers: its own members by member pointer, then those it holds inside
// its meter and celebration. C++ cannot form a pointer to a member of a nested object, so the
// second layer needs accessors.
void RegisterRigPosedKiss(TypeRegistry& r) {
  auto b = r.Register<Level13Manager>("Level13Manager");
  // kissButton and KissButton are two different fields whose keys differ only in the case of the
  // first letter, so the spelling must be kept exactly.
  b.Field("boy_anim", &Level13Manager::boy_anim)
      .Field("girl_anim", &Level13Manager::girl_anim)
      .Field("boy", &Level13Manager::boy)
      .Field("girl", &Level13Manager::girl)
      .Field("changerigweight", &Level13Manager::changerigweight)
      .Field("taptostart", &Level13Manager::taptostart)
      .Field("dialogue", &Level13Manager::dialogue)
      .Field("kissButton", &Level13Manager::kissButton)
      .Field("KissButton", &Level13Manager::KissButton)
      .Field("HeartParticles", &Level13Manager::HeartParticles)
      .Field("CloseUpCamera", &Level13Manager::CloseUpCamera)
      .Field("UiClickSound", &Level13Manager::UiClickSound)
      .Handler("TapToStartKiss", &Level13Manager::TapToStartKiss)
      .Handler("OnKissTap", &Level13Manager::OnKissTap)
      .Handler("UnTapKiss", &Level13Manager::UnTapKiss)
      .Handler("HeartAlert", &Level13Manager::HeartAlert)
      .Handler("Feelings", &Level13Manager::Feelings)
      .Handler("CloudParticle", &Level13Manager::CloudParticle)
      .Handler("HeartSizeOnComplete", &Level13Manager::HeartSizeOnComplete)
      .Handler("UiClick", &Level13Manager::UiClick)
      .Handler("Success_Sfx", &Level13Manager::Success_Sfx)
      .Handler("Victory", &Level13Manager::Victory)
      .Handler("HideHeart", &Level13Manager::HideHeart);
  // The class's own name table goes along because levels spell the same meter field differently:
  // the hold flag is "IsTouch" in GrabHandLevel and "Ispressed" in KissOnStairs.
  AddKissMeterMembers(b, MeterOf<Level13Manager>(), Level13Manager::kMeterNames);
  AddCelebrationMembers(b, CelebrationOf<Level13Manager>());
}

// Registers the two levels that take the R2 celebration members on top of the common celebration
// set.
void RegisterStairsAndTower(TypeRegistry& r) {
  auto s = r.Register<KissOnStairs>("KissOnStairs");
  // changeratedown is the level's own second drain rate. The meter keeps a separate
  // changeRateDown, which differs only in case, so mixing them up changes the wrong rate.
  s.Field("kissStartButton", &KissOnStairs::kissStartButton)
      .Field("stageText", &KissOnStairs::stageText)
      .Field("dialogue", &KissOnStairs::dialogue)
      .Field("tapkiss", &KissOnStairs::tapkiss)
      .Field("boyAudience", &KissOnStairs::boyAudience)
      .Field("girlAudience", &KissOnStairs::girlAudience)
      .Field("boyrig", &KissOnStairs::boyrig)
      .Field("girlrig", &KissOnStairs::girlrig)
      .Field("changeratedown", &KissOnStairs::changeratedown)
      .Field("changerigweight", &KissOnStairs::changerigweight)
      .Field("KissButton", &KissOnStairs::KissButton)
      .Field("finalCamera", &KissOnStairs::finalCamera)
      .Field("Heartparticles", &KissOnStairs::Heartparticles)
      .Field("_uiClick", &KissOnStairs::_uiClick)
      .Handler("TapToStartKiss", &KissOnStairs::TapToStartKiss)
      .Handler("AfterDialogue", &KissOnStairs::AfterDialogue)
      .Handler("OnTapKiss", &KissOnStairs::OnTapKiss)
      .Handler("OnUnTapKiss", &KissOnStairs::OnUnTapKiss)
      .Handler("Victory", &KissOnStairs::Victory)
      .Handler("CompleteSoundPlay", &KissOnStairs::CompleteSoundPlay)
      .Handler("ButtonClick", &KissOnStairs::ButtonClick);
  AddKissMeterMembers(s, MeterOf<KissOnStairs>(), KissOnStairs::kMeterNames);
  // Passes the spelling "LevelCompleteUI" for this level; the calls with two arguments rely on the
  // helper's default instead.
  AddCelebrationMembers(s, CelebrationOf<KissOnStairs>(), "LevelCompleteUI");
  // Uses the same builder as the calls above, so these members join the KissOnStairs registration
  // and do not start a new one.
  AddCelebrationR2Members(s, CelebrationOf<KissOnStairs>());

  auto t = r.Register<EifelTowerKiss>("EifelTowerKiss");
  // changeRateUp is a field of the level class itself here, unlike in GrabHandLevel, where the
  // rise rate lives in the meter.
  t.Field("taptostart", &EifelTowerKiss::taptostart)
      .Field("kissbutton", &EifelTowerKiss::kissbutton)
      .Field("KissButton", &EifelTowerKiss::KissButton)
      .Field("holdtokisstext", &EifelTowerKiss::holdtokisstext)
      .Field("boy_anim", &EifelTowerKiss::boy_anim)
      .Field("girl_anim", &EifelTowerKiss::girl_anim)
      .Field("boy", &EifelTowerKiss::boy)
      .Field("girl", &EifelTowerKiss::girl)
      .Field("dollyCart", &EifelTowerKiss::dollyCart)
      .Field("changeRateUp", &EifelTowerKiss::changeRateUp)
      .Field("Heartparticles", &EifelTowerKiss::Heartparticles)
      .Field("_uiClick", &EifelTowerKiss::_uiClick)
      .Handler("TaptostartKiss", &EifelTowerKiss::TaptostartKiss)
      .Handler("DialogueEnding", &EifelTowerKiss::DialogueEnding)
      .Handler("OnTapKiss", &EifelTowerKiss::OnTapKiss)
      .Handler("OnUnTapKiss", &EifelTowerKiss::OnUnTapKiss)
      .Handler("Victory", &EifelTowerKiss::Victory)
      .Handler("CompleteSoundPlay", &EifelTowerKiss::CompleteSoundPlay)
      .Handler("ButtonClick", &EifelTowerKiss::ButtonClick);
  AddKissMeterMembers(t, MeterOf<EifelTowerKiss>(), EifelTowerKiss::kMeterNames);
  AddCelebrationMembers(t, CelebrationOf<EifelTowerKiss>(), "LevelCompleteUI");
  AddCelebrationR2Members(t, CelebrationOf<EifelTowerKiss>());
}

// Registers the level together with the pointer follower it steers: SpotActive and Victory set the
// follower's speed through HandMovementTest::instance.
void RegisterGrabHand(TypeRegistry& r) {
  auto g = r.Register<GrabHandLevel>("GrabHandLevel");
  // StartHeartBeatAnimation is a method of the embedded meter, not of the level, so it is bound
  // with HandlerFn and a forwarding lambda instead of a member pointer.
  g.Field("HeartParticles", &GrabHandLevel::HeartParticles)
      .Field("GrabSpot", &GrabHandLevel::GrabSpot)
      .Field("MoveBodyText", &GrabHandLevel::MoveBodyText)
      .Field("Camera", &GrabHandLevel::Camera)
      .Handler("SpotActive", &GrabHandLevel::SpotActive)
      .Handler("Victory", &GrabHandLevel::Victory)
      .Handler("HideHeart", &GrabHandLevel::HideHeart)
      .HandlerFn("StartHeartBeatAnimation", [](GrabHandLevel& c) { c.meter.StartHeartBeatAnimation(); });
  AddKissMeterMembers(g, MeterOf<GrabHandLevel>(), GrabHandLevel::kMeterNames);
  AddCelebrationMembers(g, CelebrationOf<GrabHandLevel>());

  // instance is static, so no member pointer can name it. The lambda ignores its argument and
  // returns a copy of the class-wide Ref, which is the same whichever follower is asked.
  r.Register<HandMovementTest>("HandMovementTest")
      .Property("instance", [](HandMovementTest&) { return HandMovementTest::instance; })
      .Field("speed", &HandMovementTest::speed)
      .Field("zOffset", &HandMovementTest::zOffset)
      .Field("yOffset", &HandMovementTest::yOffset);
}

void RegisterHeartDrop(TypeRegistry& r) {
  auto h = r.Register<LevelSuggarDaddy>("LevelSuggarDaddy");
  // HeartAnimationImage sits inside the level's heart member, so a lambda reaches it. Its
  // Ref<Image>& return type is needed: by value, an assignment through the key would change a
  // copy.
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
  // Only the celebration helper runs for this level; its heart icon is already covered by the
  // lambda field above.
  AddCelebrationMembers(h, CelebrationOf<LevelSuggarDaddy>());
}

// Registers the gift-choice manager and Level09GiftChecking. The manager takes no meter members,
// and its HeartAnimationImage comes out of the heart member by reference, as in RegisterHeartDrop.
void RegisterGiftChoice(TypeRegistry& r) {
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
  AddCelebrationMembers(m, CelebrationOf<Level09Manager>());

  // Offers the same three keys as HandMovementTest, but backed by this class's own fields, so
  // tuning one type leaves the other unchanged.
  r.Register<Level09GiftChecking>("Level09GiftChecking")
      .Field("speed", &Level09GiftChecking::speed)
      .Field("zOffset", &Level09GiftChecking::zOffset)
      .Field("yOffset", &Level09GiftChecking::yOffset);
}

// No meter or celebration helper runs here: each class is described by its own members alone, so
// each builder is used in a single chain and needs no name.
void RegisterSceneUtilities(TypeRegistry& r) {
  r.Register<TweenAnimation>("TweenAnimation")
      .Field("endValue", &TweenAnimation::endValue)
      .Field("duration", &TweenAnimation::duration)
      .Field("delay", &TweenAnimation::delay)
      .Field("ease", &TweenAnimation::ease)
      .Handler("DOPlay", &TweenAnimation::DOPlay);
  r.Register<ChangeFocus>("ChangeFocus")
      .Field("focusPointDoAnim", &ChangeFocus::focusPointDoAnim)
      .Field("followPointDoAnim", &ChangeFocus::followPointDoAnim)
      .Handler("DoFocus", &ChangeFocus::DoFocus)
      .Handler("ResetDollyPosition", &ChangeFocus::ResetDollyPosition)
      .Handler("CallShowSuccessHeartMethod", &ChangeFocus::CallShowSuccessHeartMethod);
  r.Register<ChangeFocusOnKiss>("ChangeFocusOnKiss").Handler("ResetDollyPosition", &ChangeFocusOnKiss::ResetDollyPosition);
  r.Register<CharacterActive>("CharacterActive").Field("Player", &CharacterActive::Player);
  r.Register<CharacterAnimator>("CharacterAnimator").Field("animator", &CharacterAnimator::animator);
  r.Register<KissSoundManager>("KissSoundManager")
      .Field("Kiss", &KissSoundManager::Kiss)
      .Handler("KissSoundOn", &KissSoundManager::KissSoundOn);
  r.Register<HertTrigger>("HertTrigger").Field("brokenheart", &HertTrigger::brokenheart);
  r.Register<Rotate>("Rotate").Field("angle", &Rotate::angle);
  // These four names read like callbacks but are data members, so they go in with Field and not
  // Handler.
  r.Register<EventManagement>("EventManagement")
      .Field("TriggerEnter", &EventManagement::TriggerEnter)
      .Field("TriggerExit", &EventManagement::TriggerExit)
      .Field("Enable", &EventManagement::Enable)
      .Field("Disable", &EventManagement::Disable);
  // Records the type name with no fields or handlers; EmptyClass below is treated the same way.
  r.Register<ClimbLevelManager>("ClimbLevelManager");
  r.Register<EmptyClass>("EmptyClass");
  r.Register<ActiveSwitch>("ActiveSwitch")
      .Field("target", &ActiveSwitch::target)
      .Handler("SwitchOff", &ActiveSwitch::SwitchOff)
      .Handler("SwitchOn", &ActiveSwitch::SwitchOn);
}

}  // namespace

// Registers the rig-posed, stairs, tower, grab-hand, heart-drop and gift-choice levels and the scene utilities.
void RegisterKissFamilyTypes() {
  // Bound by reference and passed down, so each helper adds to the one shared registry; plain auto
  // would ask for a copy.
  auto& r = TypeRegistry::Get();
  RegisterRigPosedKiss(r);
  RegisterStairsAndTower(r);
  RegisterGrabHand(r);
  RegisterHeartDrop(r);
  RegisterGiftChoice(r);
  RegisterSceneUtilities(r);
}

}  // namespace vh
