#include "platform/core/content.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/runtime.h"
#include "platform/core/safe_file.h"
#include "platform/core/text.h"

namespace vh {
namespace {

// Content::Check sets this for the length of one check and puts the old value back, also on
// failure. Content::Current prefers it to the running runtime's content.
const Content* g_loading = nullptr;  // the content being checked, for field loaders that need it

// The work one load may do. Includes that fan out (each file including the next twice) multiply
// without a cycle, so what one scene or template builds is counted: objects, components and the
// bytes of names, strings and lists; and no content file is read past kMaxFileBytes.
constexpr std::size_t kMaxObjectsPerBuild = 100000;
constexpr std::size_t kMaxComponentsPerBuild = 400000;
constexpr std::size_t kMaxBytesPerBuild = 64u << 20;
constexpr std::uintmax_t kMaxFileBytes = kMaxContentFileBytes;

std::string ReadFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) throw ContentError(path.string() + ": file not found");
  if (auto size = std::filesystem::file_size(path, ec); !ec && size > kMaxFileBytes)
    throw ContentError(fmt::format("{}: {} bytes is more than a content file may hold ({} bytes)", path.string(), size,
                                   kMaxFileBytes));
  // The checks above give the usual messages; the read itself refuses anything swapped in since.
  std::string text;
  std::string why;
  if (!ReadRegularFile(path, kMaxContentFileBytes, text, why)) throw ContentError(path.string() + " " + why);
  return text;
}

// A relative path inside the content folder; "..", absolute paths and empty names are refused.
std::filesystem::path SafeRelative(const std::string& p, const std::string& what) {
  std::filesystem::path rel(p);
  if (p.empty() || rel.is_absolute()) throw ContentError(what + " '" + p + "' must be a relative path");
  // Whole path parts are compared, so "a/../b" is refused while a name such as "a..b" passes.
  for (const auto& part : rel)
    if (part == "..") throw ContentError(what + " '" + p + "' must stay inside the content folder");
  return rel;
}

const std::set<std::string, std::less<>> kNodeKeys = {"name",  "active",   "tag",       "layer",   "rect",
                                                       "position", "rotation", "scale", "components",
                                                       "children", "include",  "template"};
const std::set<std::string, std::less<>> kRectKeys = {"anchoredPosition", "sizeDelta", "anchorMin", "anchorMax",
                                                       "pivot"};

}  // namespace

std::filesystem::path PathInsideContent(const std::filesystem::path& dir, const std::filesystem::path& p,
                                        const std::string& what) {
  std::error_code ec;
  // Both paths are made absolute and resolved the same way, so links in the folder's own path
  // can't make a file inside it look outside. weakly_canonical accepts a path whose last parts
  // don't exist, which leaves a missing file to be reported by ReadFile.
  const std::filesystem::path base = std::filesystem::weakly_canonical(std::filesystem::absolute(dir, ec), ec);
  if (ec) throw ContentError(fmt::format("{} '{}': the content folder cannot be resolved ({})", what, p.string(), ec.message()));
  const std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(p.is_absolute() ? p : dir / p, ec), ec);
  if (ec) throw ContentError(fmt::format("{} '{}' cannot be resolved ({})", what, p.string(), ec.message()));
  // Component by component, ignoring the empty one a trailing separator leaves.
  auto parts = [](const std::filesystem::path& x) {
    std::vector<std::filesystem::path> out;
    for (const auto& part : x)
      if (!part.empty()) out.push_back(part);
    return out;
  };
  const auto b = parts(base), f = parts(full);
  if (f.size() <= b.size() || !std::equal(b.begin(), b.end(), f.begin()))
    throw ContentError(fmt::format("{} '{}' must stay inside the content folder", what, p.string()));
  // Checked through its real location; named as the folder names it, so messages stay readable.
  return p.is_absolute() ? full : (dir / p).lexically_normal();
}

