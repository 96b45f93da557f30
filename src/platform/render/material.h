#pragma once
// A material: a shader name, a main colour and named float, vector (colour) and texture properties
// that game code sets by name ("_MaskPos", "_MaskRadius", "_MaskTex"). The desktop renderer reads it;
// nothing here draws.
//
// A material is a component, so that renderers, game fields (`Ref<Material>`) and the sky refer to
// it by object path like to anything else in a scene, and it goes away with its scene. In content:
//
//   {"type": "Material", "shader": "Unlit/Color", "color": [1, 0.2, 0.2, 1],
//    "properties": {"_MaskRadius": 0.1, "_MaskPos": [0, 0, 0, 1], "_MaskTex": "HoleMask"}}
//   {"type": "Material", "asset": "NightSky"}   // copies content/materials/NightSky.json, then the
//                                                // fields after it in the same object apply on top
//
// A material file holds the same keys as the component ("shader", "color", "properties").
// A renderer with no material reference draws with a Material on its own object.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/runtime.h"

namespace vh {

struct MaterialProperty {
  enum class Kind : std::uint8_t { Float, Vector, Texture };
  std::string name;
  Kind kind = Kind::Float;
  float f = 0.0f;
  glm::vec4 v{0.0f};
  std::string texture;  // a texture name, resolved by the renderer
};

// The "properties" field: named values, set from content as numbers, arrays of 3 or 4 numbers, or
// texture names.
class MaterialProperties {
 public:
  [[nodiscard]] const MaterialProperty* Find(std::string_view name) const;
  MaterialProperty& Slot(std::string_view name, MaterialProperty::Kind kind);
  [[nodiscard]] const std::vector<MaterialProperty>& all() const { return list_; }

 private:
  std::vector<MaterialProperty> list_;
};

class Material : public Component {
 public:
  static constexpr const char* kColorProperty = "_Color";

  std::string shader = "Standard";  // e.g. "Unlit/Color"
  glm::vec4 color{1.0f};            // RGBA 0..1, also reachable as "_Color"
  std::string asset;                // the material file this one was loaded from ("" if none)
  MaterialProperties properties;

  // A new material in the current scene (on an object of its own, gone with the scene).
  static Material* Create(std::string shaderName);
  // Copies shader, colour and properties of another material (the engine's CopyPropertiesFromMaterial).
  void CopyPropertiesFromMaterial(const Material& other);
  // Loads content/materials/NAME.json over this material; throws ContentError.
  void LoadAsset(const std::string& name);

  void SetFloat(std::string_view name, float value);
  [[nodiscard]] float GetFloat(std::string_view name) const;  // 0 when unset
  void SetVector(std::string_view name, const glm::vec4& value);
  [[nodiscard]] glm::vec4 GetVector(std::string_view name) const;  // zero when unset
  void SetColor(std::string_view name, const glm::vec4& value) { SetVector(name, value); }
  [[nodiscard]] glm::vec4 GetColor(std::string_view name) const { return GetVector(name); }
  void SetTexture(std::string_view name, std::string texture);
  [[nodiscard]] std::string GetTexture(std::string_view name) const;
  [[nodiscard]] bool HasProperty(std::string_view name) const;

  // Bumped by every change through the calls above, for a renderer's cache.
  [[nodiscard]] std::uint64_t version() const { return version_; }

 private:
  std::uint64_t version_ = 0;
};

template <>
struct Codec<MaterialProperties> {
  static std::string TypeName() { return "properties"; }
  static void Load(MaterialProperties& v, const nlohmann::json& j, LoadContext& ctx);
  static std::string Text(const MaterialProperties& v);
  static void Parse(MaterialProperties&, std::string_view) { throw ValueError("properties cannot be set from text"); }
};

// The "asset" field: loading it copies the named material file into the material.
struct MaterialAssetField {
  Material& material;
};
template <>
struct Codec<MaterialAssetField> {
  static std::string TypeName() { return "string"; }
  static void Load(MaterialAssetField v, const nlohmann::json& j, LoadContext& ctx);
  static std::string Text(MaterialAssetField v) { return v.material.asset; }
  static void Parse(MaterialAssetField v, std::string_view s);
};

// Registers Material with the type registry.
void RegisterMaterial();

}  // namespace vh
