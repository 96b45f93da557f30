#include "toolkit/player_transparency_control.h"

#include <cmath>

#include "platform/input/input.h"
#include "platform/render/camera.h"

namespace vh {

void PlayerTransparencyControl::OnEnable() {
  if (setUp_) return;
  setUp_ = true;
  maskMaterial->SetTexture("_MaskTex", maskTexture);
  maskMaterial->SetFloat("_MaskRadius", maskRadius);
}

void PlayerTransparencyControl::Update() {
  glm::vec3 p(0.0f);
  if (Input::touchCount() > 0) {
    // The camera is looked up each frame: a level may switch cameras while the mask runs.
    if (Camera* camera = Camera::main()) {
      const glm::vec2 touch = Input::GetTouch(0).position;
      p = camera->ScreenToWorldPoint({touch.x, touch.y, std::abs(camera->transform().position().z)});
    }
  }
  maskMaterial->SetVector("_MaskPos", glm::vec4(p, 1.0f));
}

}  // namespace vh
