#pragma once
// Window input to the runtime's Input: the left mouse button works as a finger (so that touch
// levels and hold-to-kiss play with a mouse: press, drag, release), touch-screen fingers as fingers,
// the other mouse buttons as mouse buttons, mouse motion as the pointer ("Mouse X", "Mouse Y"), and
// the arrow keys or WASD as the "Horizontal" and "Vertical" axes. Positions go through the letterbox
// into runtime screen pixels; a press on the bars beside the picture is ignored.
#include <cstdint>
#include <map>
#include <optional>

#include <glm/glm.hpp>

#include "app/desktop/letterbox.h"

union SDL_Event;

namespace vh {
class Input;
}

namespace vh::desktop {

struct PictureMapping {
  Letterbox box;
  glm::ivec2 drawable{1};
  glm::vec2 pixelRatio{1.0f};  // drawable pixels per window point
  glm::vec2 screenSize{1080.0f, 1920.0f};
};

class InputMapper {
 public:
  static constexpr int kMouseFinger = 0;  // the finger id the left mouse button plays

  // Feeds one window event; false when it is not an input event.
  bool Handle(const SDL_Event& e, const PictureMapping& map, Input& input);
  // Ends every press (the window lost focus, or the overlay took the pointer).
  void ReleaseAll(Input& input);
  // The pointer's last position in screen pixels while it is over the picture.
  [[nodiscard]] std::optional<glm::vec2> pointer() const { return overPicture_ ? std::optional(pointer_) : std::nullopt; }

 private:
  void UpdateAxes(Input& input);

  bool mouseFingerDown_ = false;
  std::map<std::int64_t, int> fingers_;  // SDL finger id -> our finger id (1 and up)
  glm::vec2 pointer_{0.0f};
  bool overPicture_ = false;
  bool left_ = false, right_ = false, up_ = false, down_ = false;
  glm::vec2 axes_{0.0f};
};

}  // namespace vh::desktop
