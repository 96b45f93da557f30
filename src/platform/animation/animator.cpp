/*
 * Plays the layered state machines of an AnimatorController onto a hierarchy of joints. Parameter,
 * state and layer calls first go through EnsureBound, which rebuilds the runtime values when the
 * controller has changed. Once a frame, Advance moves the clocks of each layer, sends the events
 * they passed and looks for a transition, then writes the blended pose and works out root motion.
 * Event handlers may call back into the animator in the middle of this, so generation_ and
 * rebinds_ are compared afterwards to drop work on a state that is no longer current.
 */
#include "platform/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/guard.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"

namespace vh {
namespace {

// GetCurrentStateName returns a reference, so its fallback must outlive the call.
const std::string kNoState;
constexpr int kMaxLoopsPerFrame = 64;  // a huge frame on a short looping state fires at most this many passes

}  // namespace

// ---- binding ----------------------------------------------------------------------------------------

bool Animator::EnsureBound() const {
  // Binding is lazy: the controller is compared by address on each call, so assigning another one
  // takes effect at the next use. Two nulls also match, and give false.
  if (controller.get() == bound_) return bound_ != nullptr;
  bound_ = controller.get();
  // The joint paths belong to the old controller. They are looked up again in the next Advance,
  // not here.
  jointsBound_ = false;
  ++const_cast<Animator*>(this)->generation_;
  if (!bound_) {
    values_.clear();
    layers_.clear();
    return false;
  }
  // Const getters also end up here, so the cast lets a mere query do the binding.
  const_cast<Animator*>(this)->Rebind();
  return true;
}

// Puts parameters and layers back to the controller's defaults. Run again on the same controller,
// it keeps the joints and the rest pose captured when they were bound.
void Animator::Rebind() {
  const AnimatorController* c = controller.get();
  bound_ = c;
  ++generation_;
  // Counted apart from generation_, which also moves on each state change, so that Advance can
  // tell a full reset from a mere change of state.
  ++rebinds_;
  values_.clear();
  layers_.clear();
  if (!c) return;
  values_.resize(c->parameters.size());
  for (std::size_t i = 0; i < c->parameters.size(); ++i) {
    const AnimatorParameter& p = c->parameters[i];
    values_[i].f = p.defaultFloat;
    values_[i].i = p.defaultInt;
    values_[i].b = p.defaultBool;
  }
  layers_.resize(c->layers.size());
  for (std::size_t i = 0; i < c->layers.size(); ++i) {
    layers_[i].state = c->layers[i].defaultState;
    layers_[i].weight = c->layers[i].defaultWeight;
  }
}

// Looks up the joints and records their present local pose as the rest pose, which ApplyPose uses
// as the base below layer 0. An empty path means the animator's own object.
void Animator::BindJoints() {
  jointsBound_ = true;
  poseKey_.clear();  // new joints: the next pose is written in full
  joints_.clear();
  restPosition_.clear();
  restRotation_.clear();
  for (const std::string& path : bound_->joints) {
    Transform* t = path.empty() ? &transform() : transform().Find(path);
    if (!t) Debug::LogWarningf("Animator on '{}': no joint at '{}' (controller '{}')", gameObject().Path(), path, bound_->name);
    // A missing joint still gets an entry, because tracks and channels refer to joints by index.
    // ApplyPose skips the null ones.
    joints_.emplace_back(t);
    restPosition_.push_back(t ? t->localPosition() : glm::vec3(0.0f));
    restRotation_.push_back(t ? t->localRotation() : glm::quat(1, 0, 0, 0));
  }
}

// Logs each pair of message and name once per animator, so a wrong name used every frame does not
// flood the log.
void Animator::Warn(std::string_view what, std::string_view name) const {
  std::string key = std::string(what) + '\n' + std::string(name);
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  Debug::LogWarningf("Animator on '{}': {} '{}'", gameObject().Path(), what, name);
}

// Returns the index of the parameter, or -1 after a warning. Callers then ignore the write or
// return a zero or false value.
int Animator::Param(std::string_view name, AnimatorParameterType type) const {
  if (!EnsureBound()) {
    Warn("has no controller; ignored parameter", name);
    return -1;
  }
  int i = bound_->FindParameter(name);
  if (i < 0) {
    Warn("has no parameter", name);
    return -1;
  }
  AnimatorParameterType actual = bound_->parameters[i].type;
  // The engine lets the bool calls reach triggers and the float/int calls reach each other; so do we.
  bool flagWanted = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
  bool flagActual = actual == AnimatorParameterType::Bool || actual == AnimatorParameterType::Trigger;
  // SetBool on a Trigger parameter passes this test, while SetFloat on a Bool parameter is
  // refused.
  if (flagWanted != flagActual) {
    Warn("parameter has another type:", name);
    return -1;
  }
  return i;
}

// ---- parameters -------------------------------------------------------------------------------------

void Animator::SetTrigger(std::string_view name) {
  // The flag stays up across frames until a transition that tests it is taken, or until it is
  // reset.
  if (int i = Param(name, AnimatorParameterType::Trigger); i >= 0) values_[i].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = Param(name, AnimatorParameterType::Trigger); i >= 0) values_[i].b = false;
}
bool Animator::GetTrigger(std::string_view name) const {
  int i = Param(name, AnimatorParameterType::Trigger);
  return i >= 0 && values_[i].b;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (int i = Param(name, AnimatorParameterType::Bool); i >= 0) values_[i].b = value;
}
bool Animator::GetBool(std::string_view name) const {
  int i = Param(name, AnimatorParameterType::Bool);
  return i >= 0 && values_[i].b;
}
void Animator::SetFloat(std::string_view name, float value) {
  int i = Param(name, AnimatorParameterType::Float);
  if (i < 0) return;
  values_[i].f = value;
  // Both forms are kept in step, because Equals and NotEqual conditions read the integer even for
  // a Float parameter. The cast drops the fraction: 2.7 is stored as 2.
  values_[i].i = static_cast<int>(value);
}
float Animator::GetFloat(std::string_view name) const {
  int i = Param(name, AnimatorParameterType::Float);
  if (i < 0) return 0.0f;
  // The two defaults are stored separately and need not agree before the first write, so the
  // declared type decides which one is read.
  return bound_->parameters[i].type == AnimatorParameterType::Int ? static_cast<float>(values_[i].i) : values_[i].f;
}
void Animator::SetInteger(std::string_view name, int value) {
  int i = Param(name, AnimatorParameterType::Int);
  if (i < 0) return;
  values_[i].i = value;
  values_[i].f = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
  int i = Param(name, AnimatorParameterType::Int);
  if (i < 0) return 0;
  return bound_->parameters[i].type == AnimatorParameterType::Float ? static_cast<int>(values_[i].f) : values_[i].i;
}
bool Animator::HasParameter(std::string_view name) const { return EnsureBound() && bound_->FindParameter(name) >= 0; }

