#pragma once
// Animator: plays an AnimatorController on its object. A real state machine per layer (states with
// durations and loop flags, transitions on triggers, bools, floats and ints, optionally on exit time,
// cross-fades), play-by-name, a playback speed, layer weights, animation events that call a handler
// by name on the components of this object, and simple joint poses blended by fade and layer weight.
//
// When it runs: an animator advances in its own LateUpdate, by the frame time. That is after every
// Update, delayed call, routine and tween of the frame, so a trigger set in any of those is taken in
// the same frame, as in the engine, which evaluates animators between Update and LateUpdate. The
// runtime has no hook between those two passes; the cost is that a LateUpdate of a component created
// before the animator sees last frame's pose, which no game code depends on.
//
// Semantics worth knowing:
// - A trigger stays set until a transition that names it fires (that transition consumes it) or
//   ResetTrigger clears it. Setting it twice before that is the same as once.
// - Transitions are evaluated once a frame per layer after the states advanced: Any State transitions
//   first, then those of the current state (not while a cross-fade is running). At most one fires.
//   The destination starts at its offset and advances from the next frame.
// - Exit time: on a looping state with an exit time below 1 the transition may fire only in the frame
//   that crosses that point of some loop; otherwise from that point on.
// - An animation event at time t fires once each time the state's clock passes t: a frame advancing
//   the clock from a to b fires the events at a <= t < b, in time order, once per loop for a looping
//   state (several times if one frame spans several loops). Events fire while a state is the source or
//   the destination of a cross-fade; they do not fire on a layer above the base layer with weight 0,
//   nor while the clock stands (speed 0) or runs backwards. A handler that changes the layer's state
//   (Play, a transition, a disable) ends that layer's events for the frame.
// - Play(state) with no time keeps a state that is already playing; a normalized time of 0 restarts it.
// - Disabling the animator (or deactivating its object) resets state, parameters and layer weights to
//   the controller's defaults unless keepAnimatorStateOnDisable. Joints keep their last pose.
// - GetCurrentStateName/IsInState name the state the layer is in, which during a cross-fade is the
//   destination; IsInTransition tells a fade is running.
// - A joint any state of the controller animates belongs to the animator: its local pose is written
//   every evaluation, starting from the pose it had when first bound (its rest pose).
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/animator_controller.h"
#include "platform/core/events.h"
#include "platform/core/runtime.h"

namespace vh {

class Animator : public Component {
 public:
  // Play / CrossFade time argument meaning "keep the state's time if it is already the current one".
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  AnimatorControllerPtr controller;
  float speed = 1.0f;  // playback speed multiplier; 1 is normal, 0 freezes
  bool keepAnimatorStateOnDisable = false;
  bool applyRootMotion = false;
  // Raised after every evaluation. With a listener the animator leaves root motion to it (the listener
  // reads rootPosition/rootRotation); without one, applyRootMotion moves the object.
  Event<> onAnimatorMove;

  void SetController(AnimatorControllerPtr c) { controller = std::move(c); }
  [[nodiscard]] bool hasController() const { return controller != nullptr; }

  // ---- parameters (an unknown name logs one warning per animator and name) ------------------------
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  [[nodiscard]] bool GetTrigger(std::string_view name) const;  // set and not yet consumed
  void SetBool(std::string_view name, bool value);
  [[nodiscard]] bool GetBool(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  [[nodiscard]] float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  [[nodiscard]] int GetInteger(std::string_view name) const;
  [[nodiscard]] bool HasParameter(std::string_view name) const;

  // ---- states -------------------------------------------------------------------------------------
  // layer -1: the first layer that has the state. normalizedTime: 0 restarts, kKeepTime keeps a state
  // that is already current (and starts any other from 0).
  void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
  // Cross-fade over a duration given as a fraction of the current state's length (the engine's call).
  void CrossFade(std::string_view state, float normalizedDuration, int layer = -1, float normalizedTimeOffset = kKeepTime);
  // Cross-fade over a duration in seconds; the offset is seconds into the destination.
  void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1, float fixedTimeOffset = 0.0f);

  [[nodiscard]] int layerCount() const;
  [[nodiscard]] int GetLayerIndex(std::string_view layerName) const;
  void SetLayerWeight(int layer, float weight);  // clamped to 0..1; the base layer always counts as 1
  [[nodiscard]] float GetLayerWeight(int layer) const;

