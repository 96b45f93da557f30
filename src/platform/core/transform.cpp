/*
 * Keeps a tree of local poses and derives world values from it on demand. A getter computes its
 * value through the parent, stores it and sets its bit in kept_. Setters for world values convert
 * into the parent's space and end in the local setters, whose Changed drops the kept values from
 * here down and queues the key for a watcher. UI rectangles take a separate path, from anchors and
 * local scales instead of world matrices.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"

namespace vh {

// Replaces an earlier watcher without telling it. Clearing queued_ lets the next change queue the
// new key.
void TransformWatcher::Watch(Transform& t, std::uint32_t key) {
  t.watcher_ = this;
  t.watchKey_ = key;
  t.queued_ = false;
}

void TransformWatcher::Unwatch(Transform& t) {
  // A transform that another watcher has since taken over is left as it is. A key already queued
  // stays in changed_.
  if (t.watcher_ != this) return;
  t.watcher_ = nullptr;
  t.queued_ = false;
}

bool TransformWatcher::Watches(const Transform& t) const { return t.watcher_ == this; }
std::uint32_t TransformWatcher::KeyOf(const Transform& t) { return t.watchKey_; }
void TransformWatcher::Requeue(Transform& t) { t.queued_ = false; }

Transform::~Transform() {
  if (watcher_) watcher_->TransformGone(watchKey_);
}

Transform* Transform::GetChild(int i) const {
  return i >= 0 && i < childCount() ? children_[static_cast<std::size_t>(i)] : nullptr;
}

// A root gives 0 whatever its place among the roots.
int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // The world pose must be read before parent_ changes, because the getters compute through the
  // current parent.
  glm::vec3 worldPos = position();
  glm::quat worldRot = rotation();
  glm::vec3 worldScale = lossyScale();
  Runtime& rt = runtime();
  GameObject& go = gameObject();
  bool wasRoot = parent_ == nullptr;
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  Changed();  // the world pose follows the new parent unless it stays
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    // Undoes the per-axis product of lossyScale: a world scale of 3 under a parent scale of 2
    // gives a local 1.5. An axis on which the parent has scale 0 gets 0, which avoids the
    // division.
    SetLocalScale(glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0));
  }
  // The new parent differs from the old one, so a root cannot stay a root here. A move between two
  // parents leaves the root list alone, and only the active state needs another look.
  if (wasRoot && parent_) rt.Attach(go, parent_);  // leaves the root list
  else if (!parent_) rt.Attach(go, nullptr);      // becomes a root
  else rt.RefreshActive(go);
}

// An empty path gives this transform itself. At each level the first child with the name is taken
// and there is no going back: with two children "A" of which only the second has a "B", "A/B"
// finds nothing.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (c->gameObject().name == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    t = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t);
}

glm::mat4 Transform::localMatrix() const {
  // Applied to a point, the scale comes first, then the rotation, then the translation.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

void Transform::Forget() {
  // All the bits go together, whichever local value changed.
  kept_ = 0;
  for (Transform* c : children_)
    if (c->kept_) c->Forget();
}

const glm::mat4& Transform::World() const {
  if (!(kept_ & kMatrix)) {
    // Climbs only as far as the nearest ancestor that still keeps its matrix, so a resting chain
    // is multiplied once.
    world_ = parent_ ? parent_->World() * localMatrix() : localMatrix();
    kept_ |= kMatrix;
  }
  return world_;
}

glm::mat4 Transform::localToWorldMatrix() const { return World(); }

// Each world value of a root is kept as well, so that a child keeping one always has a parent that
// keeps something, and Forget's walk can stop at a transform that keeps nothing.
glm::vec3 Transform::position() const {
  if (!(kept_ & kPosition)) {
    // Goes through the parent's matrix, so reading a position does not build this transform's own.
    worldPosition_ = parent_ ? glm::vec3(parent_->World() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
    kept_ |= kPosition;
  }
  return worldPosition_;
}

void Transform::SetPosition(const glm::vec3& world) {
  SetLocalPosition(parent_ ? glm::vec3(glm::inverse(parent_->World()) * glm::vec4(world, 1.0f)) : world);
}

glm::quat Transform::rotation() const {
  if (!(kept_ & kRotation)) {
    // Rotations alone are composed; scale plays no part.
    worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    kept_ |= kRotation;
  }
  return worldRotation_;
}

void Transform::SetRotation(const glm::quat& world) {
  // Normalised so that rounding in the product does not build up in the stored rotation. A root
  // stores the value as given.
  SetLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world);
}

glm::vec3 Transform::eulerAngles() const { return math::ToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(math::Euler(d)); }
glm::vec3 Transform::localEulerAngles() const { return math::ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(math::Euler(d)); }

glm::vec3 Transform::lossyScale() const {
  if (!(kept_ & kScale)) {
    // Multiplied axis by axis, ignoring rotation between the levels: a parent scale of (2, 1, 1)
    // gives a child of scale 1 the same (2, 1, 1), even when the child is turned.
    lossyScale_ = parent_ ? parent_->lossyScale() * localScale_ : localScale_;
    kept_ |= kScale;
  }
  return lossyScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(World() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

void Transform::Rotate(const glm::vec3& eulerDegrees) {
  // The new turn is multiplied on the right, so it acts about the transform's own axes.
  SetLocalRotation(glm::normalize(localRotation_ * math::Euler(eulerDegrees)));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
  glm::vec3 dir = target - position();
  // A target closer than 1e-6 units gives no usable direction, so the rotation stays.
  if (glm::dot(dir, dir) < 1e-12f) return;
  SetRotation(math::LookRotation(dir, up));
}

Rect RectTransform::WorldRect() const {
  // Walk from the outermost rect down, composing each level's map from its own rectangle
  // (origin at its min corner) into canvas units: canvas = offset + scale * local.
  std::vector<const RectTransform*> chain;
  for (const Transform* t = this; t; t = t->parent()) {
    auto* r = dynamic_cast<const RectTransform*>(t);
    // The first ancestor that is not a rect ends the chain; nothing above it affects the layout.
    if (!r) break;
    chain.push_back(r);
  }
  glm::vec2 offset(0.0f), scale(1.0f), parentSize = runtime().config().canvasSize, size(0.0f);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const RectTransform& r = **it;
    // With a parent 800 wide, anchors 0 and 1 and a sizeDelta of -20 give 780; equal anchors leave
    // sizeDelta alone as the size.
    size = parentSize * (r.anchorMax - r.anchorMin) + r.sizeDelta;
    glm::vec2 pivotPoint = parentSize * (r.anchorMin + (r.anchorMax - r.anchorMin) * r.pivot) + r.anchoredPosition;
    glm::vec2 own(r.localScale());
    // The own scale works about the pivot. In a parent 800 wide, with anchors and pivot 0.5, no
    // anchored shift, size 100 and scale 2, the pivot point is 400 and the left edge 400 - 0.5 *
    // 100 * 2 = 300.
    offset += scale * (pivotPoint - r.pivot * size * own);
    scale *= own;
    // Children are laid out in the unscaled size, since the scale is carried separately.
    parentSize = size;
  }
  return Rect{offset, scale * size};
}

void RegisterTransform() {
  auto& r = TypeRegistry::Get();
  // The local fields go through the Edit methods, so a write by reflection drops kept values and
  // reaches the watcher.
  r.Register<Transform>("Transform")
      .Inherits<Component>()
      .NotCreatable()
      .Field("localPosition", [](Transform& t) -> glm::vec3& { return t.EditLocalPosition(); })
      .Field("localRotation", [](Transform& t) -> glm::quat& { return t.EditLocalRotation(); })
      .Field("localScale", [](Transform& t) -> glm::vec3& { return t.EditLocalScale(); })
      .Property("position", [](Transform& t) { return t.position(); })
      // The object's own active flag, for event lists ("arg": false switches a one-shot prompt off).
      .HandlerFn<bool>("SetActive", [](Transform& t, bool on) { t.gameObject().SetActive(on); });

  r.Register<RectTransform>("RectTransform")
      .Inherits<Transform>()
      .NotCreatable()
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot);
}

}  // namespace vh
