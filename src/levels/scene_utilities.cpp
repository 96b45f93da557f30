/*
 * Gives scene objects small reactions to buttons, animation events, triggers and being switched on
 * or off. The components work on their own, except that ChangeFocus plays two TweenAnimations, and
 * that ChangeFocus and KissSoundManager reach the first kiss level through
 * KissController::instance, which may be null. Carts and animators are looked up in Start or
 * OnEnable, so the methods using them depend on that having run.
 */
#include "levels/scene_utilities.h"

#include "levels/kiss_controller.h"
#include "platform/core/clock.h"
#include "platform/core/reflection.h"
#include "platform/physics/collider.h"
#include "plugin/ads/in_game_ads.h"
#include "toolkit/kiss_meter.h"

namespace vh {

void TweenAnimation::DOPlay() {
  // Linear is set beforehand as the fallback, which relies on ParseEase leaving e alone when it
  // does not know the name.
  Ease e = Ease::Linear;
  if (!ParseEase(ease, e)) Debug::LogWarning("TweenAnimation: unknown ease \"" + ease + "\"; playing linear");
  // The target is a position in the parent's space, not an offset; with a delay of 1 and a
  // duration of 2 the object arrives 3 s after the call.
  Tweens::LocalMove(transform(), endValue, duration).SetEase(e).SetDelay(delay);
}

void ChangeFocus::Start() { dolly_ = GetComponent<DollyCart>(); }

// Both tweens start in the same call and overlap according to their own delays; a missing one does
// not hold back the other. The celebration is left to CallShowSuccessHeartMethod.
void ChangeFocus::DoFocus() {
  if (auto* ref = Need(focusPointDoAnim, *this, "focusPointDoAnim")) ref->DOPlay();
  if (auto* ref = Need(followPointDoAnim, *this, "followPointDoAnim")) ref->DOPlay();
  Debug::Log("ShowSuccessHeart----");
}

void ChangeFocus::ResetDollyPosition() {
  // Position 0 is the start of the cart's path.
  if (DollyCart* dolly = Need(dolly_, *this, "DollyCart (on its own object)")) dolly->position = 0.0f;
}

void ChangeFocus::CallShowSuccessHeartMethod() {
  if (KissController* level = KissController::instance.get()) level->celebration.ShowSuccessHeart();
}

void ChangeFocusOnKiss::Start() { dolly_ = GetComponent<DollyCart>(); }
void ChangeFocusOnKiss::ResetDollyPosition() {
  if (DollyCart* dolly = Need(dolly_, *this, "DollyCart (on its own object)")) dolly->position = 0.0f;
}

// Player must not be this object or a parent of it, since hiding it would then disable this
// component as well.
void CharacterActive::OnEnable() {
  if (auto* ref = Need(Player, *this, "Player")) ref->SetActive(false);
  InGameAds::Instance().ShowMrecBanners();
}

void CharacterActive::OnDisable() {
  // During scene teardown the character may already be gone, so a null is simply passed over here.
  if (GameObject* player = Player.get()) player->SetActive(true);
  InGameAds::Instance().HideMrecBanners();
}

void CharacterAnimator::OnEnable() {
  // An assigned animator wins over one on this object. The choice is kept so that OnAnimatorMove
  // reads the same animator it is connected to.
  listening_ = animator ? animator : Ref<Animator>(GetComponent<Animator>());
  if (Animator* a = listening_.get()) moved_ = a->onAnimatorMove.Connect(this, &CharacterAnimator::OnAnimatorMove);
}

void CharacterAnimator::OnDisable() {
  moved_.Disconnect();
  listening_ = Ref<Animator>();
}

void CharacterAnimator::OnAnimatorMove() {
  Animator* a = listening_.get();
  if (!a) return;
  Transform& t = transform();
  // The root values are absolute poses rather than per-frame steps, so they are assigned, not
  // added.
  t.SetRotation(a->rootRotation());
  t.SetPosition(a->rootPosition());
}

void KissSoundManager::KissSoundOn() {
  KissController* level = KissController::instance.get();
  // Without a first kiss level this counts as not won, and the sound plays.
  if (level && level->meter.VictoryBool) {
    if (auto* ref = Need(Kiss, *this, "Kiss")) ref->Stop();
    Debug::Log("Kiss Stop");
  } else {
    if (auto* ref = Need(Kiss, *this, "Kiss")) ref->Play();
    Debug::Log("Kiss On");
  }
}

void HertTrigger::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("Player")) return;
  // This takes the object's children down with it, so brokenheart has to sit outside it to be
  // seen.
  other.gameObject().SetActive(false);
  if (auto* ref = Need(brokenheart, *this, "brokenheart")) ref->Play();
}

// The scene's rotation replaces whatever angle held before Start.
void Rotate::Start() { angle = transform().eulerAngles(); }

void Rotate::Update() {
  // A frame of 0.02 s adds 2 degrees, a full turn takes 3.6 s. The sum is kept in angle because
  // Euler values read back from a rotation can return in another equivalent form and disturb x and
  // z.
  angle.y += kDegreesPerSecond * Time::deltaTime();
  transform().SetEulerAngles(angle);
}

// There is no tag check, unlike in HertTrigger: whatever collider enters runs the list.
void EventManagement::OnTriggerEnter(Collider& /*other*/) { TriggerEnter.Invoke(); }
void EventManagement::OnTriggerExit(Collider& /*other*/) { TriggerExit.Invoke(); }
void EventManagement::OnEnable() { Enable.Invoke(); }
void EventManagement::OnDisable() { Disable.Invoke(); }

void ActiveSwitch::SwitchOff() { Target().SetActive(false); }
void ActiveSwitch::SwitchOn() { Target().SetActive(true); }

void RegisterSceneUtilities() {
  auto& r = TypeRegistry::Get();
  r.Register<TweenAnimation>("TweenAnimation")
      .Field("endValue", &TweenAnimation::endValue)
      .Field("duration", &TweenAnimation::duration)
      .Field("delay", &TweenAnimation::delay)
      .Field("ease", &TweenAnimation::ease)
      .Handler("DOPlay", &TweenAnimation::DOPlay);

  // Follows TweenAnimation because its two Ref fields point at that type.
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

  r.Register<EventManagement>("EventManagement")
      .Field("TriggerEnter", &EventManagement::TriggerEnter)
      .Field("TriggerExit", &EventManagement::TriggerExit)
      .Field("Enable", &EventManagement::Enable)
      .Field("Disable", &EventManagement::Disable);

  r.Register<ClimbLevelManager>("ClimbLevelManager");

  r.Register<EmptyClass>("EmptyClass");

  r.Register<ActiveSwitch>("ActiveSwitch")
      .Field("target", &ActiveSwitch::target)
      .Handler("SwitchOff", &ActiveSwitch::SwitchOff)
      .Handler("SwitchOn", &ActiveSwitch::SwitchOn);
}

}  // namespace vh