// A scene or template compiled once: the steps a build from JSON takes (objects with the values the
// JSON gave them, components, each field's content value with its place), in the order it takes
// them, and the answer each object-path lookup got. Replaying it makes the same objects, components
// and field loads in the same order as walking the JSON, without parsing names, places and values
// again; references still resolve through the field loaders, once every object exists.
struct Blueprint {
  enum class Step : std::uint8_t { Object, Component, Enabled, Field, Rename, Activate, Root };
  struct Op {
    Step step;
    bool flag = false;     // Enabled, Activate
    std::uint32_t index;   // into objects, components, fields or renames; the object for Activate and Root
  };
  struct Object {
    std::string name;
    std::int32_t parent = -1;  // ordinal of the parent object
    bool rect = false;
    bool active = true;
    int layer = 0;
    std::string tag;
    glm::vec3 position{0.0f}, scale{1.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec2 anchoredPosition{0.0f}, sizeDelta{100.0f, 100.0f}, anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
    std::uint32_t components = 0, children = 0;  // what it ends up with, to size its lists once
  };
  struct Field {
    const TypeInfo* owner;  // the type (or base) that registered it, and its index there: a field
    std::uint32_t index;    // registered again after the load is found where it stands
    const nlohmann::json* value;  // inside the content's parsed files, which never change
    std::uint32_t file, place;    // into texts
  };
  struct Find {
    std::string path;
    std::int32_t object;  // ordinal, or -1 for none
  };
  struct Rename {
    std::uint32_t object;
    std::string name;
  };
  std::vector<Op> ops;
  std::vector<Object> objects;
  std::vector<const TypeInfo*> components;
  std::vector<Field> fields;
  std::vector<Rename> renames;
  std::vector<std::string> texts;  // files and places
  std::vector<Find> finds;
  std::size_t fixes = 0;  // references the build resolved at its end
};

// Builds object trees from JSON nodes and resolves references once every object exists. With a
// runtime the objects are the runtime's, detached until it attaches them; without one (the check at
// load) they belong to the builder and go with it.
class ContentBuilder final : public LoadContext {
 public:
  // A null rt selects the check without a runtime. The content is held by reference and must
  // outlive the builder.
  ContentBuilder(const Content& content, Runtime* rt, std::function<const nlohmann::json&(const std::filesystem::path&)> files)
      : content_(content), rt_(rt), files_(std::move(files)) {}
  // A vector doesn't promise in which order it destroys its elements, hence the explicit pops.
  // With a runtime owned_ is empty and the built objects outlive the builder.
  ~ContentBuilder() override {
    // Children were built after their parents: the last built goes first.
    while (!owned_.empty()) owned_.pop_back();
  }
  ContentBuilder(const ContentBuilder&) = delete;
  ContentBuilder& operator=(const ContentBuilder&) = delete;

  GameObject& Node(const nlohmann::json& j, const std::string& file, const std::string& place, Transform* parent,
                   int depth = 0) {
    file_ = file;
    place_ = place;
    if (depth > 64) Fail("objects are nested too deeply (or an include includes itself)");
    if (++nodes_ > kMaxObjectsPerBuild)
      Fail(fmt::format("more than {} objects in one scene or template (includes that fan out?)", kMaxObjectsPerBuild));
    if (!j.is_object()) Fail("an object must be a JSON object, found " + JsonExcerpt(j));
    for (auto& [k, v] : j.items())
      if (!kNodeKeys.count(k)) Fail("unknown key '" + TextExcerpt(k) + "' (expected one of name, active, tag, layer, rect, "
                                    "position, rotation, scale, components, children, include, template)");

    if (j.contains("include") || j.contains("template")) return Included(j, file, place, parent, depth);

    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
      Fail("an object needs a non-empty \"name\"");
    std::string name = j["name"].get<std::string>();
    if (name.find('/') != std::string::npos) Fail("object name '" + TextExcerpt(name) + "' must not contain '/'");
    Charge(name.size());
    bool rect = j.contains("rect");
    GameObject& go = NewObject(std::move(name), rect);
    if (parent) {
      go.transform().parent_ = parent;
      parent->children_.push_back(&go.transform());
    }
    Apply(go, j, file, place);
    if (record_) RecordObject(go);
    if (j.contains("components")) Components(go, j["components"], file, place + "/components");
    if (j.contains("children")) {
      const auto& children = j["children"];
      if (!children.is_array()) At(place + "/children", "\"children\" must be an array");
      for (std::size_t i = 0; i < children.size(); ++i)
        Node(children[i], file, place + "/children/" + std::to_string(i), &go.transform(), depth + 1);
    }
    return go;
  }

  // Runs the deferred reference fixes; every error names its file and place.
  void Finish() {
    if (record_) record_->fixes = fixes_.size();
    placeRef_ = nullptr;
    for (auto& [file, fix] : fixes_) {
      file_ = fixFiles_[file];
      try {
        fix();
      } catch (const ContentError& e) {
        throw ContentError(file_ + ": " + e.what());
      }
    }
    fixes_.clear();
  }

  void AddRoot(GameObject& go) {
    roots_.push_back(&go);
    if (record_) record_->ops.push_back({Blueprint::Step::Root, false, ordinals_.at(&go)});
  }
  [[nodiscard]] const std::vector<GameObject*>& roots() const { return roots_; }
  void Discard() {
    if (rt_)
      for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) rt_->DiscardDetached(**it);
    roots_.clear();
  }

