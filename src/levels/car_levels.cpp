/*
 * Runs two car kiss levels on one shared base, which holds the car purchase, the kiss button, the
 * aim rigs and the HUD clean-up. CarShaker moves itself along waypoints in Update, while KissInCar
 * starts a path follower and leaves crash detection to CarBehaviour. OnTap and UnTap flip
 * meter.held, and the per-frame updates turn that into meter progress. Crashes and timeouts first
 * have to win LevelResult::ClaimFail before they show anything. Wins and timeouts also set
 * meter.VictoryBool, which here means that the level is decided and silences the countdown.
 */
#include "levels/car_levels.h"

#include "levels/car_purchase.h"
#include "levels/pose_readouts.h"
#include "platform/animation/multi_aim_constraint.h"
#include "platform/core/math.h"
#include "platform/core/missing_reference.h"
#include "platform/core/reflection.h"
#include "platform/store/player_prefs.h"
#include "shell/store_keys.h"
#include "toolkit/level_result.h"
#include "toolkit/rewarded_gate.h"

namespace vh {

// ---- CarLevel ---------------------------------------------------------------------------------------

CarLevel::CarLevel() {
  // Both controllers get these bindings from the base, whose constructor runs first; their own
  // constructors then add only the reward style and, for KissInCar, the time limit.
  meter.Bind(*this, *this);
  meter.style.effectImages = false;  // text, fill, then the heart hide once
  celebration.Bind(*this, this);
}

void CarLevel::Start() {
  // Exactly 1 counts as owned, the value BuyCar stores; any other number shows the car for sale.
  ShowCarOwnership(PlayerPrefs::Get(keys::Car) == 1);
  GameplaySound->Play();
}

void CarLevel::ShowCarOwnership(bool owned) {
  // The braces fill the view by position, so these six fields must keep their order, here and in
  // BuyCar.
  CarPurchaseView view{Canvas, CarUI, CmaeraCarPurchase, carpurchase, stage3, _tapTostartKiss};
  if (owned) view.ShowOwned();
  else view.ShowForSale();
}

void CarLevel::GetCar() { OfferRewardedGate(*this, &CarLevel::BuyCar, "BuyCar"); }

// The purchase is stored before the view unlocks, so the next Start reads 1 and takes the owned
// branch.
void CarLevel::BuyCar() {
  PlayerPrefs::Set(keys::Car, 1);
  CarPurchaseView{Canvas, CarUI, CmaeraCarPurchase, carpurchase, stage3, _tapTostartKiss}.Unlock();
}

void CarLevel::OnEndObjective() {
  _holdToKissButton->gameObject().SetActive(true);
  meter.HeartAnimationImage->gameObject().SetActive(true);
  _holdToKissButtonTransform->gameObject().SetActive(true);
  // Scale goes to zero before the tween is made; an object already at 1 would otherwise tween from
  // 1 to 1 and show no pop.
  _heartimagefiller->SetLocalScale(glm::vec3(0.0f));
  Tweens::Scale(*_heartimagefiller, 1.0f, kPopInTime).SetEase(Ease::OutBounce);
  _holdToKissButtonTransform->SetLocalScale(glm::vec3(0.0f));
  Tweens::Scale(*_holdToKissButtonTransform, 1.0f, kPopInTime).SetEase(Ease::OutBounce);
}

// Sets the boy's rig first, then the girl's. A rig without the constraint throws, so if only the
// girl's is missing, the boy's weight has already changed.
void CarLevel::SetRigWeights(float w) {
  for (const Ref<GameObject>& rig : {BoyRig, GirlRig}) {
    auto* aim = rig->GetComponent<MultiAimConstraint>();
    if (!aim) throw MissingReference("the rig '" + rig->name + "' has no MultiAimConstraint");
    aim->weight = w;
  }
}

void CarLevel::OnTap() {
  _boy->SetTrigger("Kiss");
  _girl->SetTrigger("Kiss");
  SetRigWeights(1.0f);
  // Set after the rig weights, so a missing constraint throws before the meter can start to rise.
  meter.held = true;
  _heartparticles->Play();
}

// Also called by both Victory methods and by CarShaker's crash, so it can run with no kiss going
// on; the "UnKiss" triggers are set then too.
void CarLevel::UnTap() {
  _boy->SetTrigger("UnKiss");
  _girl->SetTrigger("UnKiss");
  SetRigWeights(0.0f);
  _heartparticles->Stop();
  meter.held = false;
}

void CarLevel::PlayVictoryAnimation() {
  _girl->Play("Victory");
  _boy->Play("Victory");
}

// Advances the timer as well as testing it, so call it once per frame. With targetTime 10, a timer
// at 9.9 and a dt of 0.2 gives 10.1 and true. It stays true on later frames until the caller
// clears timerRunning or sets VictoryBool.
bool CarLevel::CountdownExpired(float dt) {
  if (!timerRunning) return false;
  timer += dt;
  return timer >= targetTime && !meter.VictoryBool;
}

void CarLevel::HideControls() {
  meter.HeartAnimationImage->gameObject().SetActive(false);
  _holdToKissButton->gameObject().SetActive(false);
}

// Handles the steps both levels share; the derived overrides do their own part first and then call
// this one. Clearing the hold flag at clean-up ends a kiss still held at that moment.
void CarLevel::OnCelebrationStep(CelebrationHook hook) {
  switch (hook) {
    case CelebrationHook::ShowingSuccessHeart: GameplaySound->Pause(); break;
    case CelebrationHook::HudCleanUp:
      meter.held = false;
      stagetext->SetActive(false);
      holdtext->SetActive(false);
      cash->SetActive(false);
      home->SetActive(false);
      break;
    default: break;
  }
}

// ---- CarShaker --------------------------------------------------------------------------------------

CarShaker::CarShaker() { celebration.style = CelebrationStyle{RewardVariant::R3, CashRule::Add100}; }

void CarShaker::Start() {
  CarLevel::Start();
  // The speed is also a registered field; zeroing it here keeps the car standing until
  // EngineStart, whatever was set before.
  speed = 0.0f;
}

void CarShaker::Update() {
  // Without waypoints the whole frame is skipped: the meter and the countdown stand still too, not
  // just the car.
  if (waypoints.empty()) {
    Debug::LogWarning("No waypoints assigned to the car!");
    return;
  }
  const float dt = Time::deltaTime();
  Transform& car = transform();
  const glm::vec3 target =
      RefAt(waypoints, static_cast<std::size_t>(currentWaypointIndex), "CarShaker", "waypoints").position();
  // The step is capped at speed * dt: at the drive speed of 10 and a dt of 0.02 the car moves at
  // most 0.2 units, and it does not overshoot the waypoint.
  car.SetPosition(math::MoveTowards(car.position(), target, speed * dt));
  if (glm::distance(car.position(), target) < kArrivalDistance) {
    // The route is a loop: with 3 waypoints, index 2 becomes (2 + 1) % 3 = 0. The new target is
    // used from the next frame on.
    currentWaypointIndex = (currentWaypointIndex + 1) % static_cast<int>(waypoints.size());
  }

  if (meter.held) {
    meter.Rise(dt);
  } else {
    // While released, the car turns back towards CarRotation, which undoes the swerve. Every
    // ending sets rotationSpeed to 0, so the heading then stays as it is.
    meter.Fall(dt);
    CarSkid->Stop();
    car.SetRotation(math::RotateTowards(car.rotation(), CarRotation->rotation(), rotationSpeed * dt));
  }
  // The swerve: about the car's own up axis while kissing next to another vehicle.
  if (meter.held && IsDanger) car.Rotate(glm::vec3(0.0f, kSwerveRate * dt, 0.0f));

  // Written after Rise or Fall, so the display shows this frame's value.
  meter.WriteDisplay();
  meter.MaybeHideHeart();

  // Checked last, so a win that sets VictoryBool earlier in the same frame beats the timeout.
  if (CountdownExpired(dt)) OnFail();
}

void CarShaker::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag("Obstacles")) {
    // A won car that rolls into the road works in the frame it stops has not crashed.
    if (!LevelResult::ClaimFail(*this)) return;
    // Needed besides LevelFailEffect, which clears the hold flag but neither sets the "UnKiss"
    // triggers nor takes the aim weights back to 0.
    UnTap();
    CarCollision->Play();
    speed = 0.0f;
    LevelFailEffect();
  } else if (other.gameObject().CompareTag("Vehicle")) {
    // Being near a vehicle does not fail the level; it only arms the swerve in Update, which also
    // needs a held kiss. The skid plays only if the kiss is already held on entry.
    IsDanger = true;
    Carpassby->Play();
    Debug::Log("Obstacle");
    if (meter.held) CarSkid->Play();
  }
}

