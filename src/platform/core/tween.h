#pragma once
// Tweens: a value of a target moved from its current value to an end value over a duration, with an
// ease, loops, a delay and a completion step. A tween holds its target (and the owner of its
// completion step) weakly and dies with either. Tweens advance in the frame's tween pass, from the
// frame after they were created; the start value is read when the delay is over.
//
//   Tweens::Scale(heart->transform(), glm::vec3(0.9f), 0.5f)
//       .SetEase(Ease::OutBounce).SetLoops(-1, LoopType::Restart);
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/ease.h"
#include "platform/core/object.h"

namespace vh {

class Component;
class Transform;
class RectTransform;
class TweenManager;

enum class LoopType : std::uint8_t { Restart, Yoyo };

struct TweenId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  [[nodiscard]] bool IsNull() const { return index == 0; }
};

// A handle to a tween with chained settings; every call is a no-op once the tween has ended.
class Tweener {
 public:
  Tweener() = default;
  Tweener(TweenManager* m, TweenId id) : manager_(m), id_(id) {}

  Tweener& SetEase(Ease ease);
  // loops: 1 plays once, n plays n times, -1 plays forever (and never completes).
  Tweener& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tweener& SetDelay(float seconds);
  // The completion step runs once, when the last loop ends; not when killed. With an owner, the tween
  // also dies with the owner.
  Tweener& OnComplete(Component* owner, std::function<void()> step);
  Tweener& OnComplete(std::function<void()> step) { return OnComplete(nullptr, std::move(step)); }
  Tweener& Pause();
  Tweener& Play();
  // Leaves the value where it is and skips the completion step.
  void Kill();
  [[nodiscard]] bool IsActive() const;
  [[nodiscard]] bool IsPlaying() const;
  [[nodiscard]] TweenId id() const { return id_; }

 private:
  TweenManager* manager_ = nullptr;
  TweenId id_;
};

struct Clock;

class TweenManager {
 public:
  explicit TweenManager(const Clock& clock) : clock_(clock) {}
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  enum class Kind : std::uint8_t { Scale, Position, LocalPosition, AnchoredPosition, LocalEuler, Float };
  static constexpr std::uint8_t kAllAxes = 3;

  Tweener Scale(Transform& t, const glm::vec3& end, float duration);
  Tweener Move(Transform& t, const glm::vec3& worldEnd, float duration);
  Tweener LocalMove(Transform& t, const glm::vec3& end, float duration);
  // One axis of the local position (0 = x, 1 = y, 2 = z).
  Tweener LocalMoveAxis(Transform& t, int axis, float end, float duration);
  Tweener MoveAxis(Transform& t, int axis, float worldEnd, float duration);
  Tweener LocalRotate(Transform& t, const glm::vec3& endEulerDegrees, float duration);
  Tweener AnchorPos(RectTransform& t, const glm::vec2& end, float duration);
  // Any float property of a target (an image's fill amount, a group's alpha).
  Tweener Float(Object& target, std::function<float()> get, std::function<void(float)> set, float end, float duration);

  // Kills every tween of the target; returns how many.
  int Kill(const Object& target);
  // Advances every tween created before this frame by the frame time.
  void Update();
  [[nodiscard]] std::size_t activeCount() const;
  [[nodiscard]] std::size_t capacity() const { return slots_.size(); }

 private:
  friend class Tweener;
  struct Slot {
    Handle target;
    Handle owner;  // of the completion step, if any
    Kind kind = Kind::Scale;
    std::uint8_t axis = kAllAxes;  // one axis (0..2) or all
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool active = false;
    bool started = false;
    bool paused = false;
    int loops = 1;
    float duration = 0.0f;
    float delay = 0.0f;
    double elapsed = 0.0;
    std::uint64_t createdFrame = 0;
    std::uint32_t generation = 1;
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    std::function<float()> get;
    std::function<void(float)> set;
    std::function<void()> onComplete;
  };
  Tweener Add(Object& target, Kind kind, const glm::vec4& end, float duration);
  Slot* Find(TweenId id);
  [[nodiscard]] const Slot* Find(TweenId id) const;
  glm::vec4 Read(Object& target, const Slot& s) const;
  void Apply(Object& target, const Slot& s, const glm::vec4& v) const;
  void Free(std::uint32_t index);

  std::vector<Slot> slots_{1};  // slot 0 unused: a null id
  std::vector<std::uint32_t> free_;
  const Clock& clock_;
};

// The tween manager of the running runtime, with engine-style shortcuts.
namespace Tweens {
TweenManager& Manager();
inline Tweener Scale(Transform& t, const glm::vec3& end, float d) { return Manager().Scale(t, end, d); }
inline Tweener Scale(Transform& t, float end, float d) { return Manager().Scale(t, glm::vec3(end), d); }
inline Tweener Move(Transform& t, const glm::vec3& end, float d) { return Manager().Move(t, end, d); }
inline Tweener MoveX(Transform& t, float end, float d) { return Manager().MoveAxis(t, 0, end, d); }
inline Tweener MoveY(Transform& t, float end, float d) { return Manager().MoveAxis(t, 1, end, d); }
inline Tweener MoveZ(Transform& t, float end, float d) { return Manager().MoveAxis(t, 2, end, d); }
inline Tweener LocalMove(Transform& t, const glm::vec3& end, float d) { return Manager().LocalMove(t, end, d); }
inline Tweener LocalMoveX(Transform& t, float end, float d) { return Manager().LocalMoveAxis(t, 0, end, d); }
inline Tweener LocalMoveY(Transform& t, float end, float d) { return Manager().LocalMoveAxis(t, 1, end, d); }
inline Tweener LocalMoveZ(Transform& t, float end, float d) { return Manager().LocalMoveAxis(t, 2, end, d); }
inline Tweener LocalRotate(Transform& t, const glm::vec3& e, float d) { return Manager().LocalRotate(t, e, d); }
inline Tweener AnchorPos(RectTransform& t, const glm::vec2& end, float d) { return Manager().AnchorPos(t, end, d); }
inline int Kill(const Object& target) { return Manager().Kill(target); }
}  // namespace Tweens

}  // namespace vh
