// The progress store and simulated Firebase commands.
//
//   set-store int|float|string KEY VALUE   writes KEY through the store (durable at once); a float
//                                          must be finite
//   set-store float-bits KEY HEX           writes the float with that IEEE-754 bit pattern (8 hex
//                                          digits): how a recording keeps a NaN or an infinity
//   expect-store KEY OP VALUE              reads KEY under the type it was written with and compares
//                                          (OP: == != < <= > >=; numbers as numbers, else as text). A
//                                          missing key compares as its default: 0 when VALUE is a
//                                          number, "" otherwise.
//   remote KEY VALUE                       publishes VALUE (as text) for KEY on the remote-config
//                                          server: a real-time update
//   remote-fetch ok|fail                   outcome of the next remote-config fetch asked for
//   firebase ok|unavailable                outcome of the next Firebase dependency check that starts;
//                                          checks asked for while one runs share its outcome
//   expect-event NAME [N]                  analytics event NAME logged since the last mark (exactly
//                                          N times if given)
//   expect-no-event NAME                   no such event since the last mark
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "app/common/store_subsystem.h"
#include "app/sim/commands.h"
#include "app/sim/runner.h"
#include "platform/core/codec.h"
#include "platform/core/text.h"
#include "platform/sim/firebase_sim.h"
#include "platform/store/player_prefs.h"
#include "platform/store/progress_store.h"

namespace vh::sim {
namespace {

bool IsNumber(const std::string& s) {
  try {
    ParseNumber(s);
    return true;
  } catch (const ValueError&) {
    return false;
  }
}

// Bad throws, so the return is reached only with a parsed value. set-store calls this twice: in
// its check, where the result is dropped, and again when the command runs.
std::int32_t IntValue(const ScriptLine& l, const std::string& s) {
  std::int32_t v = 0;
  try {
    Codec<std::int32_t>::Parse(v, s);
  } catch (const ValueError&) {
    ScenarioRunner::Bad(l, "'" + s + "' is not a 32-bit integer");
  }
  return v;
}

// A finite float, as content takes it: NaN, infinities and numbers beyond the float range are refused
// (a recording keeps such a stored value exactly with float-bits).
float FloatValue(const ScriptLine& l, const std::string& s) {
  double v = 0;
  try {
    v = ParseNumber(s);
  } catch (const ValueError&) {
    ScenarioRunner::Bad(l, "'" + TextExcerpt(s) + "' is not a number");
  }
  const std::optional<float> f = FloatOf(v);
  if (!f) ScenarioRunner::Bad(l, "'" + TextExcerpt(s) + "' is not a finite float (float-bits HEX sets any bit pattern)");
  return *f;
}

// float-bits: the IEEE-754 bit pattern as 8 hex digits (a NaN's payload, an infinity, -0).
float FloatBits(const ScriptLine& l, const std::string& s) {
  std::uint32_t bits = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), bits, 16);
  if (s.size() != 8 || ec != std::errc() || p != s.data() + s.size())
    ScenarioRunner::Bad(l, "'" + TextExcerpt(s) + "' is not a float's bit pattern (8 hex digits)");
  return std::bit_cast<float>(bits);
}

void CheckSetStore(const ScriptLine& l) {
  const std::string& type = l.args[1];
  if (type == "int") IntValue(l, l.args[3]);
  else if (type == "float") FloatValue(l, l.args[3]);
  else if (type == "float-bits") FloatBits(l, l.args[3]);
  else if (type != "string")
    ScenarioRunner::Bad(l, "expected int, float or string, found '" + TextExcerpt(type) + "'");
  if (l.args[2].empty()) ScenarioRunner::Bad(l, "the key must not be empty");
}

// Looked up again for each command and not kept, because ScenarioRunner::Restart destroys the
// runtime and its subsystems and builds new ones. Without a StoreSubsystem the commands work on
// the store PlayerPrefs is bound to.
ProgressStore& StoreOf(ScenarioRunner& runner) {
  if (auto* s = runner.runtime().GetSubsystem<StoreSubsystem>()) return s->store();
  PlayerPrefs::HasKey("");  // binds the fallback store if nothing is bound yet
  return *PlayerPrefs::Bound();
}

// Ends with Bad and not Fail, because a run without the simulation is a wrong setup and not a game
// that misbehaved: exit code 2 and not 1. The lookup needs a runtime, so it is made when a command
// runs and not in its check.
FirebaseSim& FirebaseOf(ScenarioRunner& runner, const ScriptLine& l) {
  auto* sim = runner.runtime().GetSubsystem<FirebaseSim>();
  if (!sim) ScenarioRunner::Bad(l, "'" + l.args[0] + "' needs the simulated Firebase, and this run has none");
  return *sim;
}


}  // namespace