void CarShaker::OnTriggerExit(Collider&) {
  IsDanger = false;
  AlertSound->Pause();
  Debug::Log("Trigger Free");
}

void CarShaker::TapToStartKiss() {
  _stageText->SetActive(false);
  _tapTostartKiss->gameObject().SetActive(false);
  CarEngineStart->Play();
  // EngineStart is reached by name and is registered under that same name in RegisterCarLevels.
  // Until the delay has passed the car has no crawl speed.
  Invoke("EngineStart", kEngineStartDelay);
  _uiclick->Play();
}

void CarShaker::EngineStart() {
  speed = kCrawlSpeed;
  CarAmbience->Play();
}

void CarShaker::StartTimer() {
  timerRunning = true;
  Debug::Log("Timer started!");
}

void CarShaker::OnTap() {
  CarLevel::OnTap();
  // It stays at 10 after the release: the car drives on at full speed from the first kiss.
  speed = kDriveSpeed;
}

// The crash ending. It makes no claim itself; OnTriggerEnter claims the fail before calling it.
void CarShaker::LevelFailEffect() {
  meter.held = false;
  speed = 0.0f;
  timerRunning = false;
  holdtext->SetActive(false);
  GameplaySound->Pause();
  _heartparticles->Stop();
  levelfailUI->Show();
  HideControls();
  DamageCar->Play();
  rotationSpeed = 0.0f;
  // Marks the level ended: no later timeout and no victory.
  meter.VictoryBool = true;
  // The ambience runs on under the fail panel and is stopped by the coroutine after its delay.
  StartCoroutine(StopAlertSound());
}