// ---- states -----------------------------------------------------------------------------------------

int Animator::ResolveLayer(std::string_view state, int layer, int& stateIndex) const {
  stateIndex = -1;
  if (!EnsureBound()) {
    Warn("has no controller; cannot play", state);
    return -1;
  }
  if (layer >= static_cast<int>(layers_.size())) {
    Warn("has no such layer for state", state);
    return -1;
  }
  // A negative layer searches from layer 0 upwards and the first match wins; otherwise only the
  // given layer is tried.
  for (int l = layer < 0 ? 0 : layer; l < static_cast<int>(layers_.size()); ++l) {
    stateIndex = bound_->layers[l].FindState(state);
    if (stateIndex >= 0) return l;
    if (layer >= 0) break;
  }
  Warn("has no state", state);
  return -1;
}

// Each change of state on a layer goes through here. Raising generation_ tells an event pass in
// progress that its state has been replaced.
void Animator::Begin(int layer, int to, float fadeSeconds, double startTime) {
  ++generation_;
  LayerState& L = layers_[layer];
  if (fadeSeconds > 0.0f) {
    // Only one fade source is kept. If a fade is already running, the state that was fading in
    // becomes the new source and the older one drops out at once.
    L.fromState = L.state;
    L.fromTime = L.time;
    L.fadeTime = 0.0f;
    L.fadeDuration = fadeSeconds;
  } else {
    L.fromState = -1;
  }
  L.state = to;
  L.time = std::max(0.0, startTime);
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  int s = -1;
  int l = ResolveLayer(state, layer, s);
  if (l < 0) return;
  LayerState& L = layers_[l];
  const AnimatorStateDef& def = bound_->layers[l].states[s];
  // kKeepTime is a marker, not a time: a state already current runs on from where it is and only
  // loses its fade, while any other starts at 0.
  if (normalizedTime == kKeepTime) {
    if (L.state == s) {
      if (L.fromState >= 0) {
        ++generation_;
        L.fromState = -1;
      }
      return;
    }
    normalizedTime = 0.0f;
  }
  // The start is a fraction of the state's length: 0.5 in a 2 s state starts at 1 s.
  Begin(l, s, 0.0f, static_cast<double>(normalizedTime) * def.duration);
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer, float normalizedTimeOffset) {
  int s = -1;
  int l = ResolveLayer(state, layer, s);
  if (l < 0) return;
  LayerState& L = layers_[l];
  if (normalizedTimeOffset == kKeepTime) {
    if (L.state == s && L.fromState < 0) return;
    normalizedTimeOffset = 0.0f;
  }
  // The fade length is a fraction of the state being left, while the offset is a fraction of the
  // one being entered. With 0.25, leaving a 2 s state takes 0.5 s, however long the target is.
  float seconds = std::max(0.0f, normalizedDuration) * bound_->layers[l].states[L.state].duration;
  Begin(l, s, seconds, static_cast<double>(normalizedTimeOffset) * bound_->layers[l].states[s].duration);
}

