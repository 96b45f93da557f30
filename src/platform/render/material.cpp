/*
 * Loads materials from JSON and gives access to their values by name. Named values share one list:
 * Find searches it for reading, Slot finds or appends an entry for writing, and an entry's kind
 * says which of its value members counts. LoadAsset reads a file under materials/ and passes each
 * key to a codec, which writes over the current state. The name "_Color" leads to the color member
 * in the vector calls, while other names go to the list. The setters, the copy and a finished
 * asset load raise version_.
 */
#include "platform/render/material.h"

#include "platform/core/content.h"
#include "platform/core/reflection.h"

namespace vh {
namespace {

// The context for a material file, which is read apart from any scene: object lookups find
// nothing, and Defer runs its fix at once because no later pass over this local context would run
// it.
class NoContext final : public LoadContext {
 public:
  GameObject* FindObject(std::string_view) override { return nullptr; }
  void Defer(std::function<void()> fix) override { fix(); }
  [[nodiscard]] std::string Place() const override { return ""; }
};

// The JSON type picks the kind, so loading a string over a name that held a number turns it into a
// texture.
void LoadPropertyValue(MaterialProperties& props, const std::string& name, const nlohmann::json& v) {
  if (v.is_number()) {
    props.Slot(name, MaterialProperty::Kind::Float).f = FiniteFloat(v);
  } else if (v.is_string()) {
    props.Slot(name, MaterialProperty::Kind::Texture).texture = v.get<std::string>();
  } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    // Alpha starts at 1, so [0.2, 0.4, 0.6] loads as (0.2, 0.4, 0.6, 1). The vector is filled
    // before Slot is called, so a bad element leaves the list as it was.
    glm::vec4 out(0.0f, 0.0f, 0.0f, 1.0f);
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (!v[i].is_number()) throw ContentError("'" + name + "': expected an array of 3 or 4 numbers, found " + JsonExcerpt(v));
      out[static_cast<int>(i)] = FiniteFloat(v[i]);
    }
    props.Slot(name, MaterialProperty::Kind::Vector).v = out;
  } else {
    throw ContentError("'" + name + "': a property is a number, an array of 3 or 4 numbers or a texture name, found " +
                       JsonExcerpt(v));
  }
}

}  // namespace

const MaterialProperty* MaterialProperties::Find(std::string_view name) const {
  for (const auto& p : list_)
    if (p.name == name) return &p;
  return nullptr;
}

// The returned reference, like a pointer from Find, holds only until a call appends a new name,
// which may move the list's storage.
MaterialProperty& MaterialProperties::Slot(std::string_view name, MaterialProperty::Kind kind) {
  for (auto& p : list_)
    if (p.name == name) {
      // Only the kind changes here; the other values stay. After SetFloat("_A", 2) and
      // SetTexture("_A", "x"), f is still 2 but GetFloat gives 0.
      p.kind = kind;
      return p;
    }
  MaterialProperty p;
  p.name = std::string(name);
  p.kind = kind;
  list_.push_back(std::move(p));
  return list_.back();
}

Material* Material::Create(std::string shaderName) {
  // The object name is built from shaderName before the move below empties it.
  GameObject& go = Runtime::Current().CreateObject("Material (" + shaderName + ")");
  go.SetActive(false);  // a holder, not a scene object: keeps it out of active-object searches
  auto* m = go.AddComponent<Material>();
  m->shader = std::move(shaderName);
  return m;
}

// The asset name is not copied. The version counts on from this material's own number, since
// taking over the other's could repeat one that a cache has already seen.
void Material::CopyPropertiesFromMaterial(const Material& other) {
  shader = other.shader;
  color = other.color;
  properties = other.properties;
  ++version_;
}

