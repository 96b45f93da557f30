#pragma once
// Position, rotation and scale of a game object relative to its parent, and the parent-child tree.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"

namespace vh {

class Transform;

// Keeps state derived from some transforms (the physics world's posed colliders) and must hear of
// every change to them. A watched transform queues its key once when its local values or its parent
// change (its setters do, so nothing is compared on a sync); the watcher drains the queue when it syncs
// and walks down from each changed transform to what depends on it. A transform that goes while
// watched says so.
class TransformWatcher {
 public:
  TransformWatcher(const TransformWatcher&) = delete;
  TransformWatcher& operator=(const TransformWatcher&) = delete;

 protected:
  TransformWatcher() = default;
  ~TransformWatcher() = default;
  // `key` comes back in changed() and TransformGone. A transform has one watcher at a time.
  void Watch(Transform& t, std::uint32_t key);
  void Unwatch(Transform& t);
  [[nodiscard]] bool Watches(const Transform& t) const;
  [[nodiscard]] static std::uint32_t KeyOf(const Transform& t);
  // Keys of the transforms changed since they were last taken back (Requeue), in the order changed.
  [[nodiscard]] std::vector<std::uint32_t>& changed() { return changed_; }
  // Ready to queue `t` again (its key was taken out of changed()).
  static void Requeue(Transform& t);
  virtual void TransformGone(std::uint32_t key) = 0;

 private:
  friend class Transform;
  std::vector<std::uint32_t> changed_;
};

class Transform : public Component {
 public:
  ~Transform() override;

  // Local values, in the parent's space. Written only through the setters (or Edit*), so that whoever
  // keeps state derived from the transform hears of the change.
  [[nodiscard]] const glm::vec3& localPosition() const { return localPosition_; }  // parent space units
  [[nodiscard]] const glm::quat& localRotation() const { return localRotation_; }  // w, x, y, z
  [[nodiscard]] const glm::vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Changed();
  }
  void SetLocalRotation(const glm::quat& q) {
    localRotation_ = q;
    Changed();
  }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Changed();
  }
  // The field itself, marked changed: for code that writes in place right away (content, reflection).
  // Do not keep the reference: the kept world values are dropped at the call, so a write through it
  // after the next world read would not be seen.
  [[nodiscard]] glm::vec3& EditLocalPosition() {
    Changed();
    return localPosition_;
  }
  [[nodiscard]] glm::quat& EditLocalRotation() {
    Changed();
    return localRotation_;
  }
  [[nodiscard]] glm::vec3& EditLocalScale() {
    Changed();
    return localScale_;
  }

  [[nodiscard]] Transform* parent() const { return parent_; }
  [[nodiscard]] const std::vector<Transform*>& children() const { return children_; }
  [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
  [[nodiscard]] Transform* GetChild(int i) const;
  // Re-parents, keeping the world pose when worldPositionStays (the engine's default).
  void SetParent(Transform* parent, bool worldPositionStays = true);
  // Finds a descendant by a "/"-separated path of names (direct children first).
  [[nodiscard]] Transform* Find(std::string_view path) const;
  [[nodiscard]] int GetSiblingIndex() const;

  [[nodiscard]] glm::mat4 localMatrix() const;
  // The world values are kept once computed, until this transform's or an ancestor's local values or
  // parent change.
  [[nodiscard]] glm::mat4 localToWorldMatrix() const;
  [[nodiscard]] glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

  [[nodiscard]] glm::vec3 position() const;
  void SetPosition(const glm::vec3& world);
  [[nodiscard]] glm::quat rotation() const;
  void SetRotation(const glm::quat& world);
  [[nodiscard]] glm::vec3 eulerAngles() const;       // degrees, world
  void SetEulerAngles(const glm::vec3& degrees);
  [[nodiscard]] glm::vec3 localEulerAngles() const;  // degrees
  void SetLocalEulerAngles(const glm::vec3& degrees);
  [[nodiscard]] glm::vec3 lossyScale() const;

  [[nodiscard]] glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  [[nodiscard]] glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  [[nodiscard]] glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

  [[nodiscard]] glm::vec3 TransformPoint(const glm::vec3& p) const;
  [[nodiscard]] glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  [[nodiscard]] glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
  [[nodiscard]] glm::vec3 InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
  }
  void Translate(const glm::vec3& delta) { SetLocalPosition(localPosition_ + delta); }
  void Rotate(const glm::vec3& eulerDegrees);
  void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

 private:
  friend class GameObject;
  friend class Runtime;
  friend class ContentBuilder;
  friend class TransformWatcher;
  void Changed() {
    if (watcher_ && !queued_) {
      queued_ = true;
      watcher_->changed_.push_back(watchKey_);
    }
    if (kept_) Forget();
  }
  // Drops the kept world values of this transform and its descendants. A transform that keeps none
  // has descendants that keep none (each is computed from the parent's), so the walk stops there.
  void Forget();
  [[nodiscard]] const glm::mat4& World() const;
  enum Kept : std::uint8_t { kMatrix = 1, kPosition = 2, kRotation = 4, kScale = 8 };

  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  TransformWatcher* watcher_ = nullptr;
  std::uint32_t watchKey_ = 0;
  bool queued_ = false;  // its key waits in the watcher's changed()
  mutable std::uint8_t kept_ = 0;  // Kept bits: which of the world values below are current
  mutable glm::mat4 world_{1.0f};
  mutable glm::quat worldRotation_{1, 0, 0, 0};
  mutable glm::vec3 worldPosition_{0.0f};
  mutable glm::vec3 lossyScale_{1.0f};
};

// UI layout: a rectangle placed by anchors inside its parent rectangle, in canvas units.
struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};
  [[nodiscard]] glm::vec2 max() const { return min + size; }
  [[nodiscard]] glm::vec2 center() const { return min + size * 0.5f; }
  [[nodiscard]] bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
};

class RectTransform : public Transform {
 public:
  glm::vec2 anchoredPosition{0.0f};  // canvas units, pivot relative to the anchor reference point
  glm::vec2 sizeDelta{100.0f, 100.0f};  // canvas units, size beyond the anchors' span
  glm::vec2 anchorMin{0.5f};         // 0..1 of the parent rectangle
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};             // 0..1 of the own rectangle

  // The rectangle in canvas units (origin bottom-left), through the chain of rect parents. A rect
  // transform whose parent is not a rect transform is laid out in the canvas rectangle, scaled by
  // the chain's local scales.
  [[nodiscard]] Rect WorldRect() const;
};

// Registers Transform and RectTransform with the type registry.
void RegisterTransform();

}  // namespace vh
