#include "app/common/text_layout_check.h"

#include <algorithm>
#include <cmath>

#include "app/common/text_metrics.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/sim/ad_network_hub.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace vh {
namespace {

// Rects that share less than this in either direction only touch (a line box's leading, a rounding).
constexpr float kTouch = 2.0f;
// A graphic fainter than this does not hide a text drawn under it.
constexpr float kHidingAlpha = 0.5f;
// The success heart pops up over the level to say it is won: what it covers needs no more reading.
constexpr std::string_view kCelebration = "SuccessHeart";
// A text fainter than this is not seen (a flashing warning between flashes); one whose groups fade it
// below kSettledAlpha is on its way in or out and is not judged for contrast yet.
constexpr float kSeenAlpha = 0.1f, kSettledAlpha = 0.99f;
// The renderer's tint of a control that does not respond: darker and half transparent.
constexpr float kDisabledTint = 0.78f, kDisabledAlpha = 0.5f;

bool Cross(const Rect& a, const Rect& b) {
  if (a.size.x <= 0.0f || a.size.y <= 0.0f || b.size.x <= 0.0f || b.size.y <= 0.0f) return false;  // drawn at scale 0
  return a.min.x + kTouch < b.max().x && b.min.x + kTouch < a.max().x && a.min.y + kTouch < b.max().y &&
         b.min.y + kTouch < a.max().y;
}

Rect Normal(const Rect& r) { return Rect{glm::min(r.min, r.max()), glm::abs(r.size)}; }

bool FullScreen(const Rect& r, glm::vec2 canvas) {
  return r.min.x <= 0.0f && r.min.y <= 0.0f && r.max().x >= canvas.x && r.max().y >= canvas.y;
}

bool Under(const GameObject& go, const GameObject& ancestor) {
  for (const Transform* t = &go.transform(); t; t = t->parent())
    if (&t->gameObject() == &ancestor) return true;
  return false;
}

enum class Kind { Image, Text, Control };

// One thing the renderer draws (or a control it draws through its image), in drawing order.
struct Item {
  Kind kind = Kind::Image;
  GameObject* go = nullptr;
  Rect rect;           // a text's block; the object's rect otherwise
  float alpha = 1.0f;       // canvas groups multiplied in
  glm::vec4 colour{1.0f};  // images: colour with tint and alpha
  std::vector<glm::vec4> colours;  // texts: every colour drawn, alpha applied
  int fontSize = 0;
  bool ellipse = false;  // an image drawn as a round shape (circle, heart, star)
  const Image* image = nullptr;
  bool hud = false;
  bool knob = false;  // a slider's handle: its own labels count as crossing it too
};

struct Drawn {
  std::vector<Item> items;
  glm::vec2 canvas;
  int modal = -1;  // index of the topmost full-canvas panel taking the pointer, or -1
  GameObject* modalGo = nullptr;
  bool modalIsPanel = false;  // a panel that takes the pointer: what is drawn over it crosses it
  std::size_t modalEnd = 0;  // items before this index that are not under the panel are hidden
};

glm::vec4 Tint(const GameObject& go) {
  const Selectable* sel = go.GetComponent<Selectable>();
  if (!sel || !sel->enabled() || sel->IsInteractable()) return glm::vec4(1.0f);
  return glm::vec4(glm::vec3(kDisabledTint), kDisabledAlpha);
}

bool Round(const std::string& sprite) {
  std::string s = sprite;
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* k : {"heart", "star", "circle", "round", "dot", "coin"})
    if (s.find(k) != std::string::npos) return true;
  return false;
}

