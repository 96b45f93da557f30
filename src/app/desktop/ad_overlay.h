#pragma once
// The simulated ads as a person sees test ads: banners and MRECs drawn where their views are placed,
// and a full-screen ad over the whole picture naming its network, format and tier, with a close
// button; a rewarded ad counts down to its reward and offers an early close. Closing goes through
// the simulated SDK (the hub's close), so the game hears exactly what it would hear from a network.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/desktop/debug_overlay.h"
#include "platform/sim/ad_network_hub.h"

namespace vh {
class Runtime;
}

namespace vh::desktop {

class Font;
class UiBatch;

class AdOverlay {
 public:
  // Banner sizes in dp and the phone's density (canvas units per dp on the 1080-wide canvas).
  // (the hub's geometry, which every press is tested against)
  static constexpr glm::vec2 kBannerDp{320.0f, 50.0f};
  static constexpr glm::vec2 kMrecDp{300.0f, 250.0f};
  static constexpr float kUnitsPerDp = 3.0f;
  static_assert(kUnitsPerDp == sim::AdNetworkHub::kUnitsPerDp);

  // Draws into the batch's canvas pass (canvas units); hover in canvas units.
  void Draw(Runtime& rt, UiBatch& batch, const Font& font, std::optional<glm::vec2> hover);
  // A full-screen ad is on screen: presses go to it, not to the game.
  [[nodiscard]] bool Covers(const Runtime& rt) const;
  // A press at a canvas point; true when the ads took it (a close button, the full-screen ad, or a
  // banner, which covers the game under it).
  bool Press(Runtime& rt, glm::vec2 canvasPoint);
  // Rows for the debug overlay: every ad unit of the plugin and every ad view of the networks.
  static void Rows(Runtime& rt, std::vector<AdUnitRow>& out);

  // Where a view sits on the canvas (canvas units, origin bottom-left), by its position name.
  static void ViewRect(const std::string& position, glm::vec2 size, glm::vec2 canvas, glm::vec2& min);

 private:
  struct Button {
    glm::vec2 min{0.0f}, max{0.0f};
    [[nodiscard]] bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
  };
  std::optional<Button> close_;  // the close button of the full-screen ad drawn last
};

}  // namespace vh::desktop
