#include "app/common/ad_cover_check.h"

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/sim/ad_network_hub.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace vh {
namespace {

bool Overlap(const Rect& a, const Rect& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

// A panel faded out by its canvas group is not seen, and one that lets the pointer through cannot
// be worked: what lies in it is neither read nor touched.
bool SeenAndWorkable(GameObject& go, bool control) {
  for (Transform* t = &go.transform(); t; t = t->parent()) {
    auto* group = t->gameObject().GetComponent<CanvasGroup>();
    if (!group || !group->isActiveAndEnabled()) continue;
    if (group->alpha() <= 0.0f) return false;
    if (control && (!group->blocksRaycasts || !group->interactable)) return false;
  }
  return true;
}

// A tap area over the whole canvas stays within reach around any ad.
bool CoversCanvas(const Rect& r, glm::vec2 canvas) {
  return r.min.x <= 0.0f && r.min.y <= 0.0f && r.max().x >= canvas.x && r.max().y >= canvas.y;
}

// What the object is to a player: a control, a heading, or nothing the check looks at.
const char* KindOf(GameObject& go) {
  if (auto* b = go.GetComponent<Button>(); b && b->isActiveAndEnabled() && b->interactable && SeenAndWorkable(go, true))
    return "button";
  if (auto* s = go.GetComponent<Slider>(); s && s->isActiveAndEnabled() && SeenAndWorkable(go, true)) return "slider";
  if (auto* t = go.GetComponent<Text>();
      t && t->isActiveAndEnabled() && t->fontSize >= kHeadingFontSize && !t->text.empty() && SeenAndWorkable(go, false))
    return "heading";
  return nullptr;
}

nlohmann::json ExactRectJson(const Rect& r) { return {r.min.x, r.min.y, r.size.x, r.size.y}; }

}  // namespace

std::vector<AdCover> ControlsUnderAds(Runtime& rt) {
  std::vector<AdCover> out;
  const sim::AdNetworkHub* hub = sim::AdNetworkHub::Find(rt);
  if (!hub) return out;
  const glm::vec2 canvas = rt.config().canvasSize;
  std::vector<std::pair<std::string, Rect>> ads;
  for (const auto& [key, view] : hub->views()) {
    if (!view.loaded || !view.visible) continue;
    Rect r;
    r.size = sim::AdNetworkHub::ViewSize(view);
    sim::AdNetworkHub::ViewRect(view.position, r.size, canvas, r.min);
    ads.emplace_back(view.network + " " + view.format + " " + view.adUnitId, r);
  }
  if (ads.empty()) return out;
  // A panel over the whole canvas that takes the pointer (a result screen) leaves only its own
  // controls within reach: what lies behind it is neither seen nor worked.
  std::vector<const GameObject*> modals;
  rt.ForEachObject([&](GameObject& go) {
    if (!go.activeInHierarchy() || !rt.IsLive(go)) return;
    auto* group = go.GetComponent<CanvasGroup>();
    auto* rect = dynamic_cast<RectTransform*>(&go.transform());
    if (group && rect && group->isActiveAndEnabled() && group->alpha() > 0.0f && group->blocksRaycasts &&
        CoversCanvas(rect->WorldRect(), canvas))
      modals.push_back(&go);
  });
  auto insideModal = [&](GameObject& go) {
    for (Transform* t = &go.transform(); t; t = t->parent())
      for (const GameObject* m : modals)
        if (&t->gameObject() == m) return true;
    return false;
  };
  rt.ForEachObject([&](GameObject& go) {
    if (!go.activeInHierarchy() || !rt.IsLive(go)) return;
    if (!modals.empty() && !insideModal(go)) return;
    auto* rect = dynamic_cast<RectTransform*>(&go.transform());
    if (!rect) return;
    const char* kind = KindOf(go);
    if (!kind) return;
    Rect r = rect->WorldRect();
    if (std::string_view(kind) != "heading" && CoversCanvas(r, canvas)) return;
    for (const auto& [name, adRect] : ads)
      if (Overlap(r, adRect)) out.push_back(AdCover{go.Path(), kind, r, name, adRect});
  });
  return out;
}

nlohmann::json ToJson(const std::vector<AdCover>& covers) {
  nlohmann::json j = nlohmann::json::array();
  for (const AdCover& c : covers)
    j.push_back({{"path", c.path}, {"kind", c.kind}, {"rect", ExactRectJson(c.rect)}, {"ad", c.ad}, {"ad_rect", ExactRectJson(c.adRect)}});
  return j;
}

}  // namespace vh
