/*
 * Keeps the sky material and colour in one static Settings, built with its defaults on first use,
 * which the accessors share.
 */
#include "platform/render/render_settings.h"

namespace vh {
namespace {

constexpr glm::vec4 kDefaultSkyColor{0.19f, 0.30f, 0.47f, 1.0f};

struct Settings {
  Ref<Material> skybox;
  glm::vec4 skyColor = kDefaultSkyColor;
};

Settings& Current() {
  static Settings s;
  return s;
}

}  // namespace

void RenderSettings::SetSkybox(Material* material) { Current().skybox = material; }
Material* RenderSettings::skybox() { return Current().skybox.get(); }
void RenderSettings::SetSkyColor(const glm::vec4& color) { Current().skyColor = color; }
glm::vec4 RenderSettings::skyColor() { return Current().skyColor; }
// Assigning a fresh Settings also covers fields added to the struct later.
void RenderSettings::Reset() { Current() = Settings{}; }

}  // namespace vh
