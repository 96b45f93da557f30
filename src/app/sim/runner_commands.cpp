// The runner's commands: what each takes, how it is checked before the run, what it does.
#include <cstdio>
#include <iostream>

#include "app/sim/commands.h"
#include "app/sim/runner.h"
#include "app/sim/state_digest.h"
#include "platform/core/codec.h"
#include "platform/core/guard.h"
#include "platform/device/device.h"

namespace vh::sim {

// Runs while the script is checked, so a mistyped operator ends as a script error before anything
// is played, and CompareValues later sees only these six.
void CheckOp(const ScriptLine& l, const std::string& op) {
  if (op != "==" && op != "!=" && op != "<" && op != "<=" && op != ">" && op != ">=")
    ScenarioRunner::Bad(l, "'" + op + "' is not one of == != < <= > >=");
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

namespace {

// Log lines containing text since the mark.
std::size_t CountLog(std::uint64_t mark, const std::string& text) {
  std::size_t n = 0;
  // Adds 1 per matching line, not per match: a line that holds the text twice counts once. The
  // search is a plain, case-sensitive substring test, so an empty text matches every line.
  LogSink::Get().ForEachSince(mark, [&](const LogLine& line) { n += line.text.find(text) != std::string::npos; });
  return n;
}

}  // namespace

double ScenarioRunner::Seconds(const ScriptLine& l, const std::string& s) {
  try {
    double v = ParseNumber(s);
    // Written as !(v >= 0) so that NaN, which fails every comparison, is refused along with
    // negatives. The empty ValueError only jumps to the catch below, which gives unreadable and
    // out-of-range text the same message.
    if (!(v >= 0) || v > 1e6) throw ValueError("");
    return v;
  } catch (const ValueError&) {
    throw ScriptError(l.Where() + ": '" + s + "' is not a number of seconds");
  }
}

std::uint64_t ScenarioRunner::Count(const ScriptLine& l, const std::string& s) {
  long long v = 0;
  try {
    Codec<long long>::Parse(v, s);
  } catch (const ValueError&) {
    // Unreadable text becomes -1, so the range test below refuses it with the same message as a
    // negative or too large count.
    v = -1;
  }
  if (v < 0 || v > 100000000) throw ScriptError(l.Where() + ": '" + s + "' is not a count");
  return static_cast<std::uint64_t>(v);
}

std::uint64_t ScenarioRunner::Seed(const ScriptLine& l, const std::string& s) {
  long long v = 0;
  try {
    Codec<long long>::Parse(v, s);
  } catch (const ValueError&) {
    v = -1;
  }
  // The upper bound lies below 2^53, so each accepted seed is also exact when held as a double.
  if (v < 0 || v > 9000000000000000LL) throw ScriptError(l.Where() + ": '" + s + "' is not a seed (0 to 9e15)");
  return static_cast<std::uint64_t>(v);
}

bool ScenarioRunner::YesNo(const ScriptLine& l, const std::string& s) {
  if (s == "yes") return true;
  if (s == "no") return false;
  throw ScriptError(l.Where() + ": expected yes or no, found '" + s + "'");
}

// Fills the command table. The two leading numbers count arguments without the command's own name,
// which is args[0], so a given optional second argument shows as args.size() > 2. Check functions
// convert values only for the exception they may throw and drop the result; run functions convert
// the same text again.
void ScenarioRunner::RegisterCommands() {
  auto& c = commands_;
  auto noop = [](const ScriptLine&) {};

  c["wait"] = {1, 1, [](const ScriptLine& l) { Seconds(l, l.args[1]); },
               [this](const ScriptLine& l) { AdvanceSeconds(Seconds(l, l.args[1])); }};
  c["restart"] = {0, 0, noop, [this](const ScriptLine&) { Restart(); }};
  c["frames"] = {1, 1, [](const ScriptLine& l) { Count(l, l.args[1]); },
                 [this](const ScriptLine& l) { AdvanceFrames(Count(l, l.args[1])); }};
  c["until-scene"] = {1, 2,
                      [this](const ScriptLine& l) {
                        // Checking the name against the content makes a misspelt scene a script
                        // error at once, rather than a failure after the whole wait.
                        if (!content_->HasScene(l.args[1])) Bad(l, "no scene named '" + l.args[1] + "'");
                        if (l.args.size() > 2) Seconds(l, l.args[2]);
                      },
                      [this](const ScriptLine& l) {
                        double limit = l.args.size() > 2 ? Seconds(l, l.args[2]) : 30.0;
                        // The limit is measured in realtime because game time stands still in the
                        // background, where a limit on game time would never run out.
                        double start = runtime_->clock().realtime;  // in the background no scene loads
                        while (runtime_->sceneName() != l.args[1]) {
                          // The scene is tested before the limit, so a scene already reached
                          // passes without a frame, and a limit of 0 still allows one step. The
                          // 1e-9 absorbs rounding in the summed time: with steps of 1/60 s and a
                          // limit of 0.05, three steps give 0.05, which is not over, so a fourth
                          // runs and the next test fails.
                          if (runtime_->clock().realtime - start > limit + 1e-9)
                            Fail(l, "scene '" + l.args[1] + "' not reached within " + FormatFloat(limit) +
                                        " s (scene is '" + runtime_->sceneName() + "')");
                          StepOnce();
                        }
                      }};
  c["call"] = {1, 2,
               [this](const ScriptLine& l) {
                 MemberRef m = ParseMember(l, l.args[1], true);
                 // The handler lookup is dereferenced directly, so it relies on ParseMember, asked
                 // for a handler by the true, having thrown for an unknown name.
                 CallArg(l, m, *m.type->FindHandler(m.member), l.args.size() > 2 ? &l.args[2] : nullptr);
               },
               [this](const ScriptLine& l) { CallHandler(l, l.args[1], l.args.size() > 2 ? &l.args[2] : nullptr); }};
  c["hold"] = {3, 3,
               [this](const ScriptLine& l) {
                 // Arguments 1 and 2 are both handlers and the third is the time between them.
                 // They are checked with a null argument because the run calls both without one.
                 for (int i : {1, 2}) {
                   MemberRef m = ParseMember(l, l.args[i], true);
                   CallArg(l, m, *m.type->FindHandler(m.member), nullptr);
                 }
                 Seconds(l, l.args[3]);
               },
               [this](const ScriptLine& l) {
                 CallHandler(l, l.args[1]);
                 AdvanceSeconds(Seconds(l, l.args[3]));
                 // Resolved from its text only now, after the frames in between, so it goes to the
                 // instance that exists at this point and not to one remembered from the first
                 // call.
                 CallHandler(l, l.args[2]);
               }};
  c["set-field"] = {2, 2, [this](const ScriptLine& l) { ParseMember(l, l.args[1], false); },
                    [this](const ScriptLine& l) {
                      MemberRef m = ParseMember(l, l.args[1], false);
                      // Instances are looked up only in the run, since the objects depend on the
                      // scene at that moment; the check can test no more than the reference. False
                      // lets an inactive instance serve when no active one is found.
                      Component& comp = Instance(l, m, false);
                      const FieldInfo* f = comp.type().FindField(m.member);
                      try {
                        // The value is first parsed here, so text the field refuses surfaces in
                        // mid-run, yet still as a script error (exit 2) and not as a failed
                        // expectation.
                        f->parse(comp, l.args[2]);
                      } catch (const std::exception& e) {
                        Bad(l, m.text + ": " + e.what());
                      }
                    }};
  c["expect-field"] = {3, 3,
                       [this](const ScriptLine& l) {
                         ParseMember(l, l.args[1], false);
                         CheckOp(l, l.args[2]);
                       },
                       [this](const ScriptLine& l) {
                         MemberRef m = ParseMember(l, l.args[1], false);
                         Component& comp = Instance(l, m, false);
                         std::string found = comp.type().FindField(m.member)->text(comp);
                         // Both sides are text, but two numbers compare as numbers: found 10 > 9
                         // holds, while as text "10" would sort before "9".
                         if (!CompareValues(found, l.args[2], l.args[3]))
                           Fail(l, "expect-field " + m.text + " " + l.args[2] + " " + l.args[3] + ": found " +
                                       Quote(found));
                       }};
  c["expect-active"] = {2, 2, [](const ScriptLine& l) { YesNo(l, l.args[2]); },
                        [this](const ScriptLine& l) {
                          GameObject& go = ObjectAt(l, l.args[1]);
                          bool want = YesNo(l, l.args[2]);
                          // The state in the hierarchy decides, so an object that is switched on
                          // under an inactive parent counts as inactive; the message then points
                          // at the parent.
                          if (go.activeInHierarchy() != want)
                            Fail(l, "expect-active " + l.args[1] + " " + l.args[2] + ": it is " +
                                        (go.activeInHierarchy() ? "active" : "inactive") +
                                        (go.activeSelf() && !go.activeInHierarchy() ? " (a parent is inactive)" : ""));
                        }};
  // Takes any name without a check beforehand and looks once, stepping no frame; until-scene is
  // the command that waits.
  c["expect-scene"] = {1, 1, noop, [this](const ScriptLine& l) {
                         if (runtime_->sceneName() != l.args[1])
                           Fail(l, "expect-scene " + l.args[1] + ": the scene is '" + runtime_->sceneName() + "'");
                       }};
  c["expect-log"] = {1, 2,
                     [](const ScriptLine& l) {
                       if (l.args.size() > 2) Count(l, l.args[2]);
                     },
                     [this](const ScriptLine& l) {
                       std::size_t n = CountLog(logMark_, l.args[1]);
                       // With a count the match must be exact, so a count of 0 demands that no
                       // line matches; without one, a single line or more is enough.
                       if (l.args.size() > 2) {
                         std::size_t want = Count(l, l.args[2]);
                         if (n != want)
                           Fail(l, "expect-log " + Quote(l.args[1]) + " " + l.args[2] + ": found " + std::to_string(n) +
                                       " line(s)");
                       } else if (n == 0) {
                         Fail(l, "expect-log " + Quote(l.args[1]) + ": no such line since the last mark");
                       }
                     }};
  c["expect-no-log"] = {1, 1, noop, [this](const ScriptLine& l) {
                          std::size_t n = CountLog(logMark_, l.args[1]);
                          if (n) Fail(l, "expect-no-log " + Quote(l.args[1]) + ": found " + std::to_string(n) + " line(s)");
                        }};
  c["mark"] = {0, 0, noop, [this](const ScriptLine&) {
                 // Takes the index the next line will get, so everything logged so far drops out
                 // of the window. It is set before the subsystems are told, so a line logged by an
                 // OnMark already belongs to the new window.
                 logMark_ = LogSink::Get().NextIndex();
                 for (const auto& s : runtime_->subsystems()) s->OnMark();
               }};
  c["print"] = {1, 1,
                [this](const ScriptLine& l) {
                  const std::string& what = l.args[1];
                  // These four words are tested before anything is read as a member reference; the
                  // run below has a branch for each of them.
                  if (what == "log" || what == "store" || what == "events" || what == "digest") return;
                  ParseMember(l, what, false);
                },
                [this](const ScriptLine& l) {
                  const std::string& what = l.args[1];
                  if (what == "digest") {
                    std::cout << "digest " << StateDigestHex(*runtime_) << "\n";
                  } else if (what == "log") {
                    LogSink::Get().ForEachSince(logMark_, [](const LogLine& line) { std::cout << line.text << "\n"; });
                  } else if (what == "store" || what == "events") {
                    nlohmann::json j;
                    // Every subsystem writes into the one object, and only the section asked for
                    // is printed, or {} when none wrote it. The replace handler puts a substitute
                    // character for invalid UTF-8, where the default handler would throw.
                    for (const auto& s : runtime_->subsystems()) s->Report(j);
                    std::cout << (j.contains(what) ? j[what].dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
                                                   : std::string("{}"))
                              << "\n";
                  } else {
                    MemberRef m = ParseMember(l, what, false);
                    Component& comp = Instance(l, m, false);
                    std::cout << m.text << " = " << comp.type().FindField(m.member)->text(comp) << "\n";
                  }
                  // Flushed per command, so the output is out before later lines run, even if one
                  // of them ends the run.
                  std::cout.flush();
                }};

  // Changes the current device's reachability and steps no frame, so frame code meets the change
  // at the next wait or frames command.
  c["online"] = {1, 1, [](const ScriptLine& l) { YesNo(l, l.args[1]); },
                 [](const ScriptLine& l) {
                   Device::Current().SetReachability(YesNo(l, l.args[1]) ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                                         : NetworkReachability::NotReachable);
                 }};
  // The check matters because the run treats every word other than background as foreground.
  c["app"] = {1, 1,
              [](const ScriptLine& l) {
                if (l.args[1] != "background" && l.args[1] != "foreground")
                  Bad(l, "expected background or foreground, found '" + l.args[1] + "'");
              },
              [this](const ScriptLine& l) { SetBackground(l.args[1] == "background"); }};

  // Commands of the other areas, one line each.
  RegisterUiCommands(*this);
  RegisterServicesCommands(*this);
  RegisterAdsCommands(*this);
  RegisterReplayCommands(*this);
  RegisterReportCommands(*this);
}

}  // namespace vh::sim