void Collect(Drawn& scene, GameObject& go, float alpha, bool hud) {
  if (!go.activeInHierarchy()) return;
  RectTransform* rt = go.rectTransform();
  auto* group = go.GetComponent<CanvasGroup>();
  if (group && group->enabled()) {
    alpha = group->ignoreParentGroups ? group->alpha() : alpha * group->alpha();
    // A panel over the whole canvas that takes the pointer is what the player is on, even on the
    // first frames of its fade-in: what lies behind it is neither read nor worked.
    if (rt && group->blocksRaycasts && FullScreen(Normal(rt->WorldRect()), scene.canvas)) {
      scene.modal = static_cast<int>(scene.items.size());
      scene.modalGo = &go;
      scene.modalIsPanel = true;
    }
  }
  if (alpha <= 0.001f) return;  // faded out: nothing below is seen
  hud = hud || go.name == "HUD";
  if (rt) {
    Rect rect = Normal(rt->WorldRect());
    glm::vec2 chainScale(1.0f);
    for (const Transform* t = rt; t && dynamic_cast<const RectTransform*>(t); t = t->parent())
      chainScale *= glm::vec2(t->localScale());
    glm::vec4 tint = Tint(go);
    for (const auto& comp : go.components()) {
      if (!comp->enabled()) continue;
      if (auto* image = dynamic_cast<Image*>(comp.get())) {
        // A picture over the whole canvas (a result screen's backdrop, the loading screen) hides
        // what was drawn before it: it counts as the panel it belongs to, the outermost full-canvas
        // object holding it below the canvas.
        if (image->color.a * alpha >= kHidingAlpha && FullScreen(rect, scene.canvas)) {
          GameObject* owner = &go;
          for (Transform* p = go.transform().parent(); p && p->parent(); p = p->parent()) {
            auto* pr = p->gameObject().rectTransform();
            if (!pr || !FullScreen(Normal(pr->WorldRect()), scene.canvas) || p->gameObject().GetComponent<Canvas>()) break;
            owner = &p->gameObject();
          }
          scene.modal = static_cast<int>(scene.items.size());
          scene.modalGo = owner;
          scene.modalIsPanel = false;
        }
        Item it;
        it.kind = Kind::Image;
        it.go = &go;
        it.rect = rect;
        it.alpha = alpha;
        it.colour = image->color * tint;
        it.colour.a *= alpha;
        it.ellipse = Round(image->sprite);
        it.image = image;
        it.hud = hud;
        scene.items.push_back(it);
      } else if (auto* text = dynamic_cast<Text*>(comp.get())) {
        float size = static_cast<float>(text->fontSize) * std::fabs(chainScale.y);
        glm::vec4 colour = text->color;
        colour.a *= alpha;
        Item it;
        it.kind = Kind::Text;
        it.go = &go;
        it.rect = rect;
        it.alpha = alpha;
        it.fontSize = static_cast<int>(size + 0.5f);
        it.hud = hud;
        if (const TextMetrics* m = TextMetrics::Ui()) {
          TextMetrics::Block b = m->Layout(text->text, rect, size, text->alignment, colour);
          if (b.empty) continue;
          it.rect = b.rect;
          it.colours = b.colours;
        } else {
          if (text->text.empty()) continue;
          it.colours = {colour};
        }
        if (std::none_of(it.colours.begin(), it.colours.end(), [](glm::vec4 c) { return c.a >= kSeenAlpha; })) continue;
        scene.items.push_back(it);
      } else if (dynamic_cast<Button*>(comp.get()) || dynamic_cast<Slider*>(comp.get())) {
        if (FullScreen(rect, scene.canvas)) continue;  // a tap area over the whole canvas
        if (auto* slider = dynamic_cast<Slider*>(comp.get())) {
          // The renderer draws the handle as a disc 1.8 times the track's height across, centred on
          // the value: it reaches past the track's rect, also into the slider's own labels.
          float t = slider->normalizedValue();
          if (!(t >= 0.0f)) t = 0.0f;
          t = std::min(t, 1.0f);
          float d = rect.size.y * 1.8f;
          glm::vec2 c(rect.min.x + rect.size.x * t, rect.min.y + rect.size.y * 0.5f);
          Item knob;
          knob.kind = Kind::Control;
          knob.go = &go;
          knob.rect = Rect{c - d * 0.5f, glm::vec2(d)};
          knob.alpha = alpha;
          knob.hud = hud;
          knob.knob = true;
          scene.items.push_back(knob);
        }
        Item it;
        it.kind = Kind::Control;
        it.go = &go;
        it.rect = rect;
        it.alpha = alpha;
        it.hud = hud;
        scene.items.push_back(it);
      }
    }
  }
  for (Transform* child : go.transform().children()) Collect(scene, child->gameObject(), alpha, hud);
}

Drawn Build(Runtime& rt) {
  Drawn scene;
  scene.canvas = rt.config().canvasSize;
  std::vector<Canvas*> canvases = rt.FindObjectsOfType<Canvas>();
  std::erase_if(canvases, [&](Canvas* c) {
    return !c->enabled() || !rt.IsLive(c->gameObject()) || Canvas::RootCanvasOf(c->gameObject()) != c;
  });
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* c : canvases) {
    float alpha = 1.0f;
    if (Transform* p = c->transform().parent()) alpha = CanvasGroup::On(p->gameObject()).alpha;
    Collect(scene, c->gameObject(), alpha, false);
  }
  if (scene.modalGo) {
    auto end = static_cast<std::size_t>(scene.modal);  // where the panel is drawn, even with nothing seen on it
    for (std::size_t i = 0; i < scene.items.size(); ++i)
      if (Under(*scene.items[i].go, *scene.modalGo)) end = i + 1;
    scene.modalEnd = end;
  }
  return scene;
}