  // FindInRoots' answer through an index built once the objects exist, so resolving N references
  // costs O(N), not O(N x objects).
  GameObject* FindObject(std::string_view path) override {
    if (replay_ && findsHold_) {
      // The same lookups come in the same order as when the blueprint was made.
      if (nextFind_ < replay_->finds.size() && replay_->finds[nextFind_].path == path) {
        const std::int32_t o = replay_->finds[nextFind_++].object;
        return o < 0 ? nullptr : made_[static_cast<std::size_t>(o)];
      }
      findsHold_ = false;
    }
    GameObject* found = FindIndexed(path);
    if (record_) record_->finds.push_back({std::string(path), found ? static_cast<std::int32_t>(ordinals_.at(found)) : -1});
    return found;
  }

  // Records what this build does into bp (a build without a runtime: the check at load).
  void Record(Blueprint& bp) { record_ = &bp; }
  // Sizes each recorded object's lists from what it ended up with; after a build that succeeded.
  void FinishRecord() {
    for (std::size_t i = 0; i < record_->objects.size() && i < owned_.size(); ++i) {
      record_->objects[i].components = static_cast<std::uint32_t>(owned_[i]->components_.size());
      record_->objects[i].children = static_cast<std::uint32_t>(owned_[i]->transform().children_.size());
    }
    record_ = nullptr;
  }

  // Makes what bp recorded, step by step; the caller runs Finish.
  void Replay(const Blueprint& bp) {
    replay_ = &bp;
    made_.reserve(bp.objects.size());
    fixes_.reserve(bp.fixes);
    GameObject* go = nullptr;
    Component* component = nullptr;
    std::uint32_t file = static_cast<std::uint32_t>(-1);  // the text file_ holds
    for (const Blueprint::Op& op : bp.ops) {
      switch (op.step) {
        case Blueprint::Step::Object: {
          const Blueprint::Object& o = bp.objects[op.index];
          ++nodes_;
          go = &NewObject(o.name, o.rect);
          made_.push_back(go);
          go->components_.reserve(o.components);
          Transform& t = go->transform();
          t.children_.reserve(o.children);
          if (o.parent >= 0) {
            Transform* parent = &made_[static_cast<std::size_t>(o.parent)]->transform();
            t.parent_ = parent;
            parent->children_.push_back(&t);
          }
          go->activeSelf_ = o.active;
          go->tag = o.tag;
          go->layer = o.layer;
          t.SetLocalPosition(o.position);
          t.SetLocalRotation(o.rotation);
          t.SetLocalScale(o.scale);
          if (o.rect) {
            RectTransform& r = *go->rectTransform();
            r.anchoredPosition = o.anchoredPosition;
            r.sizeDelta = o.sizeDelta;
            r.anchorMin = o.anchorMin;
            r.anchorMax = o.anchorMax;
            r.pivot = o.pivot;
          }
          break;
        }
        case Blueprint::Step::Component: {
          const TypeInfo& type = *bp.components[op.index];
          component = go->Attach(type.create(), type);
          break;
        }
        case Blueprint::Step::Enabled:
          component->enabled_ = op.flag;
          break;
        case Blueprint::Step::Field: {
          const Blueprint::Field& f = bp.fields[op.index];
          if (f.file != file) {
            file = f.file;
            file_ = bp.texts[f.file];
          }
          placeRef_ = &bp.texts[f.place];
          try {
            f.owner->fields[f.index].load(*component, *f.value, *this);
          } catch (const ContentError& e) {
            At(*placeRef_, e.what());
          }
          break;
        }
        case Blueprint::Step::Rename: {
          const Blueprint::Rename& r = bp.renames[op.index];
          made_[r.object]->name = r.name;
          break;
        }
        case Blueprint::Step::Activate:
          made_[op.index]->activeSelf_ = op.flag;
          break;
        case Blueprint::Step::Root:
          AddRoot(*made_[op.index]);
          break;
      }
    }
  }

