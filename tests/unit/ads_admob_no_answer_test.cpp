// AdMob full-screen units and a load that never gets an answer: after the timeout it is that id's
// failure, so the waterfall moves on, and a cycle that runs out ends with its flag down, so the
// manager's next show request starts the unit again. The simulated networks stop counting a request
// as awaited once its caller has given up on it.
#include <gtest/gtest.h>

#include "plugin/ads/admob_full_screen_ads.h"
#include "plugin/ads/hybrid_ad_manager.h"
#include "ads_fixture.h"

namespace vh::test {
namespace {

using namespace VelmoraPlugin;

const std::string A = "ca-app-pub-2000000000000001/7000000001";
const std::string B = "ca-app-pub-2000000000000001/7000000002";

class AdMobNoAnswerTest : public AdsFixture {};

struct NoAnswerCase {
  const char* name;
  std::vector<std::string> ids;
  std::vector<std::string> scriptA, scriptB;
  std::vector<std::string> requestsAfterTimeout;  // ids requested once the unanswered one is given up
  bool readyAfter;
  bool cycleAfter;
  int priorityAfter;
};

TEST_F(AdMobNoAnswerTest, UnansweredLoadIsThatIdsFailureAtTheTimeout) {
  const NoAnswerCase cases[] = {
      {"first id unanswered, the next fills", {A, B}, {"noanswer"}, {"fill@0.5"}, {A, B}, true, false, 0},
      {"retry of the last id unanswered: the cycle ends", {A, B}, {"nofill@0.5"}, {"noanswer"}, {A, B}, false, false, 0},
      {"only id unanswered", {A}, {"noanswer"}, {}, {A}, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Boot();
    StartNetworks();
    auto& unit = AddUnit<AdmobInterstitialHi>(c.ids);
    Script(A, c.scriptA);
    Script(B, c.scriptB);
    unit.LoadAd();
    Advance(AbstractAd::kLoadAnswerTimeout - 1.0);
    EXPECT_TRUE(unit.LoadInFlight());
    Advance(3.0);
    EXPECT_EQ(RequestIds(unit), c.requestsAfterTimeout);
    EXPECT_EQ(Logged("ad failed to load an ad with error : no answer"), 1u);
    EXPECT_EQ(unit.AdReady(), c.readyAfter);
    EXPECT_EQ(unit.LoadingCycleRunning(), c.cycleAfter);
    EXPECT_EQ(unit.Priority, c.priorityAfter);
    EXPECT_EQ(hub->LoadsAwaitingAnswer(A) + hub->LoadsAwaitingAnswer(B), 0) << "a given-up request is not awaited";
    rt.reset();
  }
}

TEST_F(AdMobNoAnswerTest, LateAnswerAfterTheTimeoutIsDiscarded) {
  Boot();
  StartNetworks();
  auto& unit = AddUnit<AdMobRewardedLo>({A});
  Script(A, {"fill@70"});
  unit.LoadAd();
  Advance(75.0);
  EXPECT_FALSE(unit.AdReady()) << "the ad of a request given up on is destroyed, not held";
  EXPECT_FALSE(unit.HoldsAd());
  EXPECT_EQ(unit.stats().requests.back().outcome, "late: fill");
}

TEST_F(AdMobNoAnswerTest, TierWhoseRetryWentUnansweredIsLoadedAgainByTheNextShow) {
  Boot();
  auto config = hub->config();
  config.max.initSucceeds = false;  // AdMob only: nothing loads the interstitials at start
  hub->SetConfig(config);
  GameObject& go = rt->CreateObject("HybridAdManager");
  auto& m = *go.AddComponent<HybridAdManager>();
  auto& hi = AddUnit<AdmobInterstitialHi>({A, B}, false, &m.transform());
  m.allAds.emplace_back(&hi);
  Advance(5.0);
  Script(A, {"nofill@0.5"});
  Script(B, {"noanswer"});
  m.ShowInterstitial();  // idle: starts the cycle; A fails, the retry with B is never answered
  Advance(5.0);
  ASSERT_TRUE(hi.LoadingCycleRunning());
  m.ShowInterstitial();  // cycling: left alone
  Advance(AbstractAd::kLoadAnswerTimeout);
  ASSERT_FALSE(hi.LoadingCycleRunning());
  m.ShowInterstitial();  // idle again: a new cycle from the first id, which fills now
  Advance(1.0);
  ASSERT_TRUE(hi.AdReady());
  m.ShowInterstitial();
  EXPECT_NE(hub->OnScreen(), nullptr);
  EXPECT_EQ(RequestIds(hi), (std::vector<std::string>{A, B, A}));
}

}  // namespace
}  // namespace vh::test