  [[nodiscard]] bool IsInState(std::string_view state, int layer = 0) const;
  [[nodiscard]] const std::string& GetCurrentStateName(int layer = 0) const;  // "" without a controller
  // Time in the current state over its duration; grows past 1 (one per loop, or past the end).
  [[nodiscard]] float GetNormalizedTime(int layer = 0) const;
  [[nodiscard]] bool IsInTransition(int layer = 0) const;
  [[nodiscard]] bool HasState(int layer, std::string_view state) const;

  // Root pose after this frame's root motion (world); equal to the object's pose without root motion.
  [[nodiscard]] glm::vec3 rootPosition() const;
  [[nodiscard]] glm::quat rootRotation() const;
  [[nodiscard]] glm::vec3 deltaPosition() const;

  // Advances by dt seconds of game time now (LateUpdate does this each frame).
  void Advance(float dt);
  // Back to the controller's defaults: default states at time 0, default parameters and weights.
  void Rebind();

  // For content bindings (event lists, the runner): the calls above with a text argument.
  void SetTriggerByName(const std::string& name) { SetTrigger(name); }
  void ResetTriggerByName(const std::string& name) { ResetTrigger(name); }
  void PlayByName(const std::string& state) { Play(state); }

  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Value {
    float f = 0.0f;
    int i = 0;
    bool b = false;  // bools and triggers
  };
  struct LayerState {
    int state = 0;
    double time = 0.0;  // s on the state's clock since it was entered (unwrapped)
    int fromState = -1; // the source of a running cross-fade, or -1
    double fromTime = 0.0;
    float fadeTime = 0.0f;      // s into the cross-fade
    float fadeDuration = 0.0f;  // s
    float weight = 1.0f;
  };

  bool EnsureBound() const;  // matches the runtime state to the controller; false without one
  void BindJoints();
  int Param(std::string_view name, AnimatorParameterType type) const;
  void Warn(std::string_view what, std::string_view name) const;
  int ResolveLayer(std::string_view state, int layer, int& stateIndex) const;
  void Begin(int layer, int to, float fadeSeconds, double startTime);
  void StepLayer(int layer, float dt);
  double AdvanceClock(const AnimatorStateDef& s, double& time, float dt) const;
  bool FireEvents(const AnimatorStateDef& s, double t0, double t1);
  void Send(const AnimationEventDef& e);
  bool EvaluateTransitions(int layer, double n0, double n1);
  [[nodiscard]] bool ConditionsHold(const AnimatorTransition& t) const;
  void ApplyPose();
  void RootMotion(float dt);

  // Mutable so that const queries can bind a controller set through the field on first use.
  mutable const AnimatorController* bound_ = nullptr;
  mutable std::vector<Value> values_;
  mutable std::vector<LayerState> layers_;
  mutable bool jointsBound_ = false;
  mutable std::vector<std::string> warned_;
  std::vector<Ref<Transform>> joints_;
  std::vector<glm::vec3> restPosition_;
  std::vector<glm::quat> restRotation_;
  // What the last pose was made of, and what it wrote: a pose from the same inputs onto joints that
  // still hold it would write the same values again, so it is skipped.
  struct PoseKey {
    int state;
    double time;  // s into the state as sampled; 0 for a state whose tracks hold still
    int fromState;
    double fromTime;
    float fade;    // 0..1
    float weight;  // 0..1
    bool operator==(const PoseKey&) const = default;
  };
  [[nodiscard]] bool PoseUnchanged();
  std::vector<PoseKey> poseKey_;        // per layer; empty: no pose written yet
  std::vector<glm::vec3> posePosition_;  // per joint, as written
  std::vector<glm::quat> poseRotation_;
  std::uint64_t generation_ = 0;  // bumped by every change of a layer's state, to stop stale event loops
  std::uint64_t rebinds_ = 0;     // bumped by every reset to the defaults
  // A frame without root motion and without a listener leaves the root where the object is: the
  // root getters then read the object's pose when asked instead of every frame.
  bool rootAtObject_ = false;
  float rootStep_ = 0.0f;  // dt * speed of that frame
  glm::vec3 rootPosition_{0.0f};
  glm::quat rootRotation_{1, 0, 0, 0};
  glm::vec3 deltaPosition_{0.0f};
};

// Registers Animator with the type registry.
void RegisterAnimator();

}  // namespace vh