 private:
  GameObject* FindIndexed(std::string_view path) {
    if (indexedNodes_ != nodes_ || indexedRoots_ != roots_.size()) BuildIndex();
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    auto at = index_.find(Key{0, path.substr(0, slash)});
    if (at == index_.end()) return nullptr;
    if (slash == std::string_view::npos) return at->second.object;
    path.remove_prefix(slash + 1);
    // As Transform::Find: a segment at a time, an empty rest ends the walk.
    while (!path.empty()) {
      slash = path.find('/');
      at = index_.find(Key{at->second.id, path.substr(0, slash)});
      if (at == index_.end()) return nullptr;
      path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at->second.object;
  }
 public:
  void Defer(std::function<void()> fix) override {
    // Fixes name their file by index: a build has few files and many references.
    if (lastFixFile_ >= fixFiles_.size() || fixFiles_[lastFixFile_] != file_) {
      lastFixFile_ = static_cast<std::size_t>(std::find(fixFiles_.begin(), fixFiles_.end(), file_) - fixFiles_.begin());
      if (lastFixFile_ == fixFiles_.size()) fixFiles_.push_back(file_);
    }
    fixes_.emplace_back(lastFixFile_, std::move(fix));
  }
  [[nodiscard]] std::string Place() const override { return CurrentPlace(); }
  void Charge(std::size_t bytes) override {
    bytes_ += bytes;
    if (bytes_ > kMaxBytesPerBuild)
      Fail(fmt::format("more than {} bytes of names, strings and lists in one scene or template (includes that fan out?)",
                       kMaxBytesPerBuild));
  }

 private:
  // Paths as FindInRoots walks them: a root path resolves in the first root of that name where the
  // rest resolves, and below a root each segment takes the first child of that name. The index is
  // a trie of those paths (node 0 is above the roots), each node holding the first object reached.
  struct Key {
    std::uint32_t parent;
    std::string_view name;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const noexcept {
      return std::hash<std::string_view>{}(k.name) ^ (static_cast<std::size_t>(k.parent) * 0x9E3779B97F4A7C15ull);
    }
  };
  struct Entry {
    std::uint32_t id;
    GameObject* object;
  };

  void BuildIndex() {
    index_.clear();
    std::uint32_t next = 1;
    std::vector<std::pair<const Transform*, std::uint32_t>> stack;
    for (GameObject* r : roots_) {
      auto [it, added] = index_.try_emplace(Key{0, r->name}, Entry{next, r});
      if (added) ++next;
      stack.emplace_back(&r->transform(), it->second.id);
      while (!stack.empty()) {
        auto [t, id] = stack.back();
        stack.pop_back();
        std::unordered_set<std::string_view> seen;  // only the first child of a name is reachable
        for (Transform* c : t->children()) {
          const std::string& name = c->gameObject().name;
          if (!seen.insert(name).second) continue;
          auto [cit, cadded] = index_.try_emplace(Key{id, name}, Entry{next, &c->gameObject()});
          if (cadded) ++next;
          stack.emplace_back(c, cit->second.id);
        }
      }
    }
    indexedNodes_ = nodes_;
    indexedRoots_ = roots_.size();
  }

  void RecordObject(const GameObject& go) {
    const auto ordinal = static_cast<std::uint32_t>(record_->objects.size());
    ordinals_.emplace(&go, ordinal);
    record_->ops.push_back({Blueprint::Step::Object, false, ordinal});
    Blueprint::Object& o = record_->objects.emplace_back();
    o.name = go.name;
    if (const Transform* p = go.transform().parent_) o.parent = static_cast<std::int32_t>(ordinals_.at(&p->gameObject()));
    o.active = go.activeSelf_;
    o.tag = go.tag;
    o.layer = go.layer;
    const Transform& t = go.transform();
    o.position = t.localPosition();
    o.rotation = t.localRotation();
    o.scale = t.localScale();
    if (const RectTransform* r = go.rectTransform()) {
      o.rect = true;
      o.anchoredPosition = r->anchoredPosition;
      o.sizeDelta = r->sizeDelta;
      o.anchorMin = r->anchorMin;
      o.anchorMax = r->anchorMax;
      o.pivot = r->pivot;
    }
  }
  void RecordField(const TypeInfo& type, const FieldInfo& f, const nlohmann::json& value) {
    for (const TypeInfo* t = &type; t; t = t->base)
      if (!t->fields.empty() && &f >= t->fields.data() && &f < t->fields.data() + t->fields.size()) {
        record_->ops.push_back({Blueprint::Step::Field, false, static_cast<std::uint32_t>(record_->fields.size())});
        record_->fields.push_back({t, static_cast<std::uint32_t>(&f - t->fields.data()), &value, Text(file_), Text(place_)});
        return;
      }
    throw std::logic_error("a field outside its type");
  }
  std::uint32_t Text(const std::string& s) {
    auto [it, added] = texts_.try_emplace(s, static_cast<std::uint32_t>(record_->texts.size()));
    if (added) record_->texts.push_back(s);
    return it->second;
  }

  // Without a runtime the object gets a null runtime pointer, so nothing called during the check
  // may count on having one.
  GameObject& NewObject(std::string name, bool rect) {
    if (rt_) return rt_->NewDetachedObject(std::move(name), rect);
    owned_.push_back(std::unique_ptr<GameObject>(new GameObject(nullptr, std::move(name), rect)));
    return *owned_.back();
  }

  // "FILE: PLACE: what", or "FILE: what" at a file's root (no empty place between two colons).
  [[noreturn]] void Fail(const std::string& what) const { At(CurrentPlace(), what); }
  // The place being loaded: a replayed field's from the blueprint, else the walk's own.
  [[nodiscard]] const std::string& CurrentPlace() const { return placeRef_ ? *placeRef_ : place_; }
  [[noreturn]] void At(const std::string& place, const std::string& what) const {
    throw ContentError(file_ + ": " + (place.empty() ? "" : place + ": ") + what);
  }

  GameObject& Included(const nlohmann::json& j, const std::string& file, const std::string& place, Transform* parent,
                       int depth) {
    std::filesystem::path rel;
    if (j.contains("include")) {
      if (!j["include"].is_string()) Fail("\"include\" must be a file path");
      try {
        rel = SafeRelative(j["include"].get<std::string>(), "include");
      } catch (const ContentError& e) {
        Fail(e.what());
      }
    } else {
      if (!j["template"].is_string()) Fail("\"template\" must be a template name");
      std::string t = j["template"].get<std::string>();
      if (!content_.HasTemplate(t)) Fail("no template named '" + t + "'");
      rel = std::filesystem::path("templates") / (t + ".json");
    }
    for (auto& [k, v] : j.items())
      if (k != "include" && k != "template" && k != "name" && k != "active")
        Fail("an include may only override \"name\" and \"active\", not '" + k + "'");
    const nlohmann::json& inner = files_(rel);
    GameObject& go = Node(inner, rel.generic_string(), "", parent, depth + 1);
    file_ = file;
    place_ = place;
    if (j.contains("name")) {
      if (!j["name"].is_string()) Fail("\"name\" must be a string");
      go.name = j["name"].get<std::string>();
      Charge(go.name.size());
      if (record_) {
        record_->ops.push_back({Blueprint::Step::Rename, false, static_cast<std::uint32_t>(record_->renames.size())});
        record_->renames.push_back({ordinals_.at(&go), go.name});
      }
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) Fail("\"active\" must be true or false");
      go.activeSelf_ = j["active"].get<bool>();
      if (record_) record_->ops.push_back({Blueprint::Step::Activate, go.activeSelf_, ordinals_.at(&go)});
    }
    return go;
  }

