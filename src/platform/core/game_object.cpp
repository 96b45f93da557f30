/*
 * Builds scene objects, attaches their components and converts between objects and slash-separated
 * paths. The constructor and AddComponent both go through Attach, which takes ownership, sets the
 * back-pointers and then tells the runtime. The transform is attached during construction, and the
 * path code relies on it to climb to the parents.
 */
#include "platform/core/game_object.h"

#include "platform/core/runtime.h"

namespace vh {

GameObject::GameObject(Runtime* runtime, std::string n, bool rect) : name(std::move(n)), runtime_(runtime) {
  RectTransform* r = rect ? new RectTransform() : nullptr;
  std::unique_ptr<Component> t = r ? std::unique_ptr<Component>(r) : std::unique_ptr<Component>(std::make_unique<Transform>());
  // Looked up once: a type's description keeps its address for the whole process.
  static const TypeInfo& plain = TypeRegistry::Get().Of<Transform>();
  static const TypeInfo& rectType = TypeRegistry::Get().Of<RectTransform>();
  const TypeInfo& type = rect ? rectType : plain;
  rect_ = r;  // before Attach: an Awake or OnEnable it runs may ask for it
  transform_ = static_cast<Transform*>(Attach(std::move(t), type));
}



GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  runtime_->RefreshActive(*this);
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
  for (auto& c : components_)
    if (c->type_->IsA(type)) return c.get();
  return nullptr;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.create) return nullptr;
  return Attach(type.create(), type);
}

Component* GameObject::Attach(std::unique_ptr<Component> c, const TypeInfo& type) {
  Component* raw = c.get();
  // The back-pointers and the list entry are set before the runtime is told, since that call may
  // run Awake or OnEnable, which can use them. Without a runtime the component is only stored.
  raw->gameObject_ = this;
  raw->type_ = &type;
  components_.push_back(std::move(c));
  if (runtime_) runtime_->OnComponentAttached(*raw);
  return raw;
}

GameObject* FindInRoots(const std::vector<GameObject*>& roots, std::string_view path) {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  auto slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  // Roots may share a name, so a failed search below one moves on to the next. "/A/B" looks for
  // "B" under each root named "A".
  for (GameObject* r : roots) {
    if (r->name != rootName) continue;
    if (slash == std::string_view::npos) return r;
    if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

std::string GameObject::Path() const {
  std::string p;
  PathInto(p);
  return p;
}

void GameObject::PathInto(std::string& out) const {
  // The length is summed first so the string is sized once. For "Bc" under "A" it is 2 + 1 + 1 =
  // 4: "Bc" goes to index 2, the slash to 1 and "A" to 0.
  std::size_t length = name.size();
  for (Transform* t = transform_->parent(); t; t = t->parent()) length += t->gameObject().name.size() + 1;
  out.resize(length);
  // Written from the end: the object's own name last, each ancestor's before it.
  std::size_t at = length - name.size();
  std::copy(name.begin(), name.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
  for (Transform* t = transform_->parent(); t; t = t->parent()) {
    const std::string& n = t->gameObject().name;
    out[--at] = '/';
    at -= n.size();
    std::copy(n.begin(), n.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
  }
}

}  // namespace vh
