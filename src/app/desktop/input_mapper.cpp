/*
 * Translates SDL mouse, finger and key events into touches, mouse input and axis values queued on
 * an Input. Positions are brought to drawable pixels and then through the letterbox to screen
 * coordinates, with a flag telling whether they hit the picture. The left mouse button acts as a
 * finger with a reserved id, and keys are kept as four flags from which two axes are derived. What
 * is held is remembered between events, so a touch that began can later be ended or cancelled.
 */
#include "app/desktop/input_mapper.h"

#include <SDL.h>

#include "platform/input/input.h"

namespace vh::desktop {
namespace {

// Mouse events come in window points: at a pixelRatio of 2, point (100, 50) is pixel (200, 100).
glm::vec2 FromWindowPoints(const PictureMapping& m, float x, float y, bool* inside) {
  return m.box.ToScreen(glm::vec2(x, y) * m.pixelRatio, m.drawable, m.screenSize, inside);
}

// SDL gives finger positions as fractions of the window, so 0.5 on a drawable 1080 wide is pixel
// 540.
glm::vec2 FromTouch(const PictureMapping& m, float nx, float ny, bool* inside) {
  return m.box.ToScreen(glm::vec2(nx, ny) * glm::vec2(m.drawable), m.drawable, m.screenSize, inside);
}

int MouseButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

// Returns true when the event is used up here; false leaves it to the caller.
bool InputMapper::Handle(const SDL_Event& e, const PictureMapping& map, Input& input) {
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      // SDL also reports touches as mouse events under this id. Using them would count one finger
      // twice.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      bool inside = false;
      pointer_ = FromWindowPoints(map, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), &inside);
      overPicture_ = inside;
      // A drag goes on as touch moves even outside the picture.
      if (mouseFingerDown_) input.QueueTouch(TouchPhase::Moved, pointer_, kMouseFinger);
      else input.QueueMouseMove(pointer_);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      bool inside = false;
      pointer_ = FromWindowPoints(map, static_cast<float>(e.button.x), static_cast<float>(e.button.y), &inside);
      overPicture_ = inside;
      if (e.button.button == SDL_BUTTON_LEFT) {
        // A press must start inside the picture, but its release counts anywhere, so the finger
        // cannot stay down after a drag off the edge.
        if (down && inside && !mouseFingerDown_) {
          mouseFingerDown_ = true;
          input.QueueTouch(TouchPhase::Began, pointer_, kMouseFinger);
        } else if (!down && mouseFingerDown_) {
          mouseFingerDown_ = false;
          input.QueueTouch(TouchPhase::Ended, pointer_, kMouseFinger);
        }
      } else if (int b = MouseButtonIndex(e.button.button); b >= 0 && (inside || !down)) {
        // Presses outside are dropped, while releases get through from anywhere.
        input.QueueMouseButton(b, down, pointer_);
      }
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      bool inside = false;
      glm::vec2 p = FromTouch(map, e.tfinger.x, e.tfinger.y, &inside);
      auto it = fingers_.find(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        // A finger that lands outside gets no entry, so its later motion and release are dropped
        // too.
        if (!inside || it != fingers_.end()) return true;
        auto used = [&](int k) {
          for (const auto& kv : fingers_)
            if (kv.second == k) return true;
          return false;
        };
        // Takes the lowest free id above the mouse's. With +1 and +2 in use, lifting the first
        // lets the next finger have +1 again.
        int id = kMouseFinger + 1;
        while (used(id)) ++id;
        fingers_[e.tfinger.fingerId] = id;
        input.QueueTouch(TouchPhase::Began, p, id);
      } else if (it != fingers_.end()) {
        bool up = e.type == SDL_FINGERUP;
        input.QueueTouch(up ? TouchPhase::Ended : TouchPhase::Moved, p, it->second);
        if (up) fingers_.erase(it);
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Repeats of any key stop here, so holding a key the caller handles reaches it as one press.
      if (e.key.repeat) return true;
      bool down = e.type == SDL_KEYDOWN;
      switch (e.key.keysym.scancode) {
        case SDL_SCANCODE_LEFT: case SDL_SCANCODE_A: left_ = down; break;
        case SDL_SCANCODE_RIGHT: case SDL_SCANCODE_D: right_ = down; break;
        case SDL_SCANCODE_UP: case SDL_SCANCODE_W: up_ = down; break;
        case SDL_SCANCODE_DOWN: case SDL_SCANCODE_S: down_ = down; break;
        default: return false;
      }
      UpdateAxes(input);
      return true;
    }
    case SDL_WINDOWEVENT:
      // Still returns false, so the caller sees the window event as well.
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) overPicture_ = false;
      return false;
    default:
      return false;
  }
}

// Opposite keys cancel out: left and right together give 0. Only an axis that differs from the
// last queued value is sent.
void InputMapper::UpdateAxes(Input& input) {
  glm::vec2 a(static_cast<float>(right_) - static_cast<float>(left_), static_cast<float>(up_) - static_cast<float>(down_));
  if (a.x != axes_.x) input.QueueAxis("Horizontal", a.x);
  if (a.y != axes_.y) input.QueueAxis("Vertical", a.y);
  axes_ = a;
}

// Fingers are cancelled at the last mouse position, since their own positions are not stored. The
// key flags are cleared before UpdateAxes, which then queues 0 for an axis that was held.
void InputMapper::ReleaseAll(Input& input) {
  if (mouseFingerDown_) input.QueueTouch(TouchPhase::Canceled, pointer_, kMouseFinger);
  mouseFingerDown_ = false;
  for (const auto& [sdlId, ours] : fingers_) input.QueueTouch(TouchPhase::Canceled, pointer_, ours);
  fingers_.clear();
  left_ = right_ = up_ = down_ = false;
  UpdateAxes(input);
}

}  // namespace vh::desktop