// Whether an item is seen: not covered by the topmost full-canvas panel.
bool Seen(const Drawn& s, std::size_t i) {
  if (!s.modalGo) return true;
  return i >= s.modalEnd || Under(*s.items[i].go, *s.modalGo);
}

// Within the part of an image its fill shows: horizontal and vertical fills exactly; a radial fill
// only when (nearly) full or (nearly) empty, else `partial` says the point may be either.
bool Covers(const Item& it, glm::vec2 p, bool& partial) {
  partial = false;
  const Rect& r = it.rect;
  if (r.size.x <= 0.0f || r.size.y <= 0.0f) return false;
  glm::vec2 u = (p - r.min) / r.size;
  if (u.x < 0.0f || u.x > 1.0f || u.y < 0.0f || u.y > 1.0f) return false;
  if (it.ellipse) {
    glm::vec2 d = (u - 0.5f) * 2.0f;
    if (glm::dot(d, d) > 1.0f) return false;
  }
  const Image& im = *it.image;
  float f = im.fillAmount();
  if (!(f > 0.0f)) return false;
  if (f >= 0.999f) return true;
  switch (im.fillMethod) {
    case FillMethod::Horizontal: return im.fillOrigin == 0 ? u.x <= f : u.x >= 1.0f - f;
    case FillMethod::Vertical: return im.fillOrigin == 0 ? u.y <= f : u.y >= 1.0f - f;
    default: partial = true; return true;
  }
}

std::vector<glm::vec3> SkyColours() {
  glm::vec4 top = RenderSettings::skyColor(), bottom = top;
  if (const Material* sky = RenderSettings::skybox()) {
    auto property = [&](std::initializer_list<const char*> names, glm::vec4 fallback) {
      for (const char* n : names)
        if (sky->HasProperty(n)) return sky->GetColor(n);
      return fallback;
    };
    top = property({"_SkyTint", "_TopColor", "_Color1"}, sky->color);
    bottom = property({"_GroundColor", "_HorizonColor", "_BottomColor", "_Color2"}, top);
    if (sky->HasProperty("_Exposure")) {
      float e = std::max(0.0f, sky->GetFloat("_Exposure"));
      top = glm::vec4(glm::vec3(top) * e, top.a);
      bottom = glm::vec4(glm::vec3(bottom) * e, bottom.a);
    }
  } else if (const Camera* cam = Camera::active()) {
    top = bottom = cam->backgroundColor;
  }
  return {glm::clamp(glm::vec3(top), 0.0f, 1.0f), glm::clamp(glm::vec3(bottom), 0.0f, 1.0f)};
}

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(glm::vec3 c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }

nlohmann::json RectJson(const Rect& r) {
  auto round1 = [](float v) { return std::nearbyint(static_cast<double>(v) * 10.0) / 10.0; };
  return {round1(r.min.x), round1(r.min.y), round1(r.size.x), round1(r.size.y)};
}

}  // namespace