// The timeout ending. Unlike the crash ending it leaves GameplaySound alone and does not play
// DamageCar. Clearing timerRunning keeps Update from calling it again on each following frame.
void CarShaker::OnFail() {
  if (!LevelResult::ClaimFail(*this)) return;
  timerRunning = false;
  levelfailUI->Show();
  speed = 0.0f;
  _heartparticles->Stop();
  meter.held = false;
  HideControls();
  holdtext->SetActive(false);
  rotationSpeed = 0.0f;
  meter.VictoryBool = true;
  StartCoroutine(StopAlertSound());
}

Routine CarShaker::StopAlertSound() {
  co_await Wait(kAlertStopDelay);
  CarAmbience->Stop();
  AlertSound->Pause();
}

void CarShaker::Victory() {
  _heartparticles->Stop();
  // UnTap below makes Update take its released branch, which would turn the car; a rotation speed
  // of 0 holds it still.
  rotationSpeed = 0.0f;
  meter.VictoryBool = true;
  CarAmbience->Stop();
  _holdToKissButton->gameObject().SetActive(false);
  speed = 0.0f;
  UnTap();
  // The rest of the win runs in the celebration, which reports its steps back through
  // OnCelebrationStep.
  celebration.ScheduleSuccessHeart();
}

void CarShaker::OnCelebrationStep(CelebrationHook hook) {
  // OnTap raises the speed without asking whether the level is over, so the car is stopped once
  // more here.
  if (hook == CelebrationHook::HudCleanUp) speed = 0.0f;
  CarLevel::OnCelebrationStep(hook);
}

// ---- KissInCar --------------------------------------------------------------------------------------

KissInCar::KissInCar() {
  // Seconds. This is the constructor's default; targetTime is also a registered field.
  targetTime = 10.0f;
  celebration.style = CelebrationStyle{RewardVariant::R5, CashRule::Set100};
}

void KissInCar::Update() {
  const float dt = Time::deltaTime();
  meter.Update(dt);
  // The order matters: the claim is made only once the countdown has expired. Swapped, the first
  // frame would already claim the fail.
  if (CountdownExpired(dt) && LevelResult::ClaimFail(*this)) {
    timerRunning = false;
    levelfailUI->Show();
    _heartparticles->Stop();
    meter.held = false;
    HideControls();
    meter.VictoryBool = true;
    Debug::Log("2 minutes completed!");
  }
}

void KissInCar::TapToStartKiss() {
  _stageText->SetActive(false);
  _tapTostartKiss->gameObject().SetActive(false);
  _uiclick->Play();
}

void KissInCar::StartTimer() {
  timerRunning = true;
  // A repeated call must not start the follower again; it only sets timerRunning once more, and
  // the timer keeps its value.
  if (!Isrunning) {
    CarSpline->StartFollowing();
    Isrunning = true;
  }
  Debug::Log("Timer started!");
}

// Shows no fail panel: CarBehaviour, which claims the fail and calls this, brings the panel up
// after a delay.
void KissInCar::LevelFailEffect() {
  meter.held = false;
  holdtext->SetActive(false);
  GameplaySound->Pause();
  AIVehicleBehaviour();
  _heartparticles->Stop();
  HideControls();
}

