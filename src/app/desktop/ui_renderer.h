#pragma once
// Draws the UI canvases of the running scene: images with their sprite shape and fill, texts,
// buttons and sliders with their hover, pressed and disabled looks, canvas-group opacity and the
// particle-image bursts. Canvases are drawn lowest sortingOrder first, each in hierarchy order.
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "app/desktop/font.h"
#include "app/desktop/ui_batch.h"

namespace vh {
class GameObject;
class Runtime;
class Selectable;
}  // namespace vh

namespace vh::desktop {

class UiRenderer {
 public:
  explicit UiRenderer(const Font& font) : font_(font) {}

  // hover: the pointer's position in canvas units, when the pointer is over the picture.
  void Draw(Runtime& rt, std::optional<glm::vec2> hover);
  [[nodiscard]] UiBatch& batch() { return batch_; }
  [[nodiscard]] const Font& font() const { return font_; }

 private:
  void DrawNode(GameObject& go, float alpha, const glm::mat3& parent);
  void DrawParticles(const GameObject& go, const glm::mat3& m, float alpha);
  void Emit(Quad q, const glm::mat3& m);

  const Font& font_;
  UiBatch batch_;
  Selectable* hovered_ = nullptr;
  std::vector<Quad> glyphs_;
};

}  // namespace vh::desktop
