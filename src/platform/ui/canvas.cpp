/*
 * Fits root canvases to the reference area, converts points between screen pixels and canvas
 * units, and finds the canvas that governs an object.
 */
#include "platform/ui/canvas.h"

#include "platform/core/reflection.h"
#include "platform/core/runtime.h"

namespace vh {

void Canvas::Awake() {
  RectTransform* rect = gameObject().rectTransform();
  if (!rect) return;
  Transform* parent = rect->parent();
  // Only a parent with a RectTransform counts as nesting; under a plain Transform the canvas is
  // still stretched.
  if (parent && dynamic_cast<RectTransform*>(parent)) return;  // a nested canvas keeps its layout
  rect->anchorMin = glm::vec2(0.0f);
  rect->anchorMax = glm::vec2(1.0f);
  rect->sizeDelta = glm::vec2(0.0f);
  rect->anchoredPosition = glm::vec2(0.0f);
  rect->pivot = glm::vec2(0.5f);
}

glm::vec2 Canvas::ScreenToCanvas(const Runtime& rt, glm::vec2 screen) {
  const RuntimeConfig& c = rt.config();
  // Scales each axis separately: with a canvas 1000 wide on a screen 500 wide, x = 250 becomes
  // 500.
  return screen * c.canvasSize / c.screenSize;
}

glm::vec2 Canvas::CanvasToScreen(const Runtime& rt, glm::vec2 canvas) {
  const RuntimeConfig& c = rt.config();
  return canvas * c.screenSize / c.canvasSize;
}

Canvas* Canvas::RootCanvasOf(const GameObject& go) {
  Canvas* root = nullptr;
  // Keeps overwriting root while climbing, so the outermost enabled canvas wins.
  for (const Transform* t = &go.transform(); t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) root = c;
  return root;
}

void RegisterCanvas() {
  auto& r = TypeRegistry::Get();
  r.Register<Canvas>("Canvas").Field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace vh