void KissInCar::AIVehicleBehaviour() {
  for (const Ref<PathFollower>& v : AIVehicles) v->Pause();
}

// CarSpline is not paused here, so the car keeps following its path during the celebration.
void KissInCar::Victory() {
  _heartparticles->Stop();
  meter.VictoryBool = true;
  _holdToKissButton->gameObject().SetActive(false);
  UnTap();
  celebration.ScheduleSuccessHeart();
}

void KissInCar::OnCelebrationStep(CelebrationHook hook) {
  // On a win the other vehicles drive on until the panel is up; on a crash LevelFailEffect pauses
  // them at once.
  if (hook == CelebrationHook::PanelShown) AIVehicleBehaviour();
  CarLevel::OnCelebrationStep(hook);
}

// ---- CarBehaviour -----------------------------------------------------------------------------------

void CarBehaviour::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("Obstacles")) return;
  // The car drives on after the level is decided; a crash then must not fail a won level (or show
  // the fail panel a second time after the timeout).
  if (Kissincar->meter.VictoryBool || !LevelResult::ClaimFail(*Kissincar)) return;
  Kissincar->LevelFailEffect();
  StartCoroutine(LevelFailDialogue());
  damagecar->Play();
  Debug::Log("Level Fail");
}

Routine CarBehaviour::LevelFailDialogue() {
  co_await Wait(KissInCar::kFailPanelDelay);
  LevelFailUI->Show();
}

// ---- registration ----------------------------------------------------------------------------------

namespace {

// The members both car controllers share, under the controller's own class name.
template <class Host>
void AddCarLevelMembers(TypeBuilder<Host>& b) {
  // The strings are the names the members are registered under, so odd spellings must stay as they
  // are. OnTap is left out because CarShaker registers its own version and KissInCar the base one.
  b.Field("_boy", &CarLevel::_boy)
      .Field("_girl", &CarLevel::_girl)
      .Field("_stageText", &CarLevel::_stageText)
      .Field("_heartparticles", &CarLevel::_heartparticles)
      .Field("_tapTostartKiss", &CarLevel::_tapTostartKiss)
      .Field("_uiclick", &CarLevel::_uiclick)
      .Field("_holdToKissButton", &CarLevel::_holdToKissButton)
      .Field("_holdToKissButtonTransform", &CarLevel::_holdToKissButtonTransform)
      .Field("_heartimagefiller", &CarLevel::_heartimagefiller)
      .Field("levelfailUI", &CarLevel::levelfailUI)
      .Field("BoyRig", &CarLevel::BoyRig)
      .Field("GirlRig", &CarLevel::GirlRig)
      .Field("GameplaySound", &CarLevel::GameplaySound)
      .Field("timerRunning", &CarLevel::timerRunning)
      .Field("timer", &CarLevel::timer)
      .Field("targetTime", &CarLevel::targetTime)
      .Field("stagetext", &CarLevel::stagetext)
      .Field("holdtext", &CarLevel::holdtext)
      .Field("home", &CarLevel::home)
      .Field("cash", &CarLevel::cash)
      .Field("Canvas", &CarLevel::Canvas)
      .Field("CarUI", &CarLevel::CarUI)
      .Field("CmaeraCarPurchase", &CarLevel::CmaeraCarPurchase)
      .Field("carpurchase", &CarLevel::carpurchase)
      .Field("stage3", &CarLevel::stage3)
      .Handler("GetCar", &CarLevel::GetCar)
      .Handler("BuyCar", &CarLevel::BuyCar)
      .Handler("OnEndObjective", &CarLevel::OnEndObjective)
      .Handler("UnTap", &CarLevel::UnTap)
      .Handler("HideHeart", &CarLevel::HideHeart);
  auto meter = [](Host& h) -> KissMeter& { return h.meter; };
  // "_ispressed" and "ispressed" both lead to meter.held, so a write through either name is seen
  // by the other.
  AddKissMeterMembers(b, meter, KissMeterNames{.holdFlag = "_ispressed"});
  // The meter's table spells the hold flag without the underscore.
  b.FieldOf("ispressed", meter, &KissMeter::held);
  AddCelebrationMembers(b, [](Host& h) -> CelebrationSequence& { return h.celebration; });
}

}  // namespace

void RegisterCarLevels() {
  auto& r = TypeRegistry::Get();
  auto s = r.Register<CarShaker>("CarShaker");
  // The helper takes the builder by reference, so the fields and handlers chained below join the
  // same type.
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
      .Handler("OnTap", &CarLevel::OnTap)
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

}  // namespace vh
