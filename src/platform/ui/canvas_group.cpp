/*
 * Combines the canvas groups that apply to an object by walking from it towards the root. The
 * result is computed afresh on each call, so changes to a group or to the parents need no
 * invalidation.
 */
#include "platform/ui/canvas_group.h"

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/ui/accessor_field.h"

namespace vh {

void CanvasGroup::SetAlpha(float value) { alpha_ = math::Clamp01(value); }

CanvasGroup::Effect CanvasGroup::On(const GameObject& go) {
  Effect e;
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    bool stop = false;
    for (const auto& c : t->gameObject().components()) {
      auto* g = dynamic_cast<const CanvasGroup*>(c.get());
      if (!g || !g->enabled()) continue;
      // The first match is kept, which makes it the nearest group, the one WhyNotUsable names.
      if (!g->interactable && !e.notInteractable) e.notInteractable = g;
      if (!g->blocksRaycasts && !e.letsPointerThrough) e.letsPointerThrough = g;
      // Opacities multiply: 0.5 under 0.5 gives 0.25.
      e.alpha *= g->alpha();
      stop = stop || g->ignoreParentGroups;
    }
    // Checked after the component loop, so the other groups on the same object still count.
    if (stop) break;
  }
  return e;
}

void RegisterCanvasGroup() {
  auto& r = TypeRegistry::Get();
  r.Register<CanvasGroup>("CanvasGroup")
      .Field("alpha", [](CanvasGroup& g) { return Accessor(g, &CanvasGroup::alpha, &CanvasGroup::SetAlpha); })
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace vh
