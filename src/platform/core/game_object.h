#pragma once
// A named thing in a scene: active flag, tag, layer, a transform and a list of components it owns.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace vh {

class Runtime;
class Scene;

class GameObject final : public Object {
 public:
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;  // 0..31

  ~GameObject() override;

  [[nodiscard]] Transform& transform() const { return *transform_; }
  // The rect transform of a UI object, or nullptr for a 3D object.
  [[nodiscard]] RectTransform* rectTransform() const { return rect_; }
  // The runtime the object lives in. Objects built only to check content have none; nothing calls
  // into them before they are discarded.
  [[nodiscard]] Runtime& runtime() const { return *runtime_; }

  // Kept through scene loads (DontDestroyOnLoad on its root).
  [[nodiscard]] bool persistent() const { return persistent_; }
  [[nodiscard]] bool activeSelf() const { return activeSelf_; }
  [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
  // Runs Awake/OnEnable or OnDisable on the subtree at once, as the engine does.
  void SetActive(bool active);
  [[nodiscard]] bool CompareTag(std::string_view t) const { return tag == t; }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* p = dynamic_cast<T*>(c.get())) return p;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
  }
  // Depth first, this object first; inactive objects only when includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  [[nodiscard]] Component* GetComponent(const TypeInfo& type) const;

  // Adds a component; it gets Awake and OnEnable at once when the object is active.
  template <class T>
  T* AddComponent();
  Component* AddComponent(const TypeInfo& type);

  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // "Parent/Child/This", from the scene root.
  [[nodiscard]] std::string Path() const;
  // The same into out (its storage reused: no allocation once it is long enough).
  void PathInto(std::string& out) const;

 private:
  friend class Runtime;
  friend class Transform;
  friend class ContentBuilder;
  // runtime is null for an object built only to check content.
  GameObject(Runtime* runtime, std::string name, bool rect);
  // The one way a component joins an object: its transform at construction, AddComponent, and the
  // content loader all come here. The runtime lists it and, on an active object, runs Awake/OnEnable.
  Component* Attach(std::unique_ptr<Component> c, const TypeInfo& type);

  Runtime* runtime_;
  Transform* transform_ = nullptr;
  RectTransform* rect_ = nullptr;  // transform_ when it is a rect transform (fixed at construction)
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool persistent_ = false;  // survives scene loads
  bool attached_ = false;    // a root that is part of the live world
  std::size_t slot_ = 0;     // index in the runtime's object list
};

// The object at "Root/Child/Grandchild" among the given roots (a leading '/' is ignored); nullptr if
// none. Inactive objects are found too.
GameObject* FindInRoots(const std::vector<GameObject*>& roots, std::string_view path);

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* p = GetComponent<T>()) return p;
  for (Transform* child : transform_->children())
    if (T* p = child->gameObject().GetComponentInChildren<T>(includeInactive)) return p;
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  GetComponents<T>(out);
  for (Transform* child : transform_->children())
    child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (T* p = t->gameObject().GetComponent<T>()) return p;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace vh
