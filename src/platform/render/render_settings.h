#pragma once
// The scene-wide look the game switches at run time: the sky material (night or default sky), and
// the colour the desktop clears to when no sky is set.
//
// Process-wide, as the engine's static settings are. The sky is held weakly: it reads as null once
// its material's scene is unloaded, so a new scene starts with the plain sky colour until something
// sets a sky again (the level manager does in every "Gameplay" load).
#include <glm/glm.hpp>

#include "platform/render/material.h"

namespace vh {

class RenderSettings {
 public:
  static void SetSkybox(Material* material);
  [[nodiscard]] static Material* skybox();
  static void SetSkyColor(const glm::vec4& color);
  [[nodiscard]] static glm::vec4 skyColor();  // RGBA 0..1
  // Back to no sky and the default colour (for tests and a fresh run).
  static void Reset();
};

}  // namespace vh