float ContrastRatio(glm::vec3 a, glm::vec3 b) {
  float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::vector<TextOverlap> TextOverlaps(Runtime& rt) {
  std::vector<TextOverlap> out;
  Drawn s = Build(rt);
  const Rect screen{{0.0f, 0.0f}, s.canvas};
  std::vector<std::pair<std::string, Rect>> ads;
  if (const sim::AdNetworkHub* hub = sim::AdNetworkHub::Find(rt))
    for (const auto& [key, view] : hub->views()) {
      if (!view.loaded || !view.visible) continue;
      Rect r;
      r.size = sim::AdNetworkHub::ViewSize(view);
      sim::AdNetworkHub::ViewRect(view.position, r.size, s.canvas, r.min);
      ads.emplace_back(view.network + " " + view.format + " " + view.adUnitId, r);
    }
  for (std::size_t i = 0; i < s.items.size(); ++i) {
    const Item& t = s.items[i];
    if (t.kind != Kind::Text || !Seen(s, i)) continue;
    auto add = [&](const char* kind, std::string with, const Rect& r) {
      out.push_back(TextOverlap{t.go->Path(), t.rect, kind, std::move(with), r});
    };
    if (t.rect.min.x < -0.5f || t.rect.min.y < -0.5f || t.rect.max().x > s.canvas.x + 0.5f ||
        t.rect.max().y > s.canvas.y + 0.5f)
      add("edge", "screen", screen);
    if (s.modalGo && s.modalIsPanel && i >= s.modalEnd && !Under(*t.go, *s.modalGo))
      add("panel", s.modalGo->Path(), Normal(s.modalGo->rectTransform()->WorldRect()));
    for (std::size_t j = 0; j < s.items.size(); ++j) {
      const Item& o = s.items[j];
      if (j == i || !Seen(s, j) || !Cross(t.rect, o.rect)) continue;
      switch (o.kind) {
        case Kind::Text:
          if (j > i) add("text", o.go->Path(), o.rect);  // each pair once
          break;
        case Kind::Control:
          if (o.knob ? t.go != o.go : !Under(*t.go, *o.go) && !Under(*o.go, *t.go)) add("control", o.go->Path(), o.rect);
          break;
        case Kind::Image:
          if (Under(*t.go, *o.go) || Under(*o.go, *t.go)) break;
          if (o.hud && !t.hud) add("hud", o.go->Path(), o.rect);
          else if (j > i && o.colour.a >= kHidingAlpha && !o.hud && o.go->name != kCelebration)
            add("graphic", o.go->Path(), o.rect);
          break;
      }
    }
    for (const auto& [name, r] : ads)
      if (Cross(t.rect, r)) add("ad", name, r);
  }
  return out;
}

std::vector<TextContrast> TextContrasts(Runtime& rt, bool failingOnly) {
  std::vector<TextContrast> out;
  Drawn s = Build(rt);
  const std::vector<glm::vec3> sky = SkyColours();
  for (std::size_t i = 0; i < s.items.size(); ++i) {
    const Item& t = s.items[i];
    if (t.kind != Kind::Text || !Seen(s, i) || t.alpha < kSettledAlpha || t.rect.size.x <= 0.0f || t.rect.size.y <= 0.0f)
      continue;
    // A label that flashes (its own colour's alpha going up and down) is judged when fully shown.
    if (std::none_of(t.colours.begin(), t.colours.end(), [](glm::vec4 c) { return c.a >= kSettledAlpha; })) continue;
    TextContrast c{t.go->Path(), t.rect, 1e9f, t.fontSize >= kLargeTextSize ? kMinContrastLarge : kMinContrast};
    for (float fy : {0.3f, 0.5f, 0.7f})
      for (float fx : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
        glm::vec2 p = t.rect.min + t.rect.size * glm::vec2(fx, fy);
        // Every colour the point may show: a radial fill part way splits it in two.
        std::vector<glm::vec3> backs = sky;
        for (std::size_t j = 0; j < i; ++j) {
          const Item& o = s.items[j];
          bool partial = false;
          if (o.kind != Kind::Image || !Covers(o, p, partial)) continue;
          std::vector<glm::vec3> next;
          for (glm::vec3 b : backs) {
            next.push_back(glm::mix(b, glm::vec3(o.colour), std::clamp(o.colour.a, 0.0f, 1.0f)));
            if (partial) next.push_back(b);
          }
          std::sort(next.begin(), next.end(), [](glm::vec3 a, glm::vec3 b) {
            return std::tie(a.r, a.g, a.b) < std::tie(b.r, b.g, b.b);
          });
          next.erase(std::unique(next.begin(), next.end()), next.end());
          backs = std::move(next);
        }
        for (glm::vec3 b : backs)
          for (glm::vec4 fg : t.colours) {
            if (fg.a < kSeenAlpha) continue;
            glm::vec3 drawn = glm::mix(b, glm::vec3(fg), std::clamp(fg.a, 0.0f, 1.0f));
            float r = ContrastRatio(drawn, b);
            if (r < c.ratio) {
              c.ratio = r;
              c.colour = glm::vec4(drawn, fg.a);
              c.backdrop = glm::vec4(b, 1.0f);
            }
          }
      }
    if (!failingOnly || c.ratio < c.required) out.push_back(c);
  }
  return out;
}

nlohmann::json ToJson(const std::vector<TextOverlap>& overlaps) {
  nlohmann::json j = nlohmann::json::array();
  for (const TextOverlap& o : overlaps)
    j.push_back({{"path", o.path}, {"rect", RectJson(o.rect)}, {"kind", o.kind}, {"with", o.with},
                 {"with_rect", RectJson(o.withRect)}});
  return j;
}

nlohmann::json ToJson(const std::vector<TextContrast>& contrasts) {
  auto hex = [](glm::vec4 c) {
    char buf[8];
    auto b = [](float v) { return static_cast<int>(std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", b(c.r), b(c.g), b(c.b));
    return std::string(buf);
  };
  nlohmann::json j = nlohmann::json::array();
  for (const TextContrast& c : contrasts)
    j.push_back({{"path", c.path}, {"rect", RectJson(c.rect)}, {"ratio", std::nearbyint(static_cast<double>(c.ratio) * 100.0) / 100.0},
                 {"required", static_cast<double>(c.required)}, {"colour", hex(c.colour)}, {"backdrop", hex(c.backdrop)}});
  return j;
}

}  // namespace vh