// Unlike CrossFade, takes both the fade and the offset in seconds, so state lengths play no part.
void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer, float fixedTimeOffset) {
  int s = -1;
  int l = ResolveLayer(state, layer, s);
  if (l < 0) return;
  Begin(l, s, std::max(0.0f, seconds), fixedTimeOffset);
}

int Animator::layerCount() const { return EnsureBound() ? static_cast<int>(layers_.size()) : 0; }

int Animator::GetLayerIndex(std::string_view layerName) const {
  if (!EnsureBound()) return -1;
  for (std::size_t i = 0; i < bound_->layers.size(); ++i)
    if (bound_->layers[i].name == layerName) return static_cast<int>(i);
  return -1;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (!EnsureBound() || layer < 0 || layer >= static_cast<int>(layers_.size())) {
    Warn("has no layer", std::to_string(layer));
    return;
  }
  // Layer 0 stores its weight too, but the pose and the events treat that layer as fully weighted.
  layers_[layer].weight = math::Clamp01(weight);
}

float Animator::GetLayerWeight(int layer) const {
  if (!EnsureBound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return 0.0f;
  return layers_[layer].weight;
}

bool Animator::IsInState(std::string_view state, int layer) const { return GetCurrentStateName(layer) == state; }

const std::string& Animator::GetCurrentStateName(int layer) const {
  if (!EnsureBound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return kNoState;
  return bound_->layers[layer].states[layers_[layer].state].name;
}

float Animator::GetNormalizedTime(int layer) const {
  if (!EnsureBound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return 0.0f;
  const LayerState& L = layers_[layer];
  // Not wrapped for loops: a 2 s state whose clock stands at 5 s gives 2.5, that is, two full
  // passes and a half.
  return static_cast<float>(L.time / bound_->layers[layer].states[L.state].duration);
}

bool Animator::IsInTransition(int layer) const {
  if (!EnsureBound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
  return layers_[layer].fromState >= 0;
}

bool Animator::HasState(int layer, std::string_view state) const {
  if (!EnsureBound() || layer < 0 || layer >= static_cast<int>(layers_.size())) return false;
  return bound_->layers[layer].FindState(state) >= 0;
}

// ---- evaluation -------------------------------------------------------------------------------------

void Animator::OnDisable() {
  // Parameters go back to their defaults along with the states, so pending triggers are lost too.
  if (!keepAnimatorStateOnDisable) Rebind();
}

void Animator::LateUpdate() { Advance(static_cast<float>(runtime().clock().deltaTime)); }

void Animator::Advance(float dt) {
  if (!EnsureBound()) return;
  AnimatorControllerPtr keep = controller;  // an event handler may replace the controller
  if (!jointsBound_) BindJoints();
  // Cleared first, so that a step cut short by a handler does not report the previous frame's
  // movement.
  deltaPosition_ = glm::vec3(0.0f);
  const std::uint64_t rebinds = rebinds_;
  for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
    StepLayer(l, dt);
    // Only a reset ends the whole step. A handler that merely starts another state ends the step
    // of one layer, and the others and the pose still follow.
    if (rebinds != rebinds_) return;  // reset or re-bound by a handler: this frame's step is over
  }
  ApplyPose();
  // Comes after the pose, because a joint with an empty path is this object's own transform and
  // the pose may just have turned or moved it.
  RootMotion(dt);
}

double Animator::AdvanceClock(const AnimatorStateDef& s, double& time, float dt) const {
  double rate = static_cast<double>(s.speed) * speed;
  if (s.speedParameter >= 0) rate *= values_[s.speedParameter].f;
  double d = rate * dt;
  time += d;
  // fmod keeps the sign, so in a 2 s loop a clock at -0.3 becomes -0.3 + 2 = 1.7.
  if (time < 0.0) {
    // Running backwards: a looping state wraps, any other stops at its start.
    time = s.loop ? std::fmod(time, static_cast<double>(s.duration)) + s.duration : 0.0;
  }
  return d;
}

void Animator::StepLayer(int l, float dt) {
  const AnimatorLayerDef& def = bound_->layers[l];
  const std::uint64_t gen = generation_;
  // A layer with zero weight keeps running and changing states, but it sends no events.
  bool fire = l == 0 || layers_[l].weight > 0.0f;

  // The state being faded out keeps moving and sending its events until the fade ends.
  if (layers_[l].fromState >= 0) {
    const AnimatorStateDef& from = def.states[layers_[l].fromState];
    double t0 = layers_[l].fromTime;
    double d = AdvanceClock(from, layers_[l].fromTime, dt);
    if (fire && d > 0.0 && !FireEvents(from, t0, t0 + d)) return;
    if (gen != generation_) return;
  }

  const AnimatorStateDef& cur = def.states[layers_[l].state];
  double t0 = layers_[l].time;
  // The clock moves before the events are sent. Done the other way round, the step would be added
  // to whatever state a handler had just started.
  double d = AdvanceClock(cur, layers_[l].time, dt);
  double t1 = layers_[l].time;
  // A zero or negative step sends nothing, so playing backwards fires no events.
  if (fire && d > 0.0 && !FireEvents(cur, t0, t0 + d)) return;
  if (gen != generation_) return;

  // The reference is taken only now because a handler above may have called Rebind, which rebuilds
  // layers_.
  LayerState& L = layers_[l];
  if (L.fromState >= 0) {
    // The absolute value lets a fade finish during backward playback too. The animator's speed
    // counts here, but that of the states does not.
    L.fadeTime += std::fabs(dt * speed);
    if (L.fadeTime >= L.fadeDuration) L.fromState = -1;
  }
  EvaluateTransitions(l, t0 / cur.duration, t1 / cur.duration);
}

// Sends the events in the half-open interval from t0 up to but not including t1. An event exactly
// at t1 is left for the next frame, which starts there, so it is sent once. Returns false when a
// handler has changed the state, which also drops the remaining events.
bool Animator::FireEvents(const AnimatorStateDef& s, double t0, double t1) {
  if (s.events.empty() || !(t1 > t0)) return true;
  const std::uint64_t gen = generation_;
  auto fireIn = [&](double base) {
    for (const AnimationEventDef& e : s.events) {
      double at = base + e.time;
      if (at >= t0 && at < t1) {
        Send(e);
        if (gen != generation_) return false;
      }
    }
    return true;
  };
  // The clock of a state that does not loop runs on past its end, so an event placed exactly at
  // the end is still reached.
  if (!s.loop) return fireIn(0.0);
  double dur = s.duration;
  // Each pass shifts the event times by whole durations. In a 1 s loop going from 0.9 to 1.3,
  // passes 0 and 1 are tried, and an event at 0.2 fires in pass 1, at 1.2.
  auto k0 = static_cast<long long>(std::floor(t0 / dur));
  auto k1 = static_cast<long long>(std::floor(t1 / dur));
  k1 = std::min(k1, k0 + kMaxLoopsPerFrame);
  for (long long k = k0; k <= k1; ++k)
    if (!fireIn(static_cast<double>(k) * dur)) return false;
  return true;
}

void Animator::Send(const AnimationEventDef& e) {
  GameObject& go = gameObject();
  bool received = false;
  // Components added by a handler are not called by this event.
  const std::size_t n = go.components().size();
  // The size is read again on each turn because a handler may also remove components.
  for (std::size_t i = 0; i < n && i < go.components().size(); ++i) {
    Component* c = go.components()[i].get();
    if (c == this) continue;
    const HandlerInfo* h = c->type().FindHandler(e.handler);
    if (!h) continue;
    received = true;
    GuardedFor(c, "animation event " + e.handler, [&] { h->call(*c, e.arg); });
  }
  if (!received)
    Debug::LogErrorf("Animation event '{}' on '{}' has no receiver (no component of the object has that handler)",
                     e.handler, go.Path());
}

// The conditions are joined by "and"; a transition without conditions always holds here and
// depends on its exit time alone.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const Value& v = values_[c.parameter];
    bool isInt = bound_->parameters[c.parameter].type == AnimatorParameterType::Int;
    bool ok = false;
    switch (c.mode) {
      case AnimatorCondition::Mode::If: ok = v.b; break;
      case AnimatorCondition::Mode::IfNot: ok = !v.b; break;
      case AnimatorCondition::Mode::Greater: ok = isInt ? static_cast<float>(v.i) > c.threshold : v.f > c.threshold; break;
      case AnimatorCondition::Mode::Less: ok = isInt ? static_cast<float>(v.i) < c.threshold : v.f < c.threshold; break;
      // The threshold is cut to a whole number, so 2.9 compares as 2.
      case AnimatorCondition::Mode::Equals: ok = v.i == static_cast<int>(c.threshold); break;
      case AnimatorCondition::Mode::NotEqual: ok = v.i != static_cast<int>(c.threshold); break;
    }
    if (!ok) return false;
  }
  return true;
}

// Takes the first transition that qualifies, at most one per layer and step. n0 and n1 are the
// state's time before and after this step, in state lengths.
bool Animator::EvaluateTransitions(int l, double n0, double n1) {
  const AnimatorLayerDef& def = bound_->layers[l];
  LayerState& L = layers_[l];
  const AnimatorStateDef& cur = def.states[L.state];
  auto exitReached = [&](const AnimatorTransition& t) {
    if (!t.hasExitTime) return true;
    double e = t.exitTime;
    // From 1.0 up, the exit time counts passes of a loop, so 2.0 opens after two full passes and
    // then stays open.
    if (!cur.loop || e >= 1.0) return n1 >= e;
    // With an exit time of 0.75, going from 0.7 to 0.8 gives floor(0.05) = 0 against floor(-0.05)
    // = -1, so it opens. From 0.8 to 0.9 both give 0, so it stays shut until 1.75.
    return std::floor(n1 - e) > std::floor(n0 - e);  // crossed k + e in (n0, n1]
  };
  // Any State transitions first, then (not during a fade) those of the current state, each in order.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1 && L.fromState >= 0) break;
    const std::vector<int>& candidates = pass == 0 ? def.anyStateTransitions : cur.transitionsFrom;
    for (int index : candidates) {
      const AnimatorTransition& t = def.transitions[static_cast<std::size_t>(index)];
      // Without this, an Any State transition whose condition stays true would restart its own
      // target at each step.
      if (pass == 0 && t.to == L.state && !t.canTransitionToSelf) continue;
      if (!exitReached(t) || !ConditionsHold(t)) continue;
      // Triggers are used up only by a transition that is taken. Values are shared by all layers,
      // which step in order, so a trigger used by a lower layer is already gone for the higher
      // ones in the same frame.
      for (const AnimatorCondition& c : t.conditions)
        if (bound_->parameters[c.parameter].type == AnimatorParameterType::Trigger) values_[c.parameter].b = false;
      Begin(l, t.to, t.duration, static_cast<double>(t.offset) * def.states[t.to].duration);
      return true;
    }
  }
  return false;
}

