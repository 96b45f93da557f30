#pragma once
// The controls and headings a shown ad lies over: every active, workable button and slider, and
// every heading (an active text of kHeadingFontSize or more), whose rect on the canvas intersects
// the rect of a banner or MREC on screen. What a canvas group fades out (alpha 0) is not looked at,
// nor a control under a group that lets the pointer through; while a panel over the whole canvas
// takes the pointer (a result screen), only what is on it counts; a tap area over the whole canvas
// stays within reach around any ad. A player cannot reach a control under an ad, and the networks forbid
// ads over what the game needs read or touched, so a layout is right when this list is empty.
// Rects are in canvas units (origin bottom-left, the 1080x1920 canvas); an ad's rect follows from
// its view's position name and its format's size (AdNetworkHub::ViewRect, ViewSize).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/subsystem.h"
#include "platform/core/transform.h"

namespace vh {

class Runtime;

struct AdCover {
  std::string path;  // the control's object path
  std::string kind;  // "button", "slider" or "heading"
  Rect rect;         // the control's rect
  std::string ad;    // "AppLovinMax Banner e7a9c1d3f5b70001"
  Rect adRect;
};

inline constexpr int kHeadingFontSize = 64;  // canvas units: titles and the meters' big numbers

[[nodiscard]] std::vector<AdCover> ControlsUnderAds(Runtime& rt);
[[nodiscard]] nlohmann::json ToJson(const std::vector<AdCover>& covers);

// Reports ControlsUnderAds as "covered_by_ads".
class AdCoverReport final : public Subsystem {
 public:
  explicit AdCoverReport(Runtime& rt) : runtime_(rt) {}
  void Report(nlohmann::json& out) const override { out["covered_by_ads"] = ToJson(ControlsUnderAds(runtime_)); }

 private:
  Runtime& runtime_;
};

}  // namespace vh
