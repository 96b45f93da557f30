/*
 * Draws the hub's ad views and full-screen show, and routes presses to them. The hub holds the ad
 * state; the overlay keeps only close_, the button rectangle that Draw leaves for the next Press.
 * Draw therefore has to run before a press can close an ad, and both must use the same canvas
 * units. Rows is separate from this path and lists the plugin's units beside the hub's views as
 * text for the debug overlay.
 */
#include "app/desktop/ad_overlay.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "plugin/ads/abstract_ad.h"
#include "app/desktop/font.h"
#include "app/desktop/text_layout.h"
#include "app/desktop/ui_batch.h"
#include "platform/core/runtime.h"
#include "platform/sim/ad_network_hub.h"

namespace vh::desktop {
namespace {

using Hub = sim::AdNetworkHub;

// Any network other than "Admob" gets the teal, including a name NetworkLabel does not know and
// returns unchanged.
glm::vec4 NetworkColor(const std::string& network) {
  return network == "Admob" ? glm::vec4(0.26f, 0.52f, 0.96f, 1.0f) : glm::vec4(0.07f, 0.62f, 0.56f, 1.0f);
}

std::string NetworkLabel(const std::string& network) {
  return network == "Admob" ? "AdMob" : network == "AppLovinMax" ? "AppLovin MAX" : network;
}

// The tier of the unit that showed this ad-unit id ("Hi" or "Lo"); "" when no unit claims it.
std::string TierOf(Runtime& rt, const std::string& adUnitId) {
  // Several units may have shown the same id, so the latest show wins: with lastShownAt 12.0 and
  // 30.5, the second unit gives the tier.
  VelmoraPlugin::AbstractAd* best = nullptr;
  for (auto* unit : rt.FindObjectsOfType<VelmoraPlugin::AbstractAd>(true)) {
    if (unit->stats().lastShownAdUnitId == adUnitId &&
        (!best || unit->stats().lastShownAt > best->stats().lastShownAt))
      best = unit;
  }
  // When no unit records the id as its last shown, fall back to one that requests with it. The
  // loop does not stop at a match, so the last matching unit is taken.
  if (!best)
    for (auto* unit : rt.FindObjectsOfType<VelmoraPlugin::AbstractAd>(true))
      if (unit->RequestsWith(adUnitId)) best = unit;
  return best ? std::string(VelmoraPlugin::ToString(best->adPriority)) : std::string();
}

void Text(UiBatch& batch, const Font& font, std::string_view s, glm::vec2 min, glm::vec2 size, float em,
          TextAnchor align, glm::vec4 color) {
  // The buffer is kept between calls to reuse its storage, so it must be emptied first or the
  // previous text would be drawn again.
  static thread_local std::vector<Quad> quads;
  quads.clear();
  TextBlock b;
  b.size = em;
  b.alignment = align;
  b.color = color;
  LayoutText(font, s, Rect{min, size}, b, quads);
  for (const Quad& q : quads) batch.Add(q);
}

Quad Box(glm::vec2 min, glm::vec2 max, glm::vec4 color, QuadShape shape = QuadShape::Rect, float radius = 0.0f) {
  Quad q;
  // Corners run counter-clockwise from the bottom left, with y pointing up.
  q.corners[0] = min;
  q.corners[1] = {max.x, min.y};
  q.corners[2] = max;
  q.corners[3] = {min.x, max.y};
  q.color = color;
  q.shape = shape;
  q.size = max - min;
  q.radius = radius;
  return q;
}

}  // namespace

void AdOverlay::ViewRect(const std::string& position, glm::vec2 size, glm::vec2 canvas, glm::vec2& min) {
  // Uses the hub's own placement, as ControlsUnderAds does, so the drawn ad and the checked
  // rectangle agree.
  Hub::ViewRect(position, size, canvas, min);
}

bool AdOverlay::Covers(const Runtime& rt) const {
  const Hub* hub = Hub::Find(rt);
  return hub && hub->OnScreen();
}

void AdOverlay::Draw(Runtime& rt, UiBatch& batch, const Font& font, std::optional<glm::vec2> hover) {
  // Cleared before any early return, so no button outlives the ad it was drawn for.
  close_.reset();
  Hub* hub = Hub::Find(rt);
  if (!hub) return;
  glm::vec2 canvas = rt.config().canvasSize;

  for (const auto& [key, view] : hub->views()) {
    if (!view.loaded || !view.visible) continue;
    bool mrec = view.format == "MREC";
    // At 3 units per dp a banner is 960 by 150 canvas units and an MREC 900 by 750.
    glm::vec2 size = (mrec ? kMrecDp : kBannerDp) * kUnitsPerDp;
    glm::vec2 min;
    ViewRect(view.position, size, canvas, min);
    glm::vec4 c = NetworkColor(view.network);
    batch.Add(Box(min, min + size, glm::vec4(0.97f, 0.97f, 0.97f, 1.0f)));
    // Scaling by 0.25 and adding 0.72 keeps each channel between 0.72 and 0.97, a pale tint on
    // which dark text stays readable. The inset of 6 leaves the lighter box showing as a border.
    batch.Add(Box(min + 6.0f, min + size - 6.0f, glm::vec4(glm::vec3(c) * 0.25f + 0.72f, 1.0f)));
    batch.Add(Box(min + glm::vec2(6.0f, size.y - 46.0f), min + glm::vec2(150.0f, size.y - 6.0f), c));
    Text(batch, font, "Test Ad", min + glm::vec2(6.0f, size.y - 46.0f), {144.0f, 40.0f}, 26.0f,
         TextAnchor::MiddleCenter, glm::vec4(1.0f));
    std::string label = fmt::format("{} {}", NetworkLabel(view.network), mrec ? "MREC 300x250" : "Banner 320x50");
    Text(batch, font, label, min, size, mrec ? 46.0f : 38.0f, TextAnchor::MiddleCenter, glm::vec4(0.12f, 0.12f, 0.16f, 1.0f));
  }

  const Hub::FullScreenShow* show = hub->OnScreen();
  if (!show) return;
  glm::vec4 c = NetworkColor(show->network);
  std::string tier = TierOf(rt, show->adUnitId);
  double elapsed = hub->now() - show->shownAt;
  // A configured length of zero or less falls back to 5 seconds. This only feeds the countdown
  // text; whether the reward is earned comes from the hub.
  double planned = hub->config().show.seconds > 0 ? hub->config().show.seconds : 5.0;

  // Added after the banners, and spans the whole canvas.
  batch.Add(Box({0.0f, 0.0f}, canvas, glm::vec4(0.06f, 0.06f, 0.09f, 0.97f)));
  // The "creative": a card in the network's colour.
  glm::vec2 cardMin(90.0f, 560.0f), cardMax(canvas.x - 90.0f, 1400.0f);
  batch.Add(Box(cardMin, cardMax, c, QuadShape::RoundedRect, 48.0f));
  batch.Add(Box(cardMin + glm::vec2(40.0f, 560.0f), cardMin + glm::vec2(300.0f, 800.0f), glm::vec4(1, 1, 1, 0.9f),
                QuadShape::Heart));
  Text(batch, font, "Test Ad", cardMin + glm::vec2(0.0f, 380.0f), {cardMax.x - cardMin.x, 200.0f}, 120.0f,
       TextAnchor::MiddleCenter, glm::vec4(1.0f));
  std::string what = fmt::format("{}\n{}{}", NetworkLabel(show->network), show->format, tier.empty() ? "" : " · " + tier);
  Text(batch, font, what, cardMin + glm::vec2(0.0f, 120.0f), {cardMax.x - cardMin.x, 260.0f}, 72.0f,
       TextAnchor::MiddleCenter, glm::vec4(1.0f));
  Text(batch, font, show->adUnitId, cardMin + glm::vec2(0.0f, 30.0f), {cardMax.x - cardMin.x, 80.0f}, 34.0f,
       TextAnchor::MiddleCenter, glm::vec4(1, 1, 1, 0.75f));
  Text(batch, font, "This is a simulated ad; closing it goes back to the game.", {60.0f, 380.0f}, {canvas.x - 120.0f, 120.0f},
       40.0f, TextAnchor::MiddleCenter, glm::vec4(0.8f, 0.8f, 0.85f, 1.0f));

  // Top bar: the countdown of a rewarded ad, and the close button.
  bool counting = show->rewarded && !show->rewardEarned;
  if (show->rewarded) {
    std::string status = show->rewardEarned
                             ? std::string("Reward earned \u2713")
                             : fmt::format("Reward in {} s", static_cast<int>(std::ceil(std::max(0.0, planned - elapsed))));
    Text(batch, font, status, {50.0f, canvas.y - 170.0f}, {600.0f, 120.0f}, 60.0f, TextAnchor::MiddleLeft,
         glm::vec4(1.0f, 0.85f, 0.4f, 1.0f));
  }
  Button b;
  // The wide button, 430 by 120, makes room for the warning text; the other is 120 by 120, so its
  // ellipse is a circle.
  if (counting) {
    b.min = {canvas.x - 470.0f, canvas.y - 170.0f};
    b.max = {canvas.x - 40.0f, canvas.y - 50.0f};
  } else {
    b.min = {canvas.x - 170.0f, canvas.y - 170.0f};
    b.max = {canvas.x - 50.0f, canvas.y - 50.0f};
  }
  // An empty hover means no pointer position, and the button is drawn without its highlight.
  bool over = hover && b.Contains(*hover);
  glm::vec4 fill = over ? glm::vec4(0.95f, 0.95f, 0.98f, 1.0f) : glm::vec4(0.8f, 0.8f, 0.85f, 1.0f);
  batch.Add(Box(b.min, b.max, fill, counting ? QuadShape::RoundedRect : QuadShape::Ellipse, 60.0f));
  Text(batch, font, counting ? "Close \u00b7 no reward" : "\u00d7", b.min, b.max - b.min, counting ? 44.0f : 96.0f,
       TextAnchor::MiddleCenter, glm::vec4(0.1f, 0.1f, 0.12f, 1.0f));
  close_ = b;
}

bool AdOverlay::Press(Runtime& rt, glm::vec2 p) {
  Hub* hub = Hub::Find(rt);
  if (!hub) return false;
  // A full-screen ad takes every press, even one that misses the button. Testing OnScreen first
  // also means a close_ left from the last frame does nothing once the ad has gone.
  if (hub->OnScreen()) {
    if (close_ && close_->Contains(p)) hub->CloseOnScreen();
    return true;  // the ad covers the game
  }
  return hub->CoversPoint(p, rt.config().canvasSize);  // a banner covers the game under it
}

// Appends to out without clearing it, so the caller empties the list between frames.
void AdOverlay::Rows(Runtime& rt, std::vector<AdUnitRow>& out) {
  for (auto* unit : rt.FindObjectsOfType<VelmoraPlugin::AbstractAd>(true)) {
    AdUnitRow r;
    r.network = std::string(VelmoraPlugin::ToString(unit->mediationNetwork));
    r.format = std::string(VelmoraPlugin::ToString(unit->adType));
    r.tier = std::string(VelmoraPlugin::ToString(unit->adPriority));
    r.id = unit->CurrAdId;
    // A flag appears only when it holds, except "off", which marks a unit whose enableThisAd is
    // false.
    r.state = fmt::format("{}{}{}{} fills {} shows {}", unit->enableThisAd ? "" : "off ", unit->isInit ? "init " : "",
                          unit->AdReady() ? "AdReady " : "", unit->LoadingCycleRunning() ? "LoadingCycleRunning " : "",
                          unit->stats().fills, unit->stats().shows);
    out.push_back(std::move(r));
  }
  if (Hub* hub = Hub::Find(rt)) {
    for (const auto& [key, view] : hub->views()) {
      AdUnitRow r;
      r.network = view.network;
      r.format = view.format + " view";
      // A view has no tier, so its position name fills that column; the row for a full-screen show
      // leaves the column empty.
      r.tier = view.position;
      r.id = view.adUnitId;
      r.state = std::string(view.loaded ? "loaded " : "") + (view.visible ? "visible" : "hidden");
      out.push_back(std::move(r));
    }
    if (const auto* show = hub->OnScreen()) {
      AdUnitRow r;
      r.network = show->network;
      r.format = show->format + " on screen";
      r.id = show->adUnitId;
      r.state = show->rewarded ? (show->rewardEarned ? "reward earned" : "rewarded, counting") : "showing";
      out.push_back(std::move(r));
    }
  }
}

}  // namespace vh::desktop