  template <class V>
  void Value(V& out, const nlohmann::json& j, const std::string& place) {
    // The codec can ask for Place() while it loads, so place_ points at the value for that time.
    // On an error it isn't put back, since At throws and ends the build.
    std::string saved = place_;
    place_ = place;
    try {
      Codec<V>::Load(out, j, *this);
    } catch (const ContentError& e) {
      At(place, e.what());
    }
    place_ = saved;
  }

  void Apply(GameObject& go, const nlohmann::json& j, const std::string&, const std::string& place) {
    if (j.contains("active")) Value(go.activeSelf_, j["active"], place + "/active");
    if (j.contains("tag")) Value(go.tag, j["tag"], place + "/tag");
    if (j.contains("layer")) {
      const auto& l = j["layer"];
      if (l.is_string()) {
        int n = content_.LayerOf(l.get<std::string>());
        if (n < 0) At(place + "/layer", "unknown layer '" + l.get<std::string>() + "'");
        go.layer = n;
      } else {
        Value(go.layer, l, place + "/layer");
        if (go.layer < 0 || go.layer > 31) At(place + "/layer", "a layer is 0..31");
      }
    }
    Transform& t = go.transform();
    if (j.contains("position")) Value(t.EditLocalPosition(), j["position"], place + "/position");
    if (j.contains("rotation")) Value(t.EditLocalRotation(), j["rotation"], place + "/rotation");
    if (j.contains("scale")) Value(t.EditLocalScale(), j["scale"], place + "/scale");
    if (j.contains("rect")) {
      const auto& r = j["rect"];
      if (!r.is_object()) At(place + "/rect", "\"rect\" must be an object");
      for (auto& [k, v] : r.items())
        if (!kRectKeys.count(k))
          At(place + "/rect", "unknown key '" + k + "' (expected anchoredPosition, sizeDelta, anchorMin, anchorMax, pivot)");
      RectTransform& rt = *go.rectTransform();
      if (r.contains("anchoredPosition")) Value(rt.anchoredPosition, r["anchoredPosition"], place + "/rect/anchoredPosition");
      if (r.contains("sizeDelta")) Value(rt.sizeDelta, r["sizeDelta"], place + "/rect/sizeDelta");
      if (r.contains("anchorMin")) Value(rt.anchorMin, r["anchorMin"], place + "/rect/anchorMin");
      if (r.contains("anchorMax")) Value(rt.anchorMax, r["anchorMax"], place + "/rect/anchorMax");
      if (r.contains("pivot")) Value(rt.pivot, r["pivot"], place + "/rect/pivot");
    }
  }