void RegisterServicesCommands(ScenarioRunner& runner) {
  ScenarioRunner* r = &runner;

  runner.AddCommand("set-store", {3, 3, CheckSetStore, [r](const ScriptLine& l) {
                                    ProgressStore& store = StoreOf(*r);
                                    const std::string& type = l.args[1];
                                    const std::string& key = l.args[2];
                                    if (type == "int") store.SetInt(key, IntValue(l, l.args[3]));
                                    else if (type == "float") store.SetFloat(key, FloatValue(l, l.args[3]));
                                    else if (type == "float-bits") store.SetFloat(key, FloatBits(l, l.args[3]));
                                    else store.SetString(key, l.args[3]);
                                  }});

  runner.AddCommand("expect-store", {3, 3, [](const ScriptLine& l) { CheckOp(l, l.args[2]); },
                                     [r](const ScriptLine& l) {
                                       const ProgressStore& store = StoreOf(*r);
                                       const std::string& key = l.args[1];
                                       const std::string& expected = l.args[3];
                                       std::string found, type = "missing";
                                       if (auto t = store.TypeOf(key)) {
                                         type = std::string(PrefTypeName(*t));
                                         switch (*t) {
                                           case PrefType::Int: found = std::to_string(store.GetInt(key)); break;
                                           case PrefType::Float: found = FormatFloat(store.GetFloat(key)); break;
                                           case PrefType::String: found = store.GetString(key); break;
                                         }
                                       } else {
                                         found = IsNumber(expected) ? "0" : "";
                                       }
                                       if (!CompareValues(found, l.args[2], expected))
                                         r->Fail(l, "expect-store " + key + " " + l.args[2] + " " + expected +
                                                        ": found " + Quote(TextExcerpt(found, 200)) + " (" + type + ")");
                                     }});

  runner.AddCommand("remote", {2, 2,
                               [](const ScriptLine& l) {
                                 if (l.args[1].empty()) ScenarioRunner::Bad(l, "the key must not be empty");
                               },
                               [r](const ScriptLine& l) { FirebaseOf(*r, l).Publish(l.args[1], l.args[2]); }});

  runner.AddCommand("remote-fetch", {1, 1,
                                     [](const ScriptLine& l) {
                                       if (l.args[1] != "ok" && l.args[1] != "fail")
                                         ScenarioRunner::Bad(l, "expected ok or fail, found '" + l.args[1] + "'");
                                     },
                                     [r](const ScriptLine& l) { FirebaseOf(*r, l).QueueFetch(l.args[1] == "ok"); }});

  runner.AddCommand("firebase", {1, 1,
                                 [](const ScriptLine& l) {
                                   if (l.args[1] != "ok" && l.args[1] != "unavailable")
                                     ScenarioRunner::Bad(l, "expected ok or unavailable, found '" + l.args[1] + "'");
                                 },
                                 [r](const ScriptLine& l) {
                                   FirebaseOf(*r, l).QueueDependencyCheck(l.args[1] == "ok");
                                 }});

  runner.AddCommand("expect-event", {1, 2,
                                     [](const ScriptLine& l) {
                                       if (l.args.size() > 2) ScenarioRunner::Count(l, l.args[2]);
                                     },
                                     [r](const ScriptLine& l) {
                                       std::size_t n = FirebaseOf(*r, l).CountSinceMark(l.args[1]);
                                       if (l.args.size() > 2) {
                                         std::size_t want = ScenarioRunner::Count(l, l.args[2]);
                                         if (n != want)
                                           r->Fail(l, "expect-event " + Quote(l.args[1]) + " " + l.args[2] +
                                                          ": found " + std::to_string(n) + " event(s)");
                                       } else if (n == 0) {
                                         r->Fail(l, "expect-event " + Quote(l.args[1]) +
                                                        ": no such event since the last mark");
                                       }
                                     }});

  runner.AddCommand("expect-no-event", {1, 1, nullptr, [r](const ScriptLine& l) {
                                          std::size_t n = FirebaseOf(*r, l).CountSinceMark(l.args[1]);
                                          if (n)
                                            r->Fail(l, "expect-no-event " + Quote(l.args[1]) + ": found " +
                                                           std::to_string(n) + " event(s)");
                                        }});
}

}  // namespace vh::sim
