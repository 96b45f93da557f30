#pragma once
// Small components that level scenes attach to objects, cameras and trigger volumes, wired in the
// scene to buttons, animation events and triggers. None keeps state beyond its fields and none
// writes the progress store.
#include <string>

#include <glm/glm.hpp>

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/events.h"
#include "platform/core/tween.h"
#include "platform/path/dolly_cart.h"
#include "platform/render/particle_system.h"

namespace vh {

// A scene-authored tween of its own object's local position: DOPlay() moves it to `endValue` over
// `duration` with `ease` after `delay`. The camera focus animations are made of these.
class TweenAnimation : public Component {
 public:
  glm::vec3 endValue{0.0f};
  float duration = 1.0f;  // s
  float delay = 0.0f;     // s
  std::string ease = "OutQuad";  // an ease name; an unknown one plays linear and logs

  void DOPlay();
};

// The first kiss level's camera: two focus animations and the dolly cart on its own object.
class ChangeFocus : public Component {
 public:
  Ref<TweenAnimation> focusPointDoAnim;
  Ref<TweenAnimation> followPointDoAnim;

  void Start() override;
  void DoFocus();
  void ResetDollyPosition();
  // Starts the first kiss level's celebration directly (skipped without a first kiss level).
  void CallShowSuccessHeartMethod();

 private:
  Ref<DollyCart> dolly_;
};

class ChangeFocusOnKiss : public Component {
 public:
  void Start() override;
  void ResetDollyPosition();

 private:
  Ref<DollyCart> dolly_;
};

// While on, the character `Player` is hidden and the medium rectangle is up.
class CharacterActive : public Component {
 public:
  Ref<GameObject> Player;

  void OnEnable() override;
  void OnDisable() override;
};

// Takes over the animator's root motion and copies its root rotation, then position, onto this object.
class CharacterAnimator : public Component {
 public:
  Ref<Animator> animator;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnAnimatorMove();
  Ref<Animator> listening_;
  Connection moved_;  // the animator's root motion, while enabled
};

// The kiss sound, from an animation event: played while the first kiss level has not won yet,
// stopped once it has.
class KissSoundManager : public Component {
 public:
  Ref<AudioSource> Kiss;

  void KissSoundOn();
};

// A trigger volume that breaks the heart of what tagged "Player" enters it.
class HertTrigger : public Component {
 public:
  Ref<ParticleSystem> brokenheart;

  void OnTriggerEnter(Collider& other) override;
};

// Spins its object about the vertical axis at 100 degrees a second, keeping x and z.
class Rotate : public Component {
 public:
  static constexpr float kDegreesPerSecond = 100.0f;
  glm::vec3 angle{0.0f};  // Euler degrees

  void Start() override;
  void Update() override;
};

// Scene-configured event lists for trigger entry and exit and for enabling and disabling.
class EventManagement : public Component {
 public:
  EventList TriggerEnter;
  EventList TriggerExit;
  EventList Enable;
  EventList Disable;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnEnable() override;
  void OnDisable() override;
};

class ClimbLevelManager : public Component {};  // a marker on the climb level's root
class EmptyClass : public Component {};

// Scene wiring for one-shot prompts: switches `target` (its own object when empty) off or on, so a
// button can take its prompt away once it has been used.
class ActiveSwitch : public Component {
 public:
  Ref<GameObject> target;

  void SwitchOff();
  void SwitchOn();

 private:
  GameObject& Target() const { return target ? *target : gameObject(); }
};

// Registers the scene utilities above with the type registry, in the order they are declared.
void RegisterSceneUtilities();

}  // namespace vh