// Tells whether writing the pose again would change nothing. It also refreshes poseKey_, from
// which ApplyPose reads its sample times and fade, so it has to run first.
bool Animator::PoseUnchanged() {
  const std::size_t nl = layers_.size(), nj = joints_.size();
  // Where a state samples: wrapped or clamped into it; a state with no moving track anywhere.
  auto sampledAt = [](const AnimatorStateDef& s, double time) {
    // A fixed value keeps the key equal as time passes, so a motionless state costs no new pose.
    if (s.still) return 0.0;
    return s.loop ? std::fmod(time, static_cast<double>(s.duration)) : std::min(time, static_cast<double>(s.duration));
  };
  bool same = poseKey_.size() == nl && posePosition_.size() == nj;
  // State -1 matches no current state, so each layer is seen as changed and gets its key filled
  // in.
  if (poseKey_.size() != nl) poseKey_.assign(nl, PoseKey{-1, 0.0, -1, 0.0, 0.0f, 0.0f});
  for (std::size_t l = 0; l < nl; ++l) {
    const LayerState& L = layers_[l];
    const AnimatorLayerDef& def = bound_->layers[l];
    PoseKey k{L.state, sampledAt(def.states[L.state], L.time), L.fromState,
              L.fromState >= 0 ? sampledAt(def.states[L.fromState], L.fromTime) : 0.0,
              L.fadeDuration > 0.0f ? math::Clamp01(L.fadeTime / L.fadeDuration) : 1.0f, l == 0 ? 1.0f : L.weight};
    if (!(k == poseKey_[l])) {
      poseKey_[l] = k;
      same = false;
    }
  }
  // Tested only after the loop, because leaving at the first difference would keep old keys for
  // the remaining layers.
  if (!same) return false;
  // Code may have moved a joint since: then the pose is written again over it, as every frame.
  for (std::size_t j = 0; j < nj; ++j) {
    const Transform* t = joints_[j].get();
    if (!t) continue;
    // Only animated channels count: code may move a joint that is merely rotated by its states
    // without forcing a rewrite.
    if ((bound_->jointChannels[j] & AnimatorController::kPositionChannel) && t->localPosition() != posePosition_[j]) return false;
    if ((bound_->jointChannels[j] & AnimatorController::kRotationChannel) && t->localRotation() != poseRotation_[j]) return false;
  }
  return true;
}

