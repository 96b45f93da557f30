// The chosen girlfriend's colours on the level's girl: her dress and hair, only on the girl, and the
// first girl as the content draws her.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/common/girl_look.h"

namespace vh {
namespace {

TEST(GirlLookTest, TheChosenGirlsDressAndHairGoOnTheLevelsGirlOnly) {
  struct Case {
    int chosen;
    std::string part;
    bool onGirl;
    std::optional<glm::vec3> colour;
  };
  const glm::vec3 peach(1.0f, 0.68f, 0.55f), lavender(0.74f, 0.6f, 0.95f), mint(0.5f, 0.82f, 0.72f);
  const Case cases[] = {
      {0, "Body", true, std::nullopt},   // nothing chosen yet: the content's colours
      {1, "Body", true, std::nullopt},   // the first girl: the content's colours
      {2, "Body", true, peach},          {2, "Skirt", true, peach},
      {3, "Skirt", true, lavender},      {4, "Body", true, mint},
      {2, "Hair", true, glm::vec3(0.92f, 0.76f, 0.38f)},
      {2, "Head", true, std::nullopt},   // her face stays
      {2, "Body", false, std::nullopt},  // the boy's body is not hers
      {5, "Body", true, std::nullopt},   // out of range in the store: nothing changes
  };
  for (const Case& c : cases) {
    std::optional<glm::vec3> got = GirlLook(c.chosen).Colour(c.part, c.onGirl);
    EXPECT_EQ(got.has_value(), c.colour.has_value()) << c.chosen << " " << c.part << " " << c.onGirl;
    if (got && c.colour) {
      EXPECT_EQ(*got, *c.colour) << c.chosen << " " << c.part;
    }
  }
}

}  // namespace
}  // namespace vh
