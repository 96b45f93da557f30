#pragma once
// The debug overlay's "Mediation" tab: the ad debugger's facts (app/common/ad_debugger.h), the same
// data as the runner's --json "ad_debug", as tables (networks with their start-up, versions,
// adapters, test mode and revenue per ad source; the remote switches in force; every unit with its
// state, the tier it serves or the unit shadowing it, flags and revenue; each unit's waterfall in
// order with each id's rates, held ad and requests; the request timeline; the manager's tables,
// reward callback and background flag) in readable values (ms, minutes, "—" for what never
// happened), and test controls: load or show a unit now, set the next outcome of the id a unit is
// trying (fill, no fill, slow, fail to show), copy the report as JSON into the data folder.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace vh {
class Runtime;
}

namespace vh::desktop {

class MediationPanel {
 public:
  static constexpr double kRefreshSeconds = 0.25;  // wall time between two reads of the report
  static constexpr float kWidth = 1060.0f;         // px the tab's widest table needs

  void Draw(Runtime& rt);
  // "Copy report (JSON)": the ad debugger's report into the data folder as ad-debug-N.json.
  void Copy(Runtime& rt);
  // What the last copy did ("wrote FILE" or "cannot write ..."), for the status line.
  [[nodiscard]] const std::string& copied() const { return copied_; }

 private:
  void Networks();
  void Switches();
  void Units(Runtime& rt);
  void Waterfall(const nlohmann::json& u);
  void Timeline();
  void Controls(Runtime& rt, const std::string& unit, const nlohmann::json& u);

  nlohmann::json report_;
  double readAt_ = -1.0;  // s of wall time
  std::string copied_;    // the last file written, for the status line
};

}  // namespace vh::desktop