void Animator::ApplyPose() {
  if (PoseUnchanged()) return;
  const std::size_t nj = joints_.size();
  posePosition_.resize(nj);
  poseRotation_.resize(nj);
  for (std::size_t j = 0; j < nj; ++j) {
    Transform* t = joints_[j].get();
    if (!t) continue;
    // Each pose is built from the rest pose, not from the last result, so blends do not build up
    // over frames.
    glm::vec3 pos = restPosition_[j];
    glm::quat rot = restRotation_[j];
    for (std::size_t l = 0; l < layers_.size(); ++l) {
      const LayerState& L = layers_[l];
      float w = l == 0 ? 1.0f : L.weight;
      if (w <= 0.0f) continue;
      const AnimatorLayerDef& def = bound_->layers[l];
      // Each side of a fade starts from the value below; a state that does not animate the joint keeps it.
      // The time is where PoseUnchanged found the state samples (0 for a state that holds still,
      // whose one-key tracks read the same at any time).
      auto sample = [&](int state, double local, glm::vec3& p, glm::quat& r) {
        const AnimatorStateDef& s = def.states[state];
        int ti = s.trackOfJoint[j];
        // Reports that this state leaves the joint alone, so the value from the layers below
        // survives.
        if (ti < 0) return false;
        const JointTrack& track = s.tracks[ti];
        glm::vec3 sp;
        glm::quat sr;
        track.Sample(static_cast<float>(local), sp, sr);
        if (track.hasPosition) p = sp;
        if (track.hasRotation) r = sr;
        return true;
      };
      glm::vec3 p = pos;
      glm::quat r = rot;
      const PoseKey& key = poseKey_[l];
      bool has = sample(L.state, key.time, p, r);
      if (L.fromState >= 0) {
        // If only one side animates the joint, the other side holds the value from below, and the
        // fade moves smoothly between the two.
        glm::vec3 fp = pos;
        glm::quat fr = rot;
        bool fromHas = sample(L.fromState, key.fromTime, fp, fr);
        if (!has && !fromHas) continue;
        float f = key.fade;
        p = math::Lerp(fp, p, f);
        r = math::Slerp(fr, r, f);
      } else if (!has) {
        continue;
      }
      // An upper layer mixes over the result so far: with 0 below, 4 in this layer and a weight of
      // 0.25, the outcome is 1.
      pos = math::Lerp(pos, p, w);
      rot = math::Slerp(rot, r, w);
    }
    // Only the channels some state animates: a joint turned by its states keeps a position set by code.
    if (bound_->jointChannels[j] & AnimatorController::kPositionChannel) t->SetLocalPosition(pos);
    if (bound_->jointChannels[j] & AnimatorController::kRotationChannel) t->SetLocalRotation(rot);
    // Read back from the transform rather than copied from pos, so that the exact comparison in
    // PoseUnchanged sees what the joint really holds.
    posePosition_[j] = t->localPosition();
    poseRotation_[j] = t->localRotation();
  }
}

