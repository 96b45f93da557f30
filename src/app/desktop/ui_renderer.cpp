/*
 * Draws the UI of a runtime as one batch of quads. Draw finds the hovered control, sorts the root
 * canvases and walks each tree through DrawNode, which hands the accumulated alpha and matrix down
 * to the children. Images, texts, sliders and particle bursts become quads that Emit transforms
 * and adds to the batch. Order of submission is order of painting: a parent comes before its
 * children, and a component before the ones after it. hovered_ is set once per Draw and read by
 * the nodes below.
 */
#include "app/desktop/ui_renderer.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/sprite_shapes.h"
#include "app/desktop/text_layout.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/particle_image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace vh::desktop {
namespace {

// Colour tints of a control's own image, as the engine's default colour-tint transition does it,
// a little stronger so that hover reads on a phone-sized picture.
constexpr float kHoverTint = 0.88f;
constexpr float kPressedTint = 0.70f;
constexpr float kDisabledTint = 0.78f;
constexpr float kDisabledAlpha = 0.5f;
// A pressed button squashes about its centre (with everything on it), so a press reads at once.
constexpr float kPressedScale = 0.93f;
// With a cornerFraction of 0.25, a 200 by 100 button gets radius 25, while a 1000 by 800 panel
// would get 200 and is held to 56.
constexpr float kMaxCornerRadius = 56.0f;  // canvas units

// glm matrices are indexed by column, so m[2] is the translation column.
glm::mat3 Translate(glm::vec2 t) {
  glm::mat3 m(1.0f);
  m[2] = glm::vec3(t, 1.0f);
  return m;
}

glm::mat3 Rotate(float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  glm::mat3 m(1.0f);
  m[0] = glm::vec3(c, s, 0.0f);
  m[1] = glm::vec3(-s, c, 0.0f);
  return m;
}

// Scales about the origin; callers put it between two translations to scale about another point.
glm::mat3 Scale(float k) {
  glm::mat3 m(1.0f);
  m[0][0] = k;
  m[1][1] = k;
  return m;
}

glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }

Quad RectQuad(const Rect& r, glm::vec4 color) {
  Quad q;
  q.corners[0] = r.min;
  q.corners[1] = {r.max().x, r.min.y};
  q.corners[2] = r.max();
  q.corners[3] = {r.min.x, r.max().y};
  q.color = color;
  // A rect may have a negative size. The corners keep that mirroring, while the shape's size must
  // be positive.
  q.size = glm::abs(r.size);
  return q;
}