// Lays the file over the current state: a key the file lacks keeps its value, and properties merge
// by name.
void Material::LoadAsset(const std::string& name) {
  // An empty name only drops the link to a file; shader, colour and properties stay.
  if (name.empty()) {
    asset.clear();
    return;
  }
  // Keeps the path below materials/. The test is broad: "a..b" is refused too, while "sky/Night"
  // passes and reads materials/sky/Night.json.
  if (name.find("..") != std::string::npos || name.front() == '/')
    throw ContentError("'" + name + "' is not a material name");
  const Content* content = Content::Current();
  if (!content) throw ContentError("no content to read material '" + name + "' from");
  std::string file = "materials/" + name + ".json";
  nlohmann::json j;
  try {
    j = content->ReadJson(file);
  } catch (const ContentError& e) {
    throw ContentError("material '" + name + "': " + e.what());
  }
  // Always throws, so code after a call to it does not run. A message reads like
  // "materials/NightSky.json: /color: ...".
  auto fail = [&](const std::string& place, const std::string& what) {
    throw ContentError(file + ": " + place + ": " + what);
  };
  if (!j.is_object()) fail("/", "a material file must be a JSON object");
  NoContext ctx;
  for (auto& [k, v] : j.items()) {
    try {
      if (k == "shader") Codec<std::string>::Load(shader, v, ctx);
      else if (k == "color") Codec<glm::vec4>::Load(color, v, ctx);
      else if (k == "properties") Codec<MaterialProperties>::Load(properties, v, ctx);
      else fail("/" + k, "unknown key (expected shader, color, properties)");
    } catch (const ContentError& e) {
      // Errors from fail above are caught here as well and already start with the file path, so
      // they pass unchanged; wrapping them again would print the path twice.
      if (std::string(e.what()).rfind(file, 0) == 0) throw;
      fail("/" + k, e.what());
    }
  }
  asset = name;
  ++version_;
}

void Material::SetFloat(std::string_view name, float value) {
  properties.Slot(name, MaterialProperty::Kind::Float).f = value;
  ++version_;
}

float Material::GetFloat(std::string_view name) const {
  const MaterialProperty* p = properties.Find(name);
  // A property of another kind reads as unset, with no conversion.
  return p && p->kind == MaterialProperty::Kind::Float ? p->f : 0.0f;
}

void Material::SetVector(std::string_view name, const glm::vec4& value) {
  if (name == kColorProperty) color = value;
  else properties.Slot(name, MaterialProperty::Kind::Vector).v = value;
  ++version_;
}

glm::vec4 Material::GetVector(std::string_view name) const {
  if (name == kColorProperty) return color;
  const MaterialProperty* p = properties.Find(name);
  return p && p->kind == MaterialProperty::Kind::Vector ? p->v : glm::vec4(0.0f);
}

void Material::SetTexture(std::string_view name, std::string texture) {
  properties.Slot(name, MaterialProperty::Kind::Texture).texture = std::move(texture);
  ++version_;
}

std::string Material::GetTexture(std::string_view name) const {
  const MaterialProperty* p = properties.Find(name);
  return p && p->kind == MaterialProperty::Kind::Texture ? p->texture : std::string();
}

// True for a property of any kind, so a getter for another kind can still return its zero or empty
// value.
bool Material::HasProperty(std::string_view name) const { return name == kColorProperty || properties.Find(name); }

// Adds to what v holds instead of replacing it. This lets "properties" after "asset" change one
// value and keep the rest from the file.
void Codec<MaterialProperties>::Load(MaterialProperties& v, const nlohmann::json& j, LoadContext&) {
  if (!j.is_object()) ThrowTypeError(j, "an object of property name to value");
  for (auto& [name, value] : j.items()) LoadPropertyValue(v, name, value);
}

std::string Codec<MaterialProperties>::Text(const MaterialProperties& v) {
  std::string s = "{";
  for (const auto& p : v.all()) {
    // The string holds just the brace before the first entry, so a length above 1 means a comma is
    // due, as in {_MaskRadius: 0.1, _MaskTex: HoleMask}.
    s += (s.size() > 1 ? ", " : "") + p.name + ": ";
    switch (p.kind) {
      case MaterialProperty::Kind::Float: s += FormatFloat(p.f); break;
      case MaterialProperty::Kind::Vector: s += Codec<glm::vec4>::Text(p.v); break;
      case MaterialProperty::Kind::Texture: s += p.texture; break;
    }
  }
  return s + "}";
}

// v is passed by value but holds a reference, so the load reaches the real material.
void Codec<MaterialAssetField>::Load(MaterialAssetField v, const nlohmann::json& j, LoadContext&) {
  if (!j.is_string()) ThrowTypeError(j, "a material name (a file under materials/)");
  v.material.LoadAsset(j.get<std::string>());
}

void Codec<MaterialAssetField>::Parse(MaterialAssetField v, std::string_view s) {
  try {
    v.material.LoadAsset(std::string(s));
  } catch (const ContentError& e) {
    // Parse reports bad text as ValueError, so the content error is changed to that type with its
    // message kept.
    throw ValueError(e.what());
  }
}

void RegisterMaterial() {
  auto& r = TypeRegistry::Get();
  // Content applies fields in key order, so "asset" comes before the fields that refine it.
  r.Register<Material>("Material")
      .Field("asset", [](Material& m) { return MaterialAssetField{m}; })
      .Field("shader", &Material::shader)
      .Field("color", &Material::color)
      .Field("properties", &Material::properties);
}

}  // namespace vh
