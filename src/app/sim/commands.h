#pragma once
// The runner's commands of each area, added by runner_commands.cpp.
#include <string>

namespace vh::sim {

class ScenarioRunner;
struct ScriptLine;

// Refuses a comparison that is not one of == != < <= > >= (a ScriptError naming the line).
void CheckOp(const ScriptLine& l, const std::string& op);
// s in double quotes, as expectations print their values.
std::string Quote(const std::string& s);

// tap, press, release (UI buttons); touch, mouse, axis (input).
void RegisterUiCommands(ScenarioRunner& runner);
// set-store, expect-store (progress store); remote, remote-fetch, firebase, expect-event,
// expect-no-event (simulated Firebase).
void RegisterServicesCommands(ScenarioRunner& runner);
// ad, ad-default, ad-close, ad-reward, expect-ad (simulated ad networks).
void RegisterAdsCommands(ScenarioRunner& runner);
// step (frames of a given length, as a recording replays them), expect-digest (the state digest).
void RegisterReplayCommands(ScenarioRunner& runner);
// expect-report (a value of the --json report, by JSON pointer).
void RegisterReportCommands(ScenarioRunner& runner);

}  // namespace vh::sim
