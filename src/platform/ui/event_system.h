#pragma once
// Routes pointers (the mouse, each finger) to the UI, as the engine's event system does.
//
// A raycast at a canvas point finds the topmost target under it: an active object with a rect
// transform, under an enabled Canvas, carrying an enabled graphic marked raycastTarget or an enabled
// button or slider (which is hit over its own rect), and not under a canvas group that lets the
// pointer through. Rects hit inclusive of their edges. Topmost means the highest canvas sortingOrder,
// then the last in hierarchy order (drawn last). The control that handles the hit is the first
// enabled button or slider on the target or above it; a target without one swallows the pointer.
//
// A press goes to that control, which takes it only when interactable; the pointer then belongs to
// the control: its moves drag it, and its release goes to it wherever the pointer is. A release over
// the same control is a click. A control switched off while pressed forgets the press: nothing of
// that pointer reaches it any more (a hold button hidden at victory gets no release).
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/object.h"

namespace vh {

class GameObject;
class Runtime;
class Selectable;

class EventSystem {
 public:
  explicit EventSystem(Runtime& runtime) : runtime_(runtime) {}

  struct Hit {
    GameObject* target = nullptr;     // the topmost raycast target, or nullptr
    Selectable* handler = nullptr;  // the control that handles it, or nullptr
  };
  [[nodiscard]] Hit Raycast(glm::vec2 canvasPoint) const;

  // Pointer steps in screen pixels; pointerId tells the mouse (-1) and the fingers (their ids) apart.
  void PointerDown(int pointerId, glm::vec2 screen);
  void PointerMove(int pointerId, glm::vec2 screen);
  // click false for a cancelled touch: the control is released without a click.
  void PointerUp(int pointerId, glm::vec2 screen, bool click);
  // The control a pointer holds, or nullptr.
  [[nodiscard]] Selectable* Pressed(int pointerId) const;

 private:
  Runtime& runtime_;
  std::vector<std::pair<int, Ref<Selectable>>> pressed_;
};

}  // namespace vh