  void Components(GameObject& go, const nlohmann::json& list, const std::string&, const std::string& place) {
    if (!list.is_array()) At(place, "\"components\" must be an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
      std::string cplace = place + "/" + std::to_string(i);
      const auto& c = list[i];
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        At(cplace, "a component must be an object with a \"type\"");
      if (++components_ > kMaxComponentsPerBuild)
        At(cplace, fmt::format("more than {} components in one scene or template (includes that fan out?)",
                               kMaxComponentsPerBuild));
      std::string typeName = c["type"].get<std::string>();
      const TypeInfo* type = TypeRegistry::Get().Find(typeName);
      if (!type) At(cplace + "/type", "unknown component type '" + TextExcerpt(typeName) + "'");
      if (!type->create) At(cplace + "/type", "component type '" + typeName + "' cannot be created from content");
      Component& ref = *go.Attach(type->create(), *type);  // the object is detached: no lifecycle yet
      if (record_) {
        record_->ops.push_back({Blueprint::Step::Component, false, static_cast<std::uint32_t>(record_->components.size())});
        record_->components.push_back(type);
      }
      for (auto& [k, v] : c.items()) {
        if (k == "type") continue;
        if (k == "enabled") {
          Value(ref.enabled_, v, cplace + "/enabled");
          if (record_) record_->ops.push_back({Blueprint::Step::Enabled, ref.enabled_, 0});
          continue;
        }
        const FieldInfo* f = type->FindField(k);
        if (!f) At(cplace + "/" + TextExcerpt(k), "'" + typeName + "' has no field '" + TextExcerpt(k) + "'");
        std::string fplace = cplace + "/" + k;
        place_ = fplace;
        if (record_) RecordField(*type, *f, v);
        try {
          f->load(ref, v, *this);
        } catch (const ContentError& e) {
          At(fplace, e.what());
        }
      }
    }
  }

  const Content& content_;
  Runtime* rt_;
  std::function<const nlohmann::json&(const std::filesystem::path&)> files_;
  std::string file_;
  std::string place_;
  std::size_t nodes_ = 0;  // objects and includes built so far, against kMaxObjectsPerBuild
  std::size_t components_ = 0;  // against kMaxComponentsPerBuild
  std::size_t bytes_ = 0;       // against kMaxBytesPerBuild
  std::unordered_map<Key, Entry, KeyHash> index_;  // FindObject's, built when first asked
  std::size_t indexedNodes_ = static_cast<std::size_t>(-1);
  std::size_t indexedRoots_ = 0;
  std::vector<std::unique_ptr<GameObject>> owned_;  // without a runtime only
  std::vector<GameObject*> roots_;
  std::vector<std::pair<std::size_t, std::function<void()>>> fixes_;  // file (in fixFiles_), fix
  std::vector<std::string> fixFiles_;
  std::size_t lastFixFile_ = 0;
  const std::string* placeRef_ = nullptr;  // while replaying a field
  // Recording a blueprint (without a runtime): each object's ordinal, the texts kept.
  Blueprint* record_ = nullptr;
  std::unordered_map<const GameObject*, std::uint32_t> ordinals_;
  std::unordered_map<std::string, std::uint32_t> texts_;
  // Replaying one: the objects made so far, by ordinal, and the next recorded lookup.
  const Blueprint* replay_ = nullptr;
  std::vector<GameObject*> made_;
  std::size_t nextFind_ = 0;
  bool findsHold_ = true;
};