// The values RootMotion would have stored in a frame without root motion, from the pose now.
glm::vec3 Animator::deltaPosition() const {
  if (!rootAtObject_) return deltaPosition_;
  return transform().rotation() * (glm::vec3(0.0f) * rootStep_);
}
glm::vec3 Animator::rootPosition() const {
  if (!rootAtObject_) return rootPosition_;
  return transform().position() + deltaPosition();
}
glm::quat Animator::rootRotation() const { return rootAtObject_ ? transform().rotation() : rootRotation_; }

// Works out how far the root moves in this step, from layer 0 alone. During a fade the velocities
// of both states are mixed by the same fraction as the pose.
void Animator::RootMotion(float dt) {
  const AnimatorLayerDef& def = bound_->layers[0];
  const LayerState& L = layers_[0];
  const AnimatorStateDef& cur = def.states[L.state];
  glm::vec3 velocity = cur.rootVelocity;
  float angular = cur.rootAngularVelocity;
  if (L.fromState >= 0) {
    const AnimatorStateDef& from = def.states[L.fromState];
    float f = L.fadeDuration > 0.0f ? math::Clamp01(L.fadeTime / L.fadeDuration) : 1.0f;
    velocity = math::Lerp(from.rootVelocity, velocity, f);
    angular = math::Lerp(from.rootAngularVelocity, angular, f);
  }
  float step = dt * speed;
  if (velocity == glm::vec3(0.0f) && angular == 0.0f && onAnimatorMove.size() == 0) {
    // Nothing moves the root and nobody takes it: the world pose is read only if a getter asks.
    rootAtObject_ = true;
    rootStep_ = step;
    return;
  }
  rootAtObject_ = false;
  Transform& t = transform();
  glm::quat rot = t.rotation();
  // The velocity is in the object's own axes, so the current world rotation turns it into a world
  // step.
  deltaPosition_ = rot * (velocity * step);
  rootPosition_ = t.position() + deltaPosition_;
  // Normalized because repeated products of quaternions slowly drift away from unit length.
  rootRotation_ = angular != 0.0f ? glm::normalize(rot * math::AngleAxis(angular * step, {0, 1, 0})) : rot;
  // Listeners take over the movement: with at least one, the transform is not touched here, even
  // if applyRootMotion is set.
  if (onAnimatorMove.size() > 0) {
    onAnimatorMove.Invoke();
  } else if (applyRootMotion && (deltaPosition_ != glm::vec3(0.0f) || angular != 0.0f)) {
    t.SetRotation(rootRotation_);
    t.SetPosition(rootPosition_);
  }
}

// The three read-only properties report layer 0 only.
void RegisterAnimator() {
  auto& r = TypeRegistry::Get();
  r.Register<Animator>("Animator")
      .Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed)
      .Field("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable)
      .Field("applyRootMotion", &Animator::applyRootMotion)
      .Property("state", [](Animator& a) { return a.GetCurrentStateName(0); })
      .Property("normalizedTime", [](Animator& a) { return a.GetNormalizedTime(0); })
      .Property("isInTransition", [](Animator& a) { return a.IsInTransition(0); })
      .Handler("SetTrigger", &Animator::SetTriggerByName)
      .Handler("ResetTrigger", &Animator::ResetTriggerByName)
      .Handler("Play", &Animator::PlayByName)
      .Handler("Rebind", &Animator::Rebind);
}

}  // namespace vh
