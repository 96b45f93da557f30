#pragma once
// A see-through mask that follows the touch: when first enabled the mask's texture and radius go to
// the mask material ("_MaskTex", "_MaskRadius"); every frame "_MaskPos" becomes the world point under
// the first touch, at a depth equal to the distance of the main camera from z = 0 (the absolute z of
// its position), or the world origin while no finger is down. The material's shader cuts the hole.
#include <string>

#include "platform/render/material.h"

namespace vh {

class PlayerTransparencyControl : public Component {
 public:
  Ref<Material> maskMaterial;  // with "_MaskTex", "_MaskRadius", "_MaskPos"
  std::string maskTexture;     // texture name, the mask's shape
  float maskRadius = 0.1f;     // in the shader's units

  void OnEnable() override;
  void Update() override;

 private:
  bool setUp_ = false;
};

}  // namespace vh
