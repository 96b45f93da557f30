#pragma once
// The debug overlay's "Mediation" tab: the ad debugger's facts (app/common/ad_debugger.h) as tables
// (networks with their start-up and adapters, units with their flags and waterfall, each id's
// requests, the request timeline, the manager's reward callback and background flag), and test
// controls: load or show a unit now, set the next outcome of the id a unit is trying (fill, no
// fill, slow, fail to show), copy the report as JSON into the data folder.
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

  void Draw(Runtime& rt);
  // "Copy report (JSON)": the ad debugger's report into the data folder as ad-debug-N.json.
  void Copy(Runtime& rt);
  // What the last copy did ("wrote FILE" or "cannot write ..."), for the status line.
  [[nodiscard]] const std::string& copied() const { return copied_; }

 private:
  void Networks();
  void Units(Runtime& rt);
  void Timeline();
  void Controls(Runtime& rt, const std::string& unit, const nlohmann::json& u);

  nlohmann::json report_;
  double readAt_ = -1.0;  // s of wall time
  std::string copied_;    // the last file written, for the status line
};

}  // namespace vh::desktop
