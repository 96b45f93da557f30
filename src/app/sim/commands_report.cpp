// The report expectation.
//
//   expect-report POINTER OP VALUE   the value at POINTER (a JSON pointer, RFC 6901: "/ad_debug/units/
//                                    AppLovinMax Interstitial Hi/Priority"; "~1" stands for "/" in a
//                                    key) of the report --json writes, as it is now, compares with
//                                    VALUE: numbers as numbers, true/false, null, text
//   expect-clear-of-ads              no active button, slider or heading lies under a shown banner or
//                                    MREC (ad_cover_check.h); the failure lists each one with both rects
//   expect-no-text-overlaps          no seen text crosses another text, a control, the HUD, a graphic
//                                    drawn over it, a shown ad or the screen's edge (text_layout_check.h);
//                                    the failure lists each crossing with both rects
//   expect-readable-text             every seen text has its contrast against what lies behind it
//                                    (4.5:1, large text 3:1); the failure lists each one under it
#include <string>

#include <nlohmann/json.hpp>

#include "app/common/ad_cover_check.h"
#include "app/common/text_layout_check.h"
#include "app/sim/commands.h"
#include "app/sim/runner.h"
#include "platform/core/text.h"

namespace vh::sim {
namespace {

std::string AsText(const nlohmann::json& v) {
  return v.is_string() ? v.get<std::string>() : v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void RegisterReportCommands(ScenarioRunner& runner) {
  ScenarioRunner* r = &runner;
  runner.AddCommand("expect-clear-of-ads", {0, 0, nullptr, [r](const ScriptLine& l) {
                                              std::vector<AdCover> covers = ControlsUnderAds(r->runtime());
                                              if (covers.empty()) return;
                                              std::string what = "expect-clear-of-ads:";
                                              for (const AdCover& c : covers)
                                                what += "\n  " + c.kind + " " + c.path + " " + ToJson({c})[0]["rect"].dump() +
                                                        " under " + c.ad + " " + ToJson({c})[0]["ad_rect"].dump();
                                              r->Fail(l, what);
                                            }});
  runner.AddCommand("expect-no-text-overlaps", {0, 0, nullptr, [r](const ScriptLine& l) {
                                                  std::vector<TextOverlap> found = TextOverlaps(r->runtime());
                                                  if (found.empty()) return;
                                                  std::string what = "expect-no-text-overlaps:";
                                                  for (const auto& o : ToJson(found))
                                                    what += "\n  " + o["path"].get<std::string>() + " " + o["rect"].dump() + " crosses " +
                                                            o["kind"].get<std::string>() + " " + o["with"].get<std::string>() + " " +
                                                            o["with_rect"].dump();
                                                  r->Fail(l, what);
                                                }});
  runner.AddCommand("expect-readable-text", {0, 0, nullptr, [r](const ScriptLine& l) {
                                               std::vector<TextContrast> low = TextContrasts(r->runtime(), true);
                                               if (low.empty()) return;
                                               std::string what = "expect-readable-text:";
                                               for (const auto& c : ToJson(low))
                                                 what += "\n  " + c["path"].get<std::string>() + " " + c["rect"].dump() + " " +
                                                         c["colour"].get<std::string>() + " on " + c["backdrop"].get<std::string>() +
                                                         ": " + c["ratio"].dump() + ":1, needs " + c["required"].dump() + ":1";
                                               r->Fail(l, what);
                                             }});
  runner.AddCommand(
      "expect-report",
      {3, 3,
       [](const ScriptLine& l) {
         try {
           nlohmann::json::json_pointer p(l.args[1]);
         } catch (const nlohmann::json::exception&) {
           ScenarioRunner::Bad(l, "'" + l.args[1] + "' is not a JSON pointer (\"/ad_debug/time\")");
         }
         const std::string& op = l.args[2];
         if (op != "==" && op != "!=" && op != "<" && op != "<=" && op != ">" && op != ">=")
           ScenarioRunner::Bad(l, "'" + op + "' is not one of == != < <= > >=");
       },
       [r](const ScriptLine& l) {
         nlohmann::json report;
         for (const auto& s : r->runtime().subsystems()) s->Report(report);
         std::string found;
         try {
           nlohmann::json::json_pointer p(l.args[1]);
           if (!report.contains(p)) r->Fail(l, "expect-report " + l.args[1] + ": the report has no such value");
           found = AsText(report.at(p));
         } catch (const nlohmann::json::exception& e) {
           // A pointer that parses but cannot address the report ("/units/01", a key of an array).
           r->Fail(l, "expect-report " + l.args[1] + ": the report has no such value (" + e.what() + ")");
         }
         if (!CompareValues(found, l.args[2], l.args[3]))
           r->Fail(l, "expect-report " + l.args[1] + " " + l.args[2] + " " + l.args[3] + ": found \"" +
                          TextExcerpt(found, 200) + "\"");
       }});
}

}  // namespace vh::sim
