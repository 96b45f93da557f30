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

// Builds object trees from JSON nodes and resolves references once every object exists. With a
// runtime the objects are the runtime's, detached until it attaches them; without one (the check at
// load) they belong to the builder and go with it.
class ContentBuilder final : public LoadContext {
 public:
  ContentBuilder(const Content& content, Runtime* rt, std::function<const nlohmann::json&(const std::filesystem::path&)> files)
      : content_(content), rt_(rt), files_(std::move(files)) {}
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
    for (auto& [file, fix] : fixes_) {
      file_ = file;
      try {
        fix();
      } catch (const ContentError& e) {
        throw ContentError(file + ": " + e.what());
      }
    }
    fixes_.clear();
  }

  void AddRoot(GameObject& go) { roots_.push_back(&go); }
  [[nodiscard]] const std::vector<GameObject*>& roots() const { return roots_; }
  void Discard() {
    if (rt_)
      for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) rt_->DiscardDetached(**it);
    roots_.clear();
  }

  // FindInRoots' answer through an index built once the objects exist, so resolving N references
  // costs O(N), not O(N x objects).
  GameObject* FindObject(std::string_view path) override {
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
  void Defer(std::function<void()> fix) override { fixes_.emplace_back(file_, std::move(fix)); }
  [[nodiscard]] std::string Place() const override { return place_; }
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

  GameObject& NewObject(std::string name, bool rect) {
    if (rt_) return rt_->NewDetachedObject(std::move(name), rect);
    owned_.push_back(std::unique_ptr<GameObject>(new GameObject(nullptr, std::move(name), rect)));
    return *owned_.back();
  }

  // "FILE: PLACE: what", or "FILE: what" at a file's root (no empty place between two colons).
  [[noreturn]] void Fail(const std::string& what) const { At(place_, what); }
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
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) Fail("\"active\" must be true or false");
      go.activeSelf_ = j["active"].get<bool>();
    }
    return go;
  }

  template <class V>
  void Value(V& out, const nlohmann::json& j, const std::string& place) {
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
      for (auto& [k, v] : c.items()) {
        if (k == "type") continue;
        if (k == "enabled") {
          Value(ref.enabled_, v, cplace + "/enabled");
          continue;
        }
        const FieldInfo* f = type->FindField(k);
        if (!f) At(cplace + "/" + TextExcerpt(k), "'" + typeName + "' has no field '" + TextExcerpt(k) + "'");
        std::string fplace = cplace + "/" + k;
        place_ = fplace;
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
  std::vector<std::pair<std::string, std::function<void()>>> fixes_;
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
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      auto end = text.find("*/", i + 2);
      i = end == std::string_view::npos ? text.size() : end + 1;
    } else if (c == '[' || c == '{') {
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
  CheckJsonDepth(text, file);
  try {
    return nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
  } catch (const nlohmann::json::out_of_range& e) {
    // A number too large for any numeric type ("1E999999"): no position is given for it.
    std::string what = e.what();
    auto pos = what.find("number overflow");
    throw ContentError(fmt::format("{}: {}", file, pos == std::string::npos ? what : what.substr(pos)));
  } catch (const nlohmann::json::parse_error& e) {
    // Turn the byte offset into a line and column.
    auto [line, col] = LineColumn(text, e.byte == 0 ? 0 : e.byte - 1);
    std::string what = e.what();
    auto pos = what.find("syntax error");
    throw ContentError(fmt::format("{}:{}:{}: {}", file, line, col, pos == std::string::npos ? what : what.substr(pos)));
  }
}

const Content::File& Content::ParsedFile(const std::filesystem::path& relative) const {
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

void Content::Check() const {
  const Content* saved = g_loading;
  g_loading = this;
  try {
    std::set<std::string_view> checked;  // a scene listed twice is built once
    for (const auto& name : scenes_) {
      if (!checked.insert(name).second) continue;
      ContentBuilder b(*this, nullptr, Files());
      BuildSceneWith(b, name);
    }
    for (const auto& [name, file] : templateFiles_) {
      ContentBuilder b(*this, nullptr, Files());
      BuildTemplateWith(b, name);
    }
  } catch (...) {
    g_loading = saved;
    throw;
  }
  g_loading = saved;
}

std::function<const nlohmann::json&(const std::filesystem::path&)> Content::Files() const {
  return [this](const std::filesystem::path& p) -> const nlohmann::json& { return ParsedFile(p).json; };
}

std::vector<GameObject*> Content::BuildScene(Runtime& rt, std::string_view name) const {
  ContentBuilder b(*this, &rt, Files());
  BuildSceneWith(b, name);
  return b.roots();
}

GameObject& Content::BuildTemplate(Runtime& rt, std::string_view name) const {
  ContentBuilder b(*this, &rt, Files());
  return BuildTemplateWith(b, name);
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
  for (auto& [name, n] : layers_)
    if (n == layer) return name;
  return std::to_string(layer);
}

const Content* Content::Current() {
  if (g_loading) return g_loading;
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? rt->content() : nullptr;
}

}  // namespace vh