// A stable pseudo-random number in 0..1 for particle k of a burst.
float Hash(std::uint32_t k, std::uint32_t salt) {
  // Unsigned overflow wraps by definition, so the result is repeatable. The low 24 bits are kept
  // because a float holds them exactly; both 0 and 1 can come out.
  std::uint32_t x = k * 747796405u + salt * 2891336453u + 1u;
  x = ((x >> ((x >> 28u) + 4u)) ^ x) * 277803737u;
  x = (x >> 22u) ^ x;
  return static_cast<float>(x & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

// The tint of a control in its current state; 1 when the object holds no control.
glm::vec4 Tint(const GameObject& go, const Selectable* hovered) {
  const Selectable* sel = go.GetComponent<Selectable>();
  if (!sel || !sel->enabled()) return glm::vec4(1.0f);
  // The order sets the priority: a control that cannot be used looks disabled even while pressed
  // or hovered, and pressed beats hovered.
  if (!sel->IsInteractable()) return glm::vec4(glm::vec3(kDisabledTint), kDisabledAlpha);
  if (sel->pressed()) return glm::vec4(glm::vec3(kPressedTint), 1.0f);
  if (sel == hovered) return glm::vec4(glm::vec3(kHoverTint), 1.0f);
  return glm::vec4(1.0f);
}

}  // namespace

void UiRenderer::Draw(Runtime& rt, std::optional<glm::vec2> hover) {
  // Cleared each time, so no pointer from an earlier frame is compared when there is no hover.
  hovered_ = nullptr;
  if (hover)
    if (auto* in = rt.GetSubsystem<Input>()) hovered_ = in->eventSystem().Raycast(*hover).handler;

  std::vector<Canvas*> canvases = rt.FindObjectsOfType<Canvas>();
  // A nested canvas is reached through its root's tree, so keeping it in this list would draw it
  // twice.
  std::erase_if(canvases, [](Canvas* c) { return !c->enabled() || Canvas::RootCanvasOf(c->gameObject()) != c; });
  // Lower orders are painted first and end up underneath. The stable sort keeps canvases of equal
  // order in the order they were found.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });

  batch_.Begin(rt.config().canvasSize, font_.texture());
  for (Canvas* c : canvases) {
    // The groups above the canvas object count too.
    float alpha = 1.0f;
    // Starts from the parent because DrawNode applies the canvas object's own group; including it
    // here would count its alpha twice.
    if (Transform* p = c->transform().parent()) alpha = CanvasGroup::On(p->gameObject()).alpha;
    DrawNode(c->gameObject(), alpha, glm::mat3(1.0f));
  }
  batch_.Flush();
}

// The quad is a copy, so its corners can be overwritten. Its size and radius stay untransformed,
// which keeps the corners in proportion when a button shrinks.
void UiRenderer::Emit(Quad q, const glm::mat3& m) {
  for (auto& c : q.corners) c = Apply(m, c);
  batch_.Add(q);
}

void UiRenderer::DrawNode(GameObject& go, float alpha, const glm::mat3& parent) {
  if (!go.activeInHierarchy()) return;
  // A group at 0.5 inside another at 0.5 draws at 0.25, or at 0.5 when it ignores its parents.
  if (auto* group = go.GetComponent<CanvasGroup>(); group && group->enabled())
    alpha = group->ignoreParentGroups ? group->alpha() : alpha * group->alpha();

  glm::mat3 m = parent;
  RectTransform* rt = go.rectTransform();
  // An object without a rect draws nothing itself but still passes alpha and matrix to its
  // children.
  if (!rt) {
    for (Transform* child : go.transform().children()) DrawNode(child->gameObject(), alpha, m);
    return;
  }
  Rect rect = rt->WorldRect();
  // Rotation about the pivot; the layout itself (WorldRect) does not rotate.
  float angle = glm::eulerAngles(rt->localRotation()).z;
  if (std::fabs(angle) > 1e-5f) {
    glm::vec2 pivot = rect.min + rect.size * rt->pivot;
    // Read from right to left: the pivot moves to the origin, the rotation is applied, and the
    // pivot moves back. Multiplying after the parent's matrix makes children turn with it.
    m = m * Translate(pivot) * Rotate(angle) * Translate(-pivot);
  }
  // Buttons only: a slider keeps its track in place under the dragging finger.
  if (const auto* button = go.GetComponent<Button>();
      button && button->enabled() && button->pressed() && button->IsInteractable()) {
    // About a centre at x 100, an edge at x 200 moves to 100 + 100 * 0.93 = 193.
    glm::vec2 c = rect.center();
    m = m * Translate(c) * Scale(kPressedScale) * Translate(-c);
  }
  // Local scales multiplied up to the first ancestor without a rect. Only the font size needs
  // this: size 40 under a scale of 0.5 is laid out at 20.
  glm::vec2 chainScale(1.0f);
  for (const Transform* t = rt; t && dynamic_cast<const RectTransform*>(t); t = t->parent())
    chainScale *= glm::vec2(t->localScale());

  glm::vec4 tint = Tint(go, hovered_);
  for (const auto& comp : go.components()) {
    if (!comp->enabled()) continue;
    if (auto* image = dynamic_cast<Image*>(comp.get())) {
      glm::vec4 color = image->color * tint;
      color.a *= alpha;
      Quad q = RectQuad(rect, color);
      SpriteShape shape = ShapeOfSprite(image->sprite);
      q.shape = shape.shape;
      // Corners in proportion to small controls, capped so that a big panel is not a pill.
      q.radius = std::min(shape.cornerFraction * std::min(q.size.x, q.size.y), kMaxCornerRadius);
      q.fill = QuadFill{static_cast<int>(image->fillMethod), image->fillOrigin, image->fillAmount(),
                        image->fillClockwise};
      Emit(q, m);
    } else if (auto* text = dynamic_cast<Text*>(comp.get())) {
      TextBlock b;
      b.size = static_cast<float>(text->fontSize) * std::fabs(chainScale.y);
      b.alignment = text->alignment;
      b.color = text->color;
      b.color.a *= alpha;
      glyphs_.clear();
      // LayoutText needs a positive width and height, so a mirrored rect is normalised and its
      // text still reads normally.
      LayoutText(font_, text->text, Rect{glm::min(rect.min, rect.max()), glm::abs(rect.size)}, b, glyphs_);
      for (const Quad& g : glyphs_) Emit(g, m);
    } else if (auto* slider = dynamic_cast<Slider*>(comp.get())) {
      // The track is the slider's own image; the filled part and the handle are drawn here.
      float t = slider->normalizedValue();
      // Written as a negation so that NaN also becomes 0.
      if (!(t >= 0.0f)) t = 0.0f;
      t = std::min(t, 1.0f);
      glm::vec4 fill(0.92f, 0.36f, 0.52f, alpha);
      fill *= glm::vec4(glm::vec3(tint), tint.a);
      Rect filled{rect.min, {rect.size.x * t, rect.size.y}};
      Quad f = RectQuad(filled, fill);
      f.shape = QuadShape::RoundedRect;
      f.radius = 0.5f * std::fabs(rect.size.y);
      Emit(f, m);
      // A track 20 high gets a ring 36 across and a knob 28.8 across, leaving a rim of 3.6. The
      // handle is centred on the value, so it overhangs the track at both ends.
      float d = std::fabs(rect.size.y) * 1.8f;
      glm::vec2 c(rect.min.x + rect.size.x * t, rect.min.y + rect.size.y * 0.5f);
      Quad ring = RectQuad(Rect{c - glm::vec2(d * 0.5f), glm::vec2(d)}, glm::vec4(0.55f, 0.2f, 0.32f, alpha * tint.a));
      ring.shape = QuadShape::Ellipse;
      Emit(ring, m);
      float inner = d * 0.8f;
      Quad knob = RectQuad(Rect{c - glm::vec2(inner * 0.5f), glm::vec2(inner)},
                           glm::vec4(glm::vec3(tint), 1.0f) * glm::vec4(1, 1, 1, alpha * tint.a));
      knob.shape = QuadShape::Ellipse;
      Emit(knob, m);
    } else if (auto* particles = dynamic_cast<ParticleImage*>(comp.get())) {
      if (particles->isPlaying()) DrawParticles(go, m, alpha);
    }
  }
  for (Transform* child : go.transform().children()) DrawNode(child->gameObject(), alpha, m);
}

// Keeps no state per particle: everything follows from the burst's time and the particle's index,
// with a different salt for each property.
void UiRenderer::DrawParticles(const GameObject& go, const glm::mat3& m, float alpha) {
  auto* p = go.GetComponent<ParticleImage>();
  RectTransform* rt = go.rectTransform();
  if (!p || !rt) return;
  Rect rect = rt->WorldRect();
  // A zero or negative duration counts as 1, which avoids dividing by zero.
  float duration = p->duration > 0.0f ? p->duration : 1.0f;
  float t = std::clamp(p->time() / duration, 0.0f, 1.0f);
  float reach = std::max(std::fabs(rect.size.x), std::fabs(rect.size.y)) * 0.9f;
  constexpr int kCount = 28;
  glm::vec2 centre = rect.center();
  for (int k = 0; k < kCount; ++k) {
    auto u = static_cast<std::uint32_t>(k);
    // Each particle starts a little later than the one before, so a burst streams out.
    float start = Hash(u, 1) * 0.35f;
    // Each particle's own progress: with start 0.2 and t 0.6 it is 0.4 / 0.8 = 0.5. start stays at
    // or below 0.35, so the divisor cannot reach zero. At t = 1 every particle has finished and
    // nothing is drawn.
    float life = (t - start) / (1.0f - start);
    if (life <= 0.0f || life >= 1.0f) continue;
    float angle = Hash(u, 2) * 6.2831853f;
    float speed = 0.45f + Hash(u, 3) * 0.55f;
    // Fast at first, then slowing: halfway through its life a particle has covered 0.75 of its
    // way.
    float ease = 1.0f - (1.0f - life) * (1.0f - life);
    glm::vec2 pos = centre + glm::vec2(std::cos(angle), std::sin(angle)) * reach * speed * ease +
                    glm::vec2(0.0f, reach * 0.25f * life);  // drifting up as they go
    // Shrinks to 60 percent of the starting size by the end, while the alpha below fades to
    // nothing.
    float size = reach * (0.08f + 0.07f * Hash(u, 4)) * (1.0f - 0.4f * life);
    glm::vec4 color = Hash(u, 5) < 0.7f ? glm::vec4(1.0f, 0.35f, 0.55f, 1.0f) : glm::vec4(1.0f, 0.85f, 0.9f, 1.0f);
    color.a = alpha * (1.0f - life);
    Quad q = RectQuad(Rect{pos - glm::vec2(size * 0.5f), glm::vec2(size)}, color);
    q.shape = Hash(u, 6) < 0.75f ? QuadShape::Heart : QuadShape::Star;
    Emit(q, m);
  }
}

}  // namespace vh::desktop