namespace {

// Line and column (from 1) of a byte offset.
std::pair<std::size_t, std::size_t> LineColumn(std::string_view text, std::size_t offset) {
  std::size_t line = 1, col = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return {line, col};
}

// Refuses nesting deeper than kMaxJsonDepth before the parser builds anything: printing, copying
// and comparing a parsed value recurse, so a deep document would overflow the stack later. Brackets
// inside strings and comments do not count; anything else malformed is left to the parser.
void CheckJsonDepth(std::string_view text, const std::string& file) {
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      // Stops on the closing quote. A backslash skips the character after it, so an escaped quote
      // doesn't end the string.
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      auto end = text.find("*/", i + 2);
      // end + 1 is the closing '/', and the outer loop then steps past it. A comment that never
      // closes ends the scan.
      i = end == std::string_view::npos ? text.size() : end + 1;
    } else if (c == '[' || c == '{') {
      // 256 open brackets are accepted and the 257th throws.
      if (++depth > kMaxJsonDepth) {
        auto [line, col] = LineColumn(text, i);
        throw ContentError(fmt::format("{}:{}:{}: nested more than {} levels deep", file, line, col, kMaxJsonDepth));
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
}

}  // namespace

nlohmann::json ParseJsonWithComments(std::string_view text, const std::string& file) {
  // Has to come before the parse, which would otherwise already have built the deep value.
  CheckJsonDepth(text, file);
  try {
    // The last two arguments make the parser throw on errors and skip comments.
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
  } catch (const nlohmann::json::out_of_range& e) {
    // A number too large for any numeric type ("1E999999"): no position is given for it.
    std::string what = e.what();
    auto pos = what.find("number overflow");
    // Drops the library's own prefix and keeps the text from "number overflow" on; if that phrase
    // is absent the whole message is used.
    throw ContentError(fmt::format("{}: {}", file, pos == std::string::npos ? what : what.substr(pos)));
  } catch (const nlohmann::json::parse_error& e) {
    // Turn the byte offset into a line and column.
    auto [line, col] = LineColumn(text, e.byte == 0 ? 0 : e.byte - 1);
    std::string what = e.what();
    auto pos = what.find("syntax error");
    throw ContentError(fmt::format("{}:{}:{}: {}", file, line, col, pos == std::string::npos ? what : what.substr(pos)));
  }
}

// Returns the cached file, or reads and parses it first. A file that fails to read or parse throws
// before it is stored. The reference stays good as more files are added, which callers rely on
// while they load includes.
const Content::File& Content::ParsedFile(const std::filesystem::path& relative) const {
  // The generic form uses '/' on every platform, which matches the keys of the in-memory map.
  std::string key = relative.generic_string();
  auto it = files_.find(key);
  if (it != files_.end()) return it->second;
  std::string text;
  if (memory_) {
    auto m = memory_->find(key);
    if (m == memory_->end()) throw ContentError(key + ": file not found");
    text = m->second;
  } else {
    text = ReadFile(PathInsideContent(dir_, relative, key));
  }
  if (text.size() > kMaxFileBytes)
    throw ContentError(fmt::format("{}: {} bytes is more than a content file may hold ({} bytes)", key, text.size(),
                                   kMaxFileBytes));
  File f{relative, ParseJsonWithComments(text, key)};
  return files_.emplace(key, std::move(f)).first->second;
}

// Returns a copy, while the parsed file stays in the cache: a second call doesn't see changes made
// on disk in between.
nlohmann::json Content::ReadJson(const std::filesystem::path& relative) const {
  return ParsedFile(SafeRelative(relative.generic_string(), "file")).json;
}

std::shared_ptr<const Content> Content::Load(const std::filesystem::path& dir) {
  auto c = std::shared_ptr<Content>(new Content());
  c->dir_ = dir;
  return Finish(std::move(c));
}

std::shared_ptr<const Content> Content::LoadFromMemory(const std::map<std::string, std::string>& files) {
  auto c = std::shared_ptr<Content>(new Content());
  // Points at the caller's map, which need not outlive this call, so it is cleared on both ways
  // out. Scenes and templates built later find their files in files_, where the check has put
  // them.
  c->memory_ = &files;
  try {
    auto done = Finish(c);
    c->memory_ = nullptr;
    return done;
  } catch (...) {
    c->memory_ = nullptr;
    throw;
  }
}

std::shared_ptr<const Content> Content::Finish(std::shared_ptr<Content> c) {
  const std::filesystem::path& dir = c->dir_;
  const nlohmann::json& project = c->ParsedFile("project.json").json;
  auto fail = [](const std::string& place, const std::string& what) {
    throw ContentError("project.json: " + place + ": " + what);
  };
  if (!project.is_object()) fail("", "the project file must be a JSON object");
  if (!project.contains("scenes") || !project["scenes"].is_array() || project["scenes"].empty())
    fail("/scenes", "a non-empty list of scene names is required");
  for (std::size_t i = 0; i < project["scenes"].size(); ++i) {
    const auto& s = project["scenes"][i];
    if (!s.is_string() || s.get<std::string>().empty()) fail("/scenes/" + std::to_string(i), "a scene name");
    std::string name = s.get<std::string>();
    // Called only for its checks. The name becomes part of a path, so "menus/main" is fine and
    // leads to scenes/menus/main.json, while "../main" is refused.
    SafeRelative(name, "scene");
    c->scenes_.push_back(name);
    c->sceneFiles_[name] = "scenes/" + name + ".json";
  }
  if (project.contains("templates")) {
    const auto& t = project["templates"];
    if (!t.is_array()) fail("/templates", "a list of template names");
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (!t[i].is_string()) fail("/templates/" + std::to_string(i), "a template name");
      std::string name = t[i].get<std::string>();
      SafeRelative(name, "template");
      c->templateFiles_[name] = "templates/" + name + ".json";
    }
  }
  // Entered before the project's own layers, so the project file may give "Default" another
  // number.
  c->layers_["Default"] = 0;
  if (project.contains("layers")) {
    const auto& l = project["layers"];
    if (!l.is_object()) fail("/layers", "an object of layer name to number");
    for (auto& [name, v] : l.items()) {
      if (!v.is_number_integer() || v.get<int>() < 0 || v.get<int>() > 31) fail("/layers/" + name, "a layer number 0..31");
      c->layers_[name] = v.get<int>();
    }
  }
  std::error_code ec;
  bool hasSettings = c->memory_ ? c->memory_->count("settings.json") > 0 : std::filesystem::exists(dir / "settings.json", ec);
  if (hasSettings) c->settings_ = c->ParsedFile("settings.json").json;

  // Build every scene and template once, without a runtime, to report bad content now.
  c->Check();
  return c;
}

