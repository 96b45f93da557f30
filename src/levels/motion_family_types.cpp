#include "levels/car_levels.h"
#include "levels/gift_packing.h"
#include "levels/kiss_paper.h"
#include "levels/level_types.h"
#include "levels/player_walk_getting_flowers.h"
#include "levels/spring_back_cue.h"
#include "platform/core/reflection.h"

namespace vh {

namespace {

// Read-outs of a controller's own pose for the runner and the debug overlay: world position by
// axis and the heading (degrees about the vertical axis).
template <class T>
void AddPoseReadouts(TypeBuilder<T>& b, bool heading) {
  b.Property("x", [](T& c) { return c.transform().position().x; })
      .Property("y", [](T& c) { return c.transform().position().y; })
      .Property("z", [](T& c) { return c.transform().position().z; });
  if (heading) b.Property("yaw", [](T& c) { return c.transform().eulerAngles().y; });
}

void RegisterCarLevels(TypeRegistry& r) {
  auto s = r.Register<CarShaker>("CarShaker");
  AddCarLevelMembers(s);
  s.Field("waypoints", &CarShaker::waypoints)
      .Field("speed", &CarShaker::speed)
      .Field("currentWaypointIndex", &CarShaker::currentWaypointIndex)
      .Field("IsDanger", &CarShaker::IsDanger)
      .Field("rotationSpeed", &CarShaker::rotationSpeed)
      .Field("CarRotation", &CarShaker::CarRotation)
      .Field("AlertSound", &CarShaker::AlertSound)
      .Field("CarCollision", &CarShaker::CarCollision)
      .Field("CarEngineStart", &CarShaker::CarEngineStart)
      .Field("CarSkid", &CarShaker::CarSkid)
      .Field("Carpassby", &CarShaker::Carpassby)
      .Field("CarAmbience", &CarShaker::CarAmbience)
      .Field("DamageCar", &CarShaker::DamageCar)
      .Handler("TapToStartKiss", &CarShaker::TapToStartKiss)
      .Handler("EngineStart", &CarShaker::EngineStart)
      .Handler("StartTimer", &CarShaker::StartTimer)
      .Handler("OnTap", &CarShaker::OnTap)
      .Handler("SpeedZero", &CarShaker::SpeedZero)
      .Handler("LevelFailEffect", &CarShaker::LevelFailEffect)
      .Handler("OnFail", &CarShaker::OnFail)
      .Handler("Victory", &CarShaker::Victory);
  AddPoseReadouts(s, true);

  auto k = r.Register<KissInCar>("KissInCar");
  AddCarLevelMembers(k);
  k.Field("CarSpline", &KissInCar::CarSpline)
      .Field("Isrunning", &KissInCar::Isrunning)
      .Field("AIVehicles", &KissInCar::AIVehicles)
      .Handler("TapToStartKiss", &KissInCar::TapToStartKiss)
      .Handler("StartTimer", &KissInCar::StartTimer)
      .HandlerFn("OnTap", [](KissInCar& c) { c.OnTap(); })
      .Handler("LevelFailEffect", &KissInCar::LevelFailEffect)
      .Handler("AIVehicleBehaviour", &KissInCar::AIVehicleBehaviour)
      .Handler("Victory", &KissInCar::Victory);

  r.Register<CarBehaviour>("CarBehaviour")
      .Field("LevelFailUI", &CarBehaviour::LevelFailUI)
      .Field("Kissincar", &CarBehaviour::Kissincar)
      .Field("damagecar", &CarBehaviour::damagecar)
      .Property("z", [](CarBehaviour& c) { return c.transform().position().z; })
      .Property("x", [](CarBehaviour& c) { return c.transform().position().x; });
}

void RegisterPaperPlane(TypeRegistry& r) {
  auto p = r.Register<KissPaper>("KissPaper");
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
  AddCelebrationMembers(p, [](KissPaper& c) -> CelebrationSequence& { return c.celebration; });
}

void RegisterFlowerWalk(TypeRegistry& r) {
  auto w = r.Register<PlayerWalkGettingFlowers>("PlayerWalkGettingFlowers");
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

void RegisterGiftPacking(TypeRegistry& r) {
  auto l = r.Register<Level08LevelCompleteScenerio>("Level08LevelCompleteScenerio");
  l.Field("HeartAnimationImage", [](Level08LevelCompleteScenerio& c) -> Ref<Image>& { return c.heart.HeartAnimationImage; })
      .Field("heartfiller", &Level08LevelCompleteScenerio::heartfiller)
      .Field("percentageText", &Level08LevelCompleteScenerio::percentageText)
      .Field("HeartParticles", &Level08LevelCompleteScenerio::HeartParticles)
      .Field("MoveBodyText", &Level08LevelCompleteScenerio::MoveBodyText)
      .Field("Camerabox", &Level08LevelCompleteScenerio::Camerabox)
      .Field("Gifts", &Level08LevelCompleteScenerio::Gifts)
      .Field("GiftBox", &Level08LevelCompleteScenerio::GiftBox)
      .Field("IsPack", &Level08LevelCompleteScenerio::IsPack)
      .HandlerFn("GiftActive", [](Level08LevelCompleteScenerio& c) { c.GiftActive(); })
      .HandlerFn("GiftInActive", [](Level08LevelCompleteScenerio& c) { c.GiftInActive(); })
      .HandlerFn("Victory", [](Level08LevelCompleteScenerio& c) { c.Victory(); })
      .HandlerFn("HideHeart", [](Level08LevelCompleteScenerio& c) { c.HideHeart(); });
  AddCelebrationMembers(l, [](Level08LevelCompleteScenerio& c) -> CelebrationSequence& { return c.celebration; });

  r.Register<SpringBackCue>("SpringBackCue")
      .Field("items", &SpringBackCue::items)
      .Field("hint", &SpringBackCue::hint)
      .Field("sound", &SpringBackCue::sound)
      .Property("cues", [](SpringBackCue& c) { return c.cues(); });

  auto g = r.Register<GiftPackingLevel>("GiftPackingLevel");
  AddPoseReadouts(g, false);
  g      .Field("isPicked", &GiftPackingLevel::isPicked)
      .Field("offset", &GiftPackingLevel::offset)
      .Field("zCoord", &GiftPackingLevel::zCoord)
      .Field("originalPosition", &GiftPackingLevel::originalPosition)
      .Property("rb", [](GiftPackingLevel& c) { return c.rb != nullptr; })
      .Property("col", [](GiftPackingLevel& c) { return c.col != nullptr; })
      .Field("MarkerGreen", &GiftPackingLevel::MarkerGreen)
      .Field("MarkerAnimate", &GiftPackingLevel::MarkerAnimate)
      .Field("ChildMaterial", &GiftPackingLevel::ChildMaterial)
      .Property("hit", [](GiftPackingLevel& c) { return c.hit.point; });

  r.Register<GiftPickAndDrop>("GiftPickAndDrop")
      .Field("speed", &GiftPickAndDrop::speed)
      .Field("zOffset", &GiftPickAndDrop::zOffset)
      .Field("yOffset", &GiftPickAndDrop::yOffset)
      .Field("IsPicked", &GiftPickAndDrop::IsPicked)
      .Field("GreenMaterial", &GiftPickAndDrop::GreenMaterial)
      .Field("RedMaterial", &GiftPickAndDrop::RedMaterial)
      .Property("hit", [](GiftPickAndDrop& c) { return c.hit.point; });

  r.Register<ObjectDetection>("ObjectDetection");
}

}  // namespace

// Registers the car, paper plane, flower walk and gift packing levels.
void RegisterMotionFamilyTypes() {
  auto& r = TypeRegistry::Get();
  RegisterCarLevels(r);
  RegisterPaperPlane(r);
  RegisterFlowerWalk(r);
  RegisterGiftPacking(r);
}

}  // namespace vh
