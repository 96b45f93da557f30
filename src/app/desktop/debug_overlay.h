#pragma once
// The debug overlay (F1), drawn with Dear ImGui over the game: the scene tree with every component's
// fields as the type registry shows them, the progress store, the ad units with their flags, recent
// analytics events and the log.
#include <functional>
#include <string>
#include <vector>

#include "app/desktop/mediation_panel.h"

union SDL_Event;
struct SDL_Window;

namespace vh {
class Runtime;
}

namespace vh::desktop {

// One line of the ad panel: filled in by the ad overlay from the simulated networks.
struct AdUnitRow {
  std::string network, format, tier, id;
  std::string state;  // "loading", "ready", "showing", ...
};

class DebugOverlay {
 public:
  // ImGui is set up the first time the overlay opens (not on the way to the game's first frame).
  DebugOverlay(SDL_Window* window, void* glContext);
  ~DebugOverlay();
  DebugOverlay(const DebugOverlay&) = delete;
  DebugOverlay& operator=(const DebugOverlay&) = delete;

  void Toggle() { open_ = !open_; }
  [[nodiscard]] bool open() const { return open_; }
  void SetOpen(bool on) { open_ = on; }
  // Gives the event to ImGui; true when ImGui wants it (the game should not see it).
  bool Handle(const SDL_Event& e);
  // Source of the ad panel's rows (the ad overlay provides it).
  void SetAdRows(std::function<void(std::vector<AdUnitRow>&)> source) { adRows_ = std::move(source); }
  // The recording line under the title: "" when nothing records (F2 starts one).
  void SetRecording(std::string status) { recording_ = std::move(status); }
  // Builds and draws the overlay into the bound framebuffer (the whole drawable).
  void Draw(Runtime& rt, double frameMs);

 private:
  // Sets ImGui up once (on the GL thread, with the context current).
  void Start();
  void SceneTree(Runtime& rt);
  void Store();
  void Ads();
  void Analytics(Runtime& rt);
  void Log();

  SDL_Window* window_;
  void* glContext_;
  bool started_ = false;
  bool open_ = false;
  bool wantsMouse_ = false, wantsKeyboard_ = false;
  char logFilter_[128] = {};
  std::function<void(std::vector<AdUnitRow>&)> adRows_;
  std::string recording_;
  MediationPanel mediation_;
  std::vector<AdUnitRow> rows_;
};

}  // namespace vh::desktop
