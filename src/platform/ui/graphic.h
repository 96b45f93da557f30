#pragma once
// What the UI draws and what the pointer hits: a coloured rectangle on a canvas. Images and texts are
// graphics.
#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace vh {

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};      // r, g, b, a in 0..1
  bool raycastTarget = true;  // catches the pointer, and so hides whatever lies under it
};

// Registers Graphic with the type registry.
void RegisterGraphic();

}  // namespace vh
