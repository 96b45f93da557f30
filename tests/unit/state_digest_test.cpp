// The state digest a recording ends with: different states never digest alike (bytes that are not
// UTF-8, non-finite numbers, a value under another type), states a rounding apart do, and a replay
// that ends elsewhere is told where the state first differs.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/common/store_subsystem.h"
#include "app/sim/state_digest.h"
#include "platform/core/runtime.h"
#include "platform/core/transform.h"

namespace vh::sim {
namespace {

// Checks that StateDigest separates states that differ and joins those that differ by a rounding,
// and that FirstDifference words the first mismatch between two lists of state entries. The
// fixture holds one runtime with a store subsystem and a single object, which together are the
// state the tests vary. Both tests are tables of small changes: the state is put back to a known
// start, a change is applied, and the result is compared. The reset has to come before the change,
// or leftovers from an earlier case would enter the comparison.
class StateDigestTest : public ::testing::Test {
 protected:
  StateDigestTest() {
    store = &rt.AddSubsystem(std::make_unique<StoreSubsystem>(std::filesystem::path{})).store();
    hero = &rt.CreateObject("Hero");
  }
  Runtime rt{RuntimeConfig{}};
  ProgressStore* store = nullptr;
  GameObject* hero = nullptr;
};

using Change = std::function<void(ProgressStore&, GameObject&)>;

// Each pair is applied to the same cleared state, so the two digests can differ only through the
// change itself.
TEST_F(StateDigestTest, DifferentStatesNeverDigestAlikeAndRoundingApartDoes) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    Change a, b;
    bool alike;
  };
  // The literals are split as "a\xFF" "b" because a hex escape takes in all the hex digits that
  // follow it, and b is one. The last pair is equal because 1.00001 and 1.00002 both come to
  // 1.0000 at four decimals.
  const Case cases[] = {
      {"two strings whose bytes are not UTF-8",
       [](ProgressStore& s, GameObject&) { s.SetString("Friend", "a\xFF" "b"); },
       [](ProgressStore& s, GameObject&) { s.SetString("Friend", "a\xFE" "b"); }, false},
      {"a float NaN and the string nan", [nan](ProgressStore& s, GameObject&) { s.SetFloat("V", nan); },
       [](ProgressStore& s, GameObject&) { s.SetString("V", "nan"); }, false},
      {"a float infinity and the string inf", [inf](ProgressStore& s, GameObject&) { s.SetFloat("V", inf); },
       [](ProgressStore& s, GameObject&) { s.SetString("V", "inf"); }, false},
      {"an int and a float of one value", [](ProgressStore& s, GameObject&) { s.SetInt("V", 1); },
       [](ProgressStore& s, GameObject&) { s.SetFloat("V", 1.0f); }, false},
      {"a position at infinity and one far away",
       [inf](ProgressStore&, GameObject& g) { g.transform().EditLocalPosition().x = inf; },
       [](ProgressStore&, GameObject& g) { g.transform().EditLocalPosition().x = 1e30f; }, false},
      {"a position of NaN and one far below",
       [nan](ProgressStore&, GameObject& g) { g.transform().EditLocalPosition().x = nan; },
       [](ProgressStore&, GameObject& g) { g.transform().EditLocalPosition().x = -1e30f; }, false},
      {"-0 and 0", [](ProgressStore&, GameObject& g) { g.transform().EditLocalPosition().x = -0.0f; },
       [](ProgressStore&, GameObject& g) { g.transform().EditLocalPosition().x = 0.0f; }, true},
      {"two positions a rounding apart", [](ProgressStore&, GameObject& g) { g.transform().EditLocalPosition().y = 1.00001f; },
       [](ProgressStore&, GameObject& g) { g.transform().EditLocalPosition().y = 1.00002f; }, true},
  };
  for (const Case& c : cases) {
    store->DeleteAll();
    hero->transform().SetLocalPosition(glm::vec3(0.0f));
    c.a(*store, *hero);
    const std::uint64_t a = StateDigest(rt);
    // Returns to the starting point of the first half, so nothing that change a left behind enters
    // the digest of change b.
    store->DeleteAll();
    hero->transform().SetLocalPosition(glm::vec3(0.0f));
    c.b(*store, *hero);
    const std::uint64_t b = StateDigest(rt);
    if (c.alike) EXPECT_EQ(a, b) << c.what;
    else EXPECT_NE(a, b) << c.what;
  }
}

// In the messages, "here" is the live runtime and "the recording" is the list taken before the
// change. Each case makes one change, so the first difference is also the one it caused.
TEST_F(StateDigestTest, AReplayThatEndsElsewhereIsToldWhereTheStateFirstDiffers) {
  struct Case {
    const char* what;
    Change change;
    const char* difference;
  };
  // The stray byte is expected as the four visible characters \xFF, which keeps the message
  // readable. Switching Hero off is reported as the object missing here, not as a change to one of
  // its fields.
  const Case cases[] = {
      {"a store value", [](ProgressStore& s, GameObject&) { s.SetInt("Cash", 130); },
       "store Cash: int 130 here, int 100 in the recording"},
      {"a store key only here", [](ProgressStore& s, GameObject&) { s.SetInt("Bonus", 1); },
       "store Bonus: here, not in the recording"},
      {"a string with a byte that is not UTF-8", [](ProgressStore& s, GameObject&) { s.SetString("Friend", "Ana\xFF"); },
       "store Friend: string Ana\\xFF here, string Ana in the recording"},
      {"an object's field",
       [](ProgressStore&, GameObject& g) { g.transform().SetLocalScale(glm::vec3(2.0f, 1.0f, 1.0f)); },
       "object Hero localScale: (2.0000,1.0000,1.0000) here, (1.0000,1.0000,1.0000) in the recording"},
      {"an object switched off", [](ProgressStore&, GameObject& g) { g.SetActive(false); },
       "object Hero: in the recording, not here"},
  };
  for (const Case& c : cases) {
    // The expected texts quote this start for the recording side: Cash 100, Friend Ana, an active
    // Hero and scale 1. Reactivating Hero matters after a case that switched it off, since an
    // inactive object is reported as absent.
    store->DeleteAll();
    store->SetInt("Cash", 100);
    store->SetString("Friend", "Ana");
    hero->SetActive(true);
    hero->transform().SetLocalScale(glm::vec3(1.0f));
    const std::vector<StateEntry> recorded = StateEntries(rt);
    // With nothing changed the answer must be empty, so the text checked after the change comes
    // from the change.
    EXPECT_EQ(FirstDifference(recorded, StateEntries(rt)), "") << c.what;
    c.change(*store, *hero);
    EXPECT_EQ(FirstDifference(recorded, StateEntries(rt)), c.difference) << c.what;
  }
}

}  // namespace
}  // namespace vh::sim