void Content::Check() {
  const Content* saved = g_loading;
  g_loading = this;
  try {
    std::set<std::string_view> checked;  // a scene listed twice is built once
    for (const auto& name : scenes_) {
      if (!checked.insert(name).second) continue;
      auto bp = std::make_shared<Blueprint>();
      ContentBuilder b(*this, nullptr, Files());
      b.Record(*bp);
      BuildSceneWith(b, name);
      b.FinishRecord();
      sceneBlueprints_[name] = std::move(bp);
    }
    for (const auto& [name, file] : templateFiles_) {
      auto bp = std::make_shared<Blueprint>();
      ContentBuilder b(*this, nullptr, Files());
      b.Record(*bp);
      BuildTemplateWith(b, name);
      b.FinishRecord();
      templateBlueprints_[name] = std::move(bp);
    }
  } catch (...) {
    g_loading = saved;
    throw;
  }
  g_loading = saved;
}

std::function<const nlohmann::json&(const std::filesystem::path&)> Content::Files() const {
  // The explicit return type matters: without it the lambda would return a copy, and the reference
  // handed out would refer to a temporary. The function captures this and must not outlive the
  // content.
  return [this](const std::filesystem::path& p) -> const nlohmann::json& { return ParsedFile(p).json; };
}

std::vector<GameObject*> Content::BuildScene(Runtime& rt, std::string_view name) const {
  ContentBuilder b(*this, &rt, Files());
  if (!BuildFromBlueprint(b, sceneBlueprints_, name)) BuildSceneWith(b, name);
  return b.roots();
}

GameObject& Content::BuildTemplate(Runtime& rt, std::string_view name) const {
  ContentBuilder b(*this, &rt, Files());
  if (BuildFromBlueprint(b, templateBlueprints_, name)) return *b.roots().front();
  return BuildTemplateWith(b, name);
}

bool Content::BuildFromBlueprint(ContentBuilder& b,
                                 const std::map<std::string, std::shared_ptr<const Blueprint>, std::less<>>& from,
                                 std::string_view name) const {
  auto it = from.find(name);
  if (it == from.end()) return false;
  try {
    b.Replay(*it->second);
    b.Finish();
  } catch (...) {
    b.Discard();
    throw;
  }
  return true;
}

void Content::BuildSceneWith(ContentBuilder& b, std::string_view name) const {
  auto it = sceneFiles_.find(name);
  if (it == sceneFiles_.end()) throw ContentError(fmt::format("no scene named '{}'", name));
  const File& f = ParsedFile(it->second);
  const auto& j = f.json;
  auto fail = [&](const std::string& place, const std::string& what) {
    throw ContentError(it->second + ": " + (place.empty() ? "" : place + ": ") + what);
  };
  if (!j.is_object()) fail("", "a scene file must be a JSON object");
  for (auto& [k, v] : j.items())
    if (k != "objects" && k != "name") fail("/" + k, "unknown key (expected \"objects\")");
  if (!j.contains("objects") || !j["objects"].is_array()) fail("/objects", "a list of objects is required");
  try {
    for (std::size_t i = 0; i < j["objects"].size(); ++i)
      b.AddRoot(b.Node(j["objects"][i], it->second, "/objects/" + std::to_string(i), nullptr));
    b.Finish();
  } catch (...) {
    b.Discard();
    throw;
  }
}

GameObject& Content::BuildTemplateWith(ContentBuilder& b, std::string_view name) const {
  auto it = templateFiles_.find(name);
  if (it == templateFiles_.end()) throw ContentError(fmt::format("no template named '{}'", name));
  const File& f = ParsedFile(it->second);
  GameObject* root = nullptr;
  try {
    root = &b.Node(f.json, it->second, "", nullptr);
    // Must come before Finish, or references inside the template would find no root to search.
    b.AddRoot(*root);
    b.Finish();
  } catch (...) {
    b.Discard();
    throw;
  }
  return *root;
}

bool Content::HasScene(std::string_view name) const { return sceneFiles_.count(name) > 0; }
bool Content::HasTemplate(std::string_view name) const { return templateFiles_.count(name) > 0; }

int Content::LayerOf(std::string_view name) const {
  auto it = layers_.find(name);
  return it == layers_.end() ? -1 : it->second;
}

std::string Content::LayerName(int layer) const {
  // Names are visited in sorted order, so if two share a number the first one alphabetically is
  // returned. A number without a name comes back as text, 7 as "7".
  for (auto& [name, n] : layers_)
    if (n == layer) return name;
  return std::to_string(layer);
}

const Content* Content::Current() {
  // While content is being checked, lookups must use its own layers, even if a runtime with other
  // content is running. With neither, the result is null.
  if (g_loading) return g_loading;
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? rt->content() : nullptr;
}

}  // namespace vh
