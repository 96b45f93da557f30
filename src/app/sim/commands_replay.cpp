// The replay commands.
//
//   step DT [N]        run N frames (default 1) of DT seconds each, 0 < DT <= 1: the frame lengths
//                      of a recording made in the window, where frames take what the machine gave
//   state NAME VALUE   one entry of the state the recording ended in (state_digest.h), kept for
//                      the next expect-digest; a recording lists them all just before it
//   expect-digest HEX  the state digest (state_digest.h) is HEX; the failure names both digests and,
//                      when the state entries came before it, where the state first differs
//   seed N             the run's seed, and
//   start SCENE        its first scene: as --seed and --start, when they lead the first script
#include <cctype>
#include <cmath>
#include <memory>
#include <vector>

#include "app/sim/commands.h"
#include "app/sim/runner.h"
#include "app/sim/state_digest.h"
#include "platform/core/codec.h"

#include <fmt/format.h>

namespace vh::sim {
namespace {

double FrameLength(const ScriptLine& l) {
  double dt = 0;
  try {
    dt = ParseNumber(l.args[1]);
  } catch (const ValueError&) {
    dt = -1;
  }
  if (!(dt > 0 && dt <= 1.0)) ScenarioRunner::Bad(l, "'" + l.args[1] + "' is not a frame length (0 < seconds <= 1)");
  return dt;
}

bool IsDigest(const std::string& s) {
  if (s.size() != 16) return false;
  for (char ch : s)
    if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
  return true;
}

}  // namespace

void RegisterReplayCommands(ScenarioRunner& runner) {
  ScenarioRunner* r = &runner;
  runner.AddCommand("step", {1, 2,
                             [](const ScriptLine& l) {
                               FrameLength(l);
                               if (l.args.size() > 2) ScenarioRunner::Count(l, l.args[2]);
                             },
                             [r](const ScriptLine& l) {
                               double dt = FrameLength(l);
                               std::uint64_t n = l.args.size() > 2 ? ScenarioRunner::Count(l, l.args[2]) : 1;
                               for (std::uint64_t i = 0; i < n; ++i) r->StepBy(dt);
                             }});
  // Applied before the run starts (ScenarioRunner::ApplyHeader); nothing to do in their turn.
  runner.AddCommand("seed", {1, 1, [](const ScriptLine& l) { ScenarioRunner::Seed(l, l.args[1]); }, [](const ScriptLine&) {}});
  runner.AddCommand("start", {1, 1, nullptr, [](const ScriptLine&) {}});
  auto recorded = std::make_shared<std::vector<StateEntry>>();
  runner.AddCommand("state", {2, 2, nullptr, [recorded](const ScriptLine& l) { recorded->push_back({l.args[1], l.args[2]}); }});
  runner.AddCommand("expect-digest", {1, 1,
                                      [](const ScriptLine& l) {
                                        if (!IsDigest(l.args[1]))
                                          ScenarioRunner::Bad(l, "'" + l.args[1] + "' is not a digest (16 hex digits)");
                                      },
                                      [r, recorded](const ScriptLine& l) {
                                        std::string want = l.args[1];
                                        for (char& ch : want) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                                        const std::vector<StateEntry> now = StateEntries(r->runtime());
                                        const std::string found = fmt::format("{:016x}", StateDigest(now));
                                        std::vector<StateEntry> was;
                                        was.swap(*recorded);
                                        if (found == want) return;
                                        std::string what = "digest " + found + ", expected " + want;
                                        // Entries that do not add up to the expected digest were edited
                                        // by hand: no difference is named from them.
                                        if (!was.empty() && fmt::format("{:016x}", StateDigest(was)) == want) {
                                          const std::string where = FirstDifference(was, now);
                                          if (!where.empty()) what += "; first difference: " + where;
                                        }
                                        r->Fail(l, what);
                                      }});
}

}  // namespace vh::sim
