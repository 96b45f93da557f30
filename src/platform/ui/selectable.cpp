/*
 * Decides whether a control can respond, from its own switch and the canvas groups over it, and
 * words the reason when it cannot.
 */
#include "platform/ui/selectable.h"

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"
#include "platform/ui/canvas_group.h"

namespace vh {

bool Selectable::IsInteractable() const { return interactable && !CanvasGroup::On(gameObject()).notInteractable; }

// Tests run from the object outwards and the first failure is returned, so a control with several
// obstacles reports one at a time.
std::string Selectable::WhyNotUsable() const {
  const GameObject& go = gameObject();
  // An object active in itself yet inactive in the hierarchy must have an inactive parent.
  if (!go.activeInHierarchy())
    return go.activeSelf() ? "the object is inactive (a parent is inactive)" : "the object is inactive";
  if (!enabled()) return "the " + type().name + " component is disabled";
  if (!interactable) return "the " + type().name + " is not interactable";
  CanvasGroup::Effect e = CanvasGroup::On(go);
  if (e.notInteractable) return "the CanvasGroup on '" + e.notInteractable->gameObject().Path() + "' is not interactable";
  if (e.letsPointerThrough)
    return "the CanvasGroup on '" + e.letsPointerThrough->gameObject().Path() +
           "' does not block raycasts, so the pointer passes through";
  return {};
}

void RegisterSelectable() {
  auto& r = TypeRegistry::Get();
  r.Register<Selectable>("Selectable").NotCreatable().Field("interactable", &Selectable::interactable);
}

}  // namespace vh
