#pragma once
// The root of a UI tree. UI is laid out in canvas units on the portrait reference canvas
// (RuntimeConfig::canvasSize, origin bottom-left); screen pixels (RuntimeConfig::screenSize, origin
// bottom-left) map onto it by scaling each axis. Only graphics under an enabled canvas are drawn and
// can catch the pointer.
#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace vh {

class GameObject;
class Runtime;

class Canvas : public Component {
 public:
  int sortingOrder = 0;  // a canvas with a higher order is drawn, and hit, over lower ones

  // A root canvas covers the whole reference canvas: like the engine's screen-space canvas, its rect
  // is driven, whatever the content says.
  void Awake() override;

  [[nodiscard]] static glm::vec2 ScreenToCanvas(const Runtime& rt, glm::vec2 screen);
  [[nodiscard]] static glm::vec2 CanvasToScreen(const Runtime& rt, glm::vec2 canvas);
  // The outermost enabled canvas on the object or above it; nullptr when the object is on none.
  // Nested canvases sort with their root canvas.
  [[nodiscard]] static Canvas* RootCanvasOf(const GameObject& go);
};

// Registers Canvas with the type registry.
void RegisterCanvas();

}  // namespace vh
