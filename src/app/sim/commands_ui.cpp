// The UI and input commands.
//
//   tap PATH        press, release and click the button at PATH, at once (before the next frame):
//                   onPress, onRelease, onClick in that order
//   press PATH      press it: onPress; the button stays pressed
//   release PATH    release it: onRelease, then onClick (a press and a release over the button);
//                   the button must be pressed
//   touch began|moved|stationary|ended|canceled X Y [FINGER]
//   mouse down|up|move X Y
//   axis NAME V     "Horizontal", "Vertical", "Mouse X", "Mouse Y"
//
// Buttons are worked directly, not through a pointer hit-test: an object drawn over the button does
// not stop the command. They must be usable as the player would find them: active, enabled and
// interactable, with no canvas group above that stops interaction or lets the pointer through;
// otherwise the command fails (exit 1) naming the path and the reason. Touches, the mouse (screen
// pixels, origin bottom-left) and axes are queued and apply at the start of the next frame, one edge
// per device a frame (input.h). A mouse press or a beginning touch that lands on an ad (a full-screen
// ad, a shown banner or MREC) is taken by the ad and never reaches the game, as on the desktop.
#include <cmath>
#include <string>

#include "app/sim/commands.h"
#include "app/sim/runner.h"
#include "platform/core/codec.h"
#include "platform/input/input.h"
#include "platform/sim/ad_network_hub.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"

namespace vh::sim {
namespace {

float Number(const ScriptLine& l, const std::string& s, const char* what) {
  try {
    double v = ParseNumber(s);
    if (!std::isfinite(v)) throw ValueError("");
    return static_cast<float>(v);
  } catch (const ValueError&) {
    ScenarioRunner::Bad(l, "'" + s + "' is not a number (" + what + ")");
  }
}

glm::vec2 Point(const ScriptLine& l, std::size_t first) {
  return {Number(l, l.args[first], "x in screen pixels"), Number(l, l.args[first + 1], "y in screen pixels")};
}

bool ParsePhase(const std::string& s, TouchPhase& out) {
  static const std::pair<const char*, TouchPhase> kPhases[] = {{"began", TouchPhase::Began},
                                                               {"moved", TouchPhase::Moved},
                                                               {"stationary", TouchPhase::Stationary},
                                                               {"ended", TouchPhase::Ended},
                                                               {"canceled", TouchPhase::Canceled}};
  for (const auto& [name, phase] : kPhases)
    if (s == name) {
      out = phase;
      return true;
    }
  return false;
}

// A press at this screen point lands on an ad (a full-screen ad, a shown banner or MREC) and not on
// the game, as the desktop's presses are tested before they reach the game's input.
bool AdTakesPress(glm::vec2 screen) {
  Runtime& rt = Runtime::Current();
  const AdNetworkHub* hub = AdNetworkHub::Find(rt);
  return hub && hub->CoversPoint(Canvas::ScreenToCanvas(rt, screen), rt.config().canvasSize);
}

// The usable button at the line's path; fails the expectation otherwise.
Button& UsableButton(ScenarioRunner& runner, const ScriptLine& l) {
  const std::string& path = l.args[1];
  GameObject& go = runner.ObjectAt(l, path);
  auto* button = go.GetComponent<Button>();
  if (!button) runner.Fail(l, l.args[0] + " " + path + ": the object has no Button");
  std::string why = button->WhyNotUsable();
  if (!why.empty()) runner.Fail(l, l.args[0] + " " + path + ": " + why);
  return *button;
}

}  // namespace

void RegisterUiCommands(ScenarioRunner& runner) {
  ScenarioRunner* r = &runner;
  auto noCheck = [](const ScriptLine&) {};

  runner.AddCommand("tap", {1, 1, noCheck, [r](const ScriptLine& l) {
                              Button& b = UsableButton(*r, l);
                              b.OnPointerDown(glm::vec2(0.0f));
                              b.OnPointerUp();
                              b.OnPointerClick();
                            }});
  runner.AddCommand("press", {1, 1, noCheck, [r](const ScriptLine& l) {
                                UsableButton(*r, l).OnPointerDown(glm::vec2(0.0f));
                              }});
  runner.AddCommand("release", {1, 1, noCheck, [r](const ScriptLine& l) {
                                  Button& b = UsableButton(*r, l);
                                  if (!b.pressed()) r->Fail(l, "release " + l.args[1] + ": the button is not pressed");
                                  b.OnPointerUp();
                                  b.OnPointerClick();
                                }});

  runner.AddCommand(
      "touch", {3, 4,
                [](const ScriptLine& l) {
                  TouchPhase phase{};
                  if (!ParsePhase(l.args[1], phase))
                    ScenarioRunner::Bad(l, "expected began, moved, stationary, ended or canceled, found '" + l.args[1] + "'");
                  Point(l, 2);
                  if (l.args.size() > 4 && ScenarioRunner::Count(l, l.args[4]) > 1000)
                    ScenarioRunner::Bad(l, "finger id '" + l.args[4] + "' is too large");
                },
                [](const ScriptLine& l) {
                  TouchPhase phase{};
                  ParsePhase(l.args[1], phase);
                  int finger = l.args.size() > 4 ? static_cast<int>(ScenarioRunner::Count(l, l.args[4])) : 0;
                  if (phase == TouchPhase::Began && AdTakesPress(Point(l, 2))) return;
                  Input::Current().QueueTouch(phase, Point(l, 2), finger);
                }});
  runner.AddCommand("mouse", {3, 3,
                              [](const ScriptLine& l) {
                                const std::string& a = l.args[1];
                                if (a != "down" && a != "up" && a != "move")
                                  ScenarioRunner::Bad(l, "expected down, up or move, found '" + a + "'");
                                Point(l, 2);
                              },
                              [](const ScriptLine& l) {
                                const std::string& a = l.args[1];
                                glm::vec2 p = Point(l, 2);
                                if (a == "move") Input::Current().QueueMouseMove(p);
                                else if (a == "down" && AdTakesPress(p)) Input::Current().QueueMouseMove(p);
                                else Input::Current().QueueMouseButton(0, a == "down", p);
                              }});
  runner.AddCommand("axis", {2, 2,
                             [](const ScriptLine& l) {
                               if (!Input::IsAxisName(l.args[1]))
                                 ScenarioRunner::Bad(l, "unknown axis '" + l.args[1] +
                                                            "' (expected \"Horizontal\", \"Vertical\", \"Mouse X\" or "
                                                            "\"Mouse Y\")");
                               Number(l, l.args[2], "axis value");
                             },
                             [](const ScriptLine& l) { Input::Current().QueueAxis(l.args[1], Number(l, l.args[2], "axis value")); }});
}

}  // namespace vh::sim
