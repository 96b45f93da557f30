/*
 * Finds what a pointer hits and carries a press through to its release. Raycast searches the tree
 * under each root for the best target, then climbs from it to a control. pressed_ pairs a pointer
 * id with the control that accepted its press; later moves and the release find the control there,
 * not by a new hit-test.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/core/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace vh {
namespace {

bool CatchesPointer(const GameObject& go) {
  for (const auto& c : go.components()) {
    if (!c->enabled()) continue;
    if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
    if (dynamic_cast<const Selectable*>(c.get())) return true;
  }
  return false;
}

// Inclusive of the edges; a rect of no area (a control scaled to 0) is never hit.
bool RectHit(const RectTransform& rt, glm::vec2 p) {
  Rect r = rt.WorldRect();
  // The corners are sorted first, so a rect whose min lies beyond its max is still tested over the
  // area it spans.
  glm::vec2 lo = glm::min(r.min, r.max()), hi = glm::max(r.min, r.max());
  if (!(hi.x > lo.x && hi.y > lo.y)) return false;
  return p.x >= lo.x && p.y >= lo.y && p.x <= hi.x && p.y <= hi.y;
}

struct Search {
  glm::vec2 point;
  GameObject* best = nullptr;
  int bestOrder = 0;

  void Visit(GameObject& go) {
    // Ends the whole branch: nothing below an inactive object is visited.
    if (!go.activeInHierarchy()) return;
    if (RectTransform* rt = go.rectTransform(); rt && CatchesPointer(go) && RectHit(*rt, point)) {
      // Looked up only after the cheaper rect test has passed. With root orders 1, 3, 3, 2 in
      // visiting order, the second 3 wins.
      Canvas* canvas = Canvas::RootCanvasOf(go);
      // Later in hierarchy order wins a tie: it is drawn over the earlier one.
      if (canvas && !CanvasGroup::On(go).letsPointerThrough && (!best || canvas->sortingOrder >= bestOrder)) {
        best = &go;
        bestOrder = canvas->sortingOrder;
      }
    }
    const auto& children = go.transform().children();
    for (std::size_t i = 0; i < children.size(); ++i) Visit(children[i]->gameObject());
  }
};

}  // namespace

EventSystem::Hit EventSystem::Raycast(glm::vec2 canvasPoint) const {
  Search s{canvasPoint};
  for (GameObject* root : runtime_.Roots()) s.Visit(*root);
  Hit hit;
  hit.target = s.best;
  for (Transform* t = s.best ? &s.best->transform() : nullptr; t && !hit.handler; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (auto* sel = dynamic_cast<Selectable*>(c.get()); sel && sel->isActiveAndEnabled()) {
        hit.handler = sel;
        break;
      }
  return hit;
}

void EventSystem::PointerDown(int pointerId, glm::vec2 screen) {
  glm::vec2 p = Canvas::ScreenToCanvas(runtime_, screen);
  // Keeps at most one entry for each pointer id, so Pressed can return the first match.
  std::erase_if(pressed_, [pointerId](const auto& e) { return e.first == pointerId; });
  Hit hit = Raycast(p);
  // A control that refuses the press is not recorded, so this pointer's moves and release do
  // nothing.
  if (hit.handler && hit.handler->OnPointerDown(p)) pressed_.emplace_back(pointerId, hit.handler);
}

void EventSystem::PointerMove(int pointerId, glm::vec2 screen) {
  if (Selectable* s = Pressed(pointerId); s && s->pressed()) s->OnDrag(Canvas::ScreenToCanvas(runtime_, screen));
}

void EventSystem::PointerUp(int pointerId, glm::vec2 screen, bool click) {
  Selectable* s = Pressed(pointerId);
  // Dropped before any handler runs, so a handler that asks Pressed for this pointer no longer
  // finds the control.
  std::erase_if(pressed_, [pointerId](const auto& e) { return e.first == pointerId; });
  if (!s || !s->pressed()) return;  // gone, or it forgot the press when it was switched off
  // Hit-test before the release: its handlers may change the UI.
  bool over = click && Raycast(Canvas::ScreenToCanvas(runtime_, screen)).handler == s;
  s->OnPointerUp();
  if (over) s->OnPointerClick();
}

Selectable* EventSystem::Pressed(int pointerId) const {
  for (const auto& [id, ref] : pressed_)
    if (id == pointerId) return ref.get();
  return nullptr;
}

}  // namespace vh
