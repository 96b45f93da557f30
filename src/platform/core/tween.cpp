/*
 * Moves values of objects toward an end value over time, with one reusable slot for each tween.
 * The manager's methods fill a slot through Add and return a Tweener, whose chained setters find
 * the slot again by index and generation, so a handle to an ended tween has no effect. Update
 * advances the unpaused slots by the frame's deltaTime, reads the start value once the delay is
 * over and applies the eased value. After the last loop it frees the slot and then runs the
 * completion step.
 */
#include "platform/core/tween.h"

#include <cmath>

#include "platform/core/clock.h"
#include "platform/core/guard.h"
#include "platform/core/math.h"
#include "platform/core/transform.h"
#include "platform/core/slots.h"

namespace vh {
namespace {
constexpr double kDueEpsilon = 1e-7;  // a tween due on a frame boundary completes on that frame
}

// ---- Tweener ---------------------------------------------------------------------------------------

Tweener& Tweener::SetEase(Ease ease) {
  if (auto* s = manager_ ? manager_->Find(id_) : nullptr) s->ease = ease;
  return *this;
}
Tweener& Tweener::SetLoops(int loops, LoopType type) {
  if (auto* s = manager_ ? manager_->Find(id_) : nullptr) {
    // 0 counts as one run. A negative count never meets the finish test in Update, so the tween
    // repeats until it is killed or its target or owner goes.
    s->loops = loops == 0 ? 1 : loops;
    s->loopType = type;
  }
  return *this;
}
Tweener& Tweener::SetDelay(float seconds) {
  if (auto* s = manager_ ? manager_->Find(id_) : nullptr) s->delay = seconds < 0 ? 0 : seconds;
  return *this;
}
Tweener& Tweener::OnComplete(Component* owner, std::function<void()> step) {
  if (auto* s = manager_ ? manager_->Find(id_) : nullptr) {
    // The owner ties down the whole tween, not just the step: once it is destroyed, Update frees
    // the slot without completing. A null owner leaves only the target to decide.
    s->owner = owner ? static_cast<Object*>(owner)->handle() : Handle{};
    s->onComplete = std::move(step);
  }
  return *this;
}
Tweener& Tweener::Pause() {
  if (auto* s = manager_ ? manager_->Find(id_) : nullptr) s->paused = true;
  return *this;
}
Tweener& Tweener::Play() {
  if (auto* s = manager_ ? manager_->Find(id_) : nullptr) s->paused = false;
  return *this;
}
void Tweener::Kill() {
  // The target keeps the value last applied and the completion step does not run.
  if (manager_ && manager_->Find(id_)) manager_->Free(id_.index);
}
bool Tweener::IsActive() const { return manager_ && manager_->Find(id_); }
bool Tweener::IsPlaying() const {
  const auto* s = manager_ ? manager_->Find(id_) : nullptr;
  // Also true while the delay is still running.
  return s && !s->paused;
}

// ---- TweenManager ----------------------------------------------------------------------------------

TweenManager::Slot* TweenManager::Find(TweenId id) {
  if (id.IsNull() || id.index >= slots_.size()) return nullptr;
  Slot& s = slots_[id.index];
  // Free raises the generation, so an id of index 3 and generation 1 no longer matches once slot 3
  // has been freed, even if a new tween occupies it.
  return s.active && s.generation == id.generation ? &s : nullptr;
}
const TweenManager::Slot* TweenManager::Find(TweenId id) const {
  return const_cast<TweenManager*>(this)->Find(id);
}

Tweener TweenManager::Add(Object& target, Kind kind, const glm::vec4& end, float duration) {
  std::uint32_t index = TakeSlot(slots_, free_);
  Slot& s = slots_[index];
  std::uint32_t gen = s.generation;
  s = Slot{};
  // The generation must survive the reset; starting it over would let old handles match the new
  // tween.
  s.generation = gen;
  s.target = target.handle();
  s.kind = kind;
  s.to = end;
  s.duration = duration < 0 ? 0 : duration;
  s.active = true;
  // A tween counts from the frame it was made in; made between frames (a runner command, before the
  // first frame), from the next frame, whose time a delayed call made then counts from as well.
  s.createdFrame = clock_.inFrame ? clock_.frameCount : clock_.frameCount + 1;
  return Tweener(this, TweenId{index, gen});
}

void TweenManager::Free(std::uint32_t index) {
  Slot& s = slots_[index];
  s.active = false;
  // Dropping the functions now releases what they captured, instead of holding it until the slot
  // is reused.
  s.get = nullptr;
  s.set = nullptr;
  s.onComplete = nullptr;
  ++s.generation;
  free_.push_back(index);
}

Tweener TweenManager::Scale(Transform& t, const glm::vec3& end, float d) {
  return Add(t, Kind::Scale, glm::vec4(end, 0), d);
}
Tweener TweenManager::Move(Transform& t, const glm::vec3& end, float d) {
  return Add(t, Kind::Position, glm::vec4(end, 0), d);
}
Tweener TweenManager::MoveAxis(Transform& t, int axis, float end, float d) {
  glm::vec4 v(0.0f);
  v[axis] = end;
  Tweener tw = Add(t, Kind::Position, v, d);
  // The zeros in the other components of v are never applied, because Apply takes this axis alone.
  Find(tw.id())->axis = static_cast<std::uint8_t>(axis);
  return tw;
}
Tweener TweenManager::LocalMove(Transform& t, const glm::vec3& end, float d) {
  return Add(t, Kind::LocalPosition, glm::vec4(end, 0), d);
}
Tweener TweenManager::LocalMoveAxis(Transform& t, int axis, float end, float d) {
  glm::vec4 v(0.0f);
  v[axis] = end;
  Tweener tw = Add(t, Kind::LocalPosition, v, d);
  Find(tw.id())->axis = static_cast<std::uint8_t>(axis);
  return tw;
}
Tweener TweenManager::LocalRotate(Transform& t, const glm::vec3& e, float d) {
  return Add(t, Kind::LocalEuler, glm::vec4(e, 0), d);
}
Tweener TweenManager::AnchorPos(RectTransform& t, const glm::vec2& end, float d) {
  return Add(t, Kind::AnchoredPosition, glm::vec4(end, 0, 0), d);
}
// The target only bounds the tween's life here; values pass through get, called once at the start,
// and set, called on each applied step.
Tweener TweenManager::Float(Object& target, std::function<float()> get, std::function<void(float)> set, float end,
                            float d) {
  Tweener tw = Add(target, Kind::Float, glm::vec4(end, 0, 0, 0), d);
  Slot* s = Find(tw.id());
  s->get = std::move(get);
  s->set = std::move(set);
  return tw;
}

// Matches by target, not by owner, and runs no completion steps.
int TweenManager::Kill(const Object& target) {
  int n = 0;
  for (std::uint32_t i = 1; i < slots_.size(); ++i)
    if (slots_[i].active && slots_[i].target == target.handle()) {
      Free(i);
      ++n;
    }
  return n;
}

// The casts rely on the kind: the methods that pass a transform kind to Add take a Transform, and
// AnchorPos takes a RectTransform.
glm::vec4 TweenManager::Read(Object& target, const Slot& s) const {
  switch (s.kind) {
    case Kind::Scale: return glm::vec4(static_cast<Transform&>(target).localScale(), 0);
    case Kind::Position: return glm::vec4(static_cast<Transform&>(target).position(), 0);
    case Kind::LocalPosition: return glm::vec4(static_cast<Transform&>(target).localPosition(), 0);
    // Angles are blended as plain numbers, so going from 10 to 350 passes through 180 instead of
    // taking the short way.
    case Kind::LocalEuler: return glm::vec4(static_cast<Transform&>(target).localEulerAngles(), 0);
    case Kind::AnchoredPosition: return glm::vec4(static_cast<RectTransform&>(target).anchoredPosition, 0, 0);
    case Kind::Float: return glm::vec4(s.get ? s.get() : 0.0f, 0, 0, 0);
  }
  return {};
}

void TweenManager::Apply(Object& target, const Slot& s, const glm::vec4& v) const {
  auto merge = [&](glm::vec3 current) {
    if (s.axis == kAllAxes) return glm::vec3(v);
    // The other axes keep their present values, so tweens on x and y of the same transform can run
    // side by side.
    current[s.axis] = v[s.axis];
    return current;
  };
  switch (s.kind) {
    case Kind::Scale: static_cast<Transform&>(target).SetLocalScale(glm::vec3(v)); break;
    case Kind::Position: {
      auto& t = static_cast<Transform&>(target);
      t.SetPosition(merge(t.position()));
      break;
    }
    case Kind::LocalPosition: {
      auto& t = static_cast<Transform&>(target);
      t.SetLocalPosition(merge(t.localPosition()));
      break;
    }
    case Kind::LocalEuler: static_cast<Transform&>(target).SetLocalEulerAngles(glm::vec3(v)); break;
    case Kind::AnchoredPosition: static_cast<RectTransform&>(target).anchoredPosition = glm::vec2(v); break;
    case Kind::Float:
      if (s.set) s.set(v.x);
      break;
  }
}

void TweenManager::Update() {
  const std::uint64_t frame = clock_.frameCount;
  const double dt = clock_.deltaTime;
  // Slots appended during the pass lie beyond n; a reused lower slot is held back by its
  // createdFrame.
  const std::size_t n = slots_.size();
  for (std::uint32_t i = 1; i < n; ++i) {
    Slot& s = slots_[i];
    // A tween made in frame 10 first advances in frame 11. A pause stops the delay's countdown
    // too.
    if (!s.active || s.paused || s.createdFrame >= frame) continue;
    Object* target = Object::Resolve(s.target);
    if (!target || (!s.owner.IsNull() && !Object::Resolve(s.owner))) {
      Free(i);
      continue;
    }
    s.elapsed += dt;
    if (s.elapsed + kDueEpsilon < s.delay) continue;
    if (!s.started) {
      s.started = true;
      // Read only now, so whatever moved the target during the delay is part of the start value.
      s.from = Read(*target, s);
    }
    double t = s.elapsed - s.delay;
    bool finished = s.loops > 0 && t + kDueEpsilon >= static_cast<double>(s.duration) * s.loops;
    double x;
    int cycle;
    if (finished) {
      cycle = s.loops - 1;
      x = 1.0;
    } else if (s.duration <= 0.0f) {
      // Reached with duration 0 and endless loops: the end value is applied each frame and the
      // division below is avoided.
      cycle = 0;
      x = 1.0;
    } else {
      // With duration 0.5 and t = 1.2, cycle is 2 and x is (1.2 - 1.0) / 0.5 = 0.4. Just short of
      // a boundary the epsilon already counts the next cycle, which makes x slightly negative,
      // hence the clamp.
      cycle = static_cast<int>(std::floor((t + kDueEpsilon) / s.duration));
      x = (t - static_cast<double>(cycle) * s.duration) / s.duration;
      if (x < 0) x = 0;
    }
    // Odd cycles run backwards, so two Yoyo loops finish at the start value.
    if (s.loopType == LoopType::Yoyo && (cycle % 2) == 1) x = 1.0 - x;
    float k = Evaluate(s.ease, static_cast<float>(x));
    glm::vec4 v = s.from + (s.to - s.from) * k;
    Guarded("a tween", [&] { Apply(*target, s, v); });
    if (finished) {
      // Taken out first because Free clears it. With the slot already freed, the step sees this
      // tween as inactive and may start another in its place.
      std::function<void()> step = std::move(slots_[i].onComplete);
      Free(i);
      if (step) Guarded("a tween's completion step", step);
    }
  }
}

std::size_t TweenManager::activeCount() const {
  std::size_t n = 0;
  // Paused and delayed tweens count as well.
  for (std::size_t i = 1; i < slots_.size(); ++i) n += slots_[i].active;
  return n;
}

}  // namespace vh
