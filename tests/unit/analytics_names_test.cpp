// The analytics service's name rule as the simulated service checks it: what it takes, and why it
// refuses the rest (the game's level events keep their spaces and are flagged, not dropped).
#include <gtest/gtest.h>

#include "platform/sim/analytics_names.h"

namespace vh::sim {
namespace {

TEST(AnalyticsNames, TakesLettersDigitsAndUnderscoresFromALetterUpTo40) {
  struct Case {
    std::string name;
    std::string problem;  // "" when the service takes the name
  } cases[] = {
      {"Session_Start", ""},
      {"ad_impression", ""},
      {"a", ""},
      {std::string(40, 'x'), ""},
      {std::string(41, 'x'), "longer than 40 characters (41)"},
      {"", "the name is empty"},
      {"Level_ 3 _Started", "it contains a space"},
      {"1st_open", "it does not start with a letter"},
      {"_private", "it does not start with a letter"},
      {"level-complete", "it contains '-'"},
      {"firebase_open", "the prefix \"firebase_\" is reserved"},
      {"google_x", "the prefix \"google_\" is reserved"},
      {"ga_session", "the prefix \"ga_\" is reserved"},
  };
  for (const auto& c : cases) EXPECT_EQ(AnalyticsNameProblem(c.name), c.problem) << "name \"" << c.name << "\"";
}

}  // namespace
}  // namespace vh::sim
