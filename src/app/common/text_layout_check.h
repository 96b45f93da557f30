#pragma once
// What keeps a text from being read, as a player meets it, found without drawing a picture.
//
// Overlaps: every active, seen text whose block (its lines as the desktop lays them out, measured
// with the UI font: text_metrics.h) crosses another seen text, a control (a button or slider that is
// not the text's own), the HUD (the images under an object named "HUD"), a graphic drawn over it, a
// banner or MREC on screen, or the canvas's edge. What a canvas group fades to alpha 0 is not seen;
// while a panel over the whole canvas takes the pointer (a result screen, the loading screen), what
// it covers is not seen either, and a text drawn over such a panel counts as crossing it.
//
// Contrast: every seen text's colours against what lies behind its block at a few points: the
// graphics drawn before it, composited as the renderer blends them (colour, tint of a disabled
// control, canvas-group alpha, fills), over the sky behind the world. A text while a canvas group
// fades it in or out is not judged. The ratio is the usual one of
// relative luminances, (L1 + 0.05) / (L2 + 0.05); a text needs kMinContrast, a large one
// (kLargeTextSize or more) kMinContrastLarge. The 3D world between the sky and the canvas is not
// modelled: a text meant to read over the world sits on a plate of its own.
//
// Rects are [x, y, width, height] in canvas units (origin bottom-left, the 1080x1920 canvas).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/subsystem.h"
#include "platform/core/transform.h"

namespace vh {

class Runtime;

inline constexpr float kMinContrast = 4.5f;
inline constexpr float kMinContrastLarge = 3.0f;
inline constexpr int kLargeTextSize = 72;  // canvas units: 24 dp at 3 canvas units a dp

struct TextOverlap {
  std::string path;  // the text's object path
  Rect rect;         // its block
  std::string kind;  // "text", "control", "hud", "graphic", "ad", "panel" or "edge"
  std::string with;  // the other object's path, the ad ("AppLovinMax Banner ..."), or "screen"
  Rect withRect;
};

struct TextContrast {
  std::string path;
  Rect rect;
  float ratio = 0.0f;     // the lowest found over the block's points and the text's colours
  float required = 0.0f;  // kMinContrast or kMinContrastLarge
  glm::vec4 colour{1.0f};    // the text colour of the lowest ratio, as blended (alpha applied)
  glm::vec4 backdrop{1.0f};  // what lay behind it there
};

[[nodiscard]] std::vector<TextOverlap> TextOverlaps(Runtime& rt);
// Every seen text with its lowest ratio; `failingOnly` keeps those under their requirement.
[[nodiscard]] std::vector<TextContrast> TextContrasts(Runtime& rt, bool failingOnly);
[[nodiscard]] nlohmann::json ToJson(const std::vector<TextOverlap>& overlaps);
[[nodiscard]] nlohmann::json ToJson(const std::vector<TextContrast>& contrasts);
[[nodiscard]] float ContrastRatio(glm::vec3 a, glm::vec3 b);  // sRGB colours 0..1

// Reports TextOverlaps as "text_overlaps" and the texts under their contrast as "low_contrast_texts".
class TextLayoutReport final : public Subsystem {
 public:
  explicit TextLayoutReport(Runtime& rt) : runtime_(rt) {}
  void Report(nlohmann::json& out) const override {
    out["text_overlaps"] = ToJson(TextOverlaps(runtime_));
    out["low_contrast_texts"] = ToJson(TextContrasts(runtime_, true));
  }

 private:
  Runtime& runtime_;
};

}  // namespace vh
