// MAX tiers that must not get stuck: a load that never gets an answer is that id's failure after the
// timeout, the simulated MAX gives a joined request up the same way, and a ready flag with no ad
// behind it (an expired ad whose own reload brought none) falls through to the next tier.
#include <gtest/gtest.h>

#include "plugin/ads/hybrid_ad_manager.h"
#include "plugin/ads/max_full_screen_ads.h"
#include "ads_fixture.h"
#include "shell/rewarded_offer.h"

namespace vh::test {
namespace {

using namespace VelmoraPlugin;

const std::string A = "e000000000000001";
const std::string B = "e000000000000002";

class MaxNoAnswerTest : public AdsFixture {};

TEST_F(MaxNoAnswerTest, UnansweredLoadFailsAtTheTimeoutAndTheWaterfallMovesOn) {
  Boot();
  StartNetworks();
  auto& unit = AddUnit<MaxInterstitialHi>({A, B});
  Script(A, {"noanswer"});
  unit.LoadAd();
  Advance(AbstractAd::kLoadAnswerTimeout - 1.0);
  EXPECT_TRUE(unit.LoadInFlight());
  EXPECT_EQ(unit.stats().requests.size(), 1u);
  Advance(2.0);
  EXPECT_EQ(RequestIds(unit), (std::vector<std::string>{A, B}));
  EXPECT_EQ(unit.stats().requests.front().outcome, "no answer");
  EXPECT_EQ(Logged("Failed to load AppLovinMax Interstitial Hi ad: " + A + ", Error: no answer"), 1u);
  EXPECT_EQ(unit.Priority, 1);
  EXPECT_TRUE(unit.AdReady()) << "the next id filled";
}

TEST_F(MaxNoAnswerTest, SimulatedMaxGivesUpAJoinedRequestAfterTheTimeout) {
  Boot();
  StartNetworks();
  auto& unit = AddUnit<MaxInterstitialHi>({A});
  Script(A, {"noanswer"});
  unit.LoadAd();
  Advance(AbstractAd::kLoadAnswerTimeout + 1.0);
  ASSERT_FALSE(unit.LoadInFlight());
  // The same id again: MAX must send a new request rather than wait on the dead one.
  unit.Priority = 0;
  unit.LoadAd();
  Advance(1.0);
  EXPECT_TRUE(unit.AdReady());
  EXPECT_EQ(unit.stats().requests.back().outcome, "fill");
}

struct ExpiredCase {
  const char* name;
  bool rewarded;
  bool loReloadFills;  // the low tier's own reload after expiry fills
};

class ExpiredTierTest : public AdsFixture {};

TEST_F(ExpiredTierTest, ReadyUnitWithoutAnAdFallsThroughToTheNextTier) {
  const ExpiredCase cases[] = {
      {"rewarded, low tier still has an ad", true, true},
      {"rewarded, no tier has an ad", true, false},
      {"interstitial, low tier still has an ad", false, true},
      {"interstitial, no tier has an ad", false, false},
  };
  const std::string hiId = "f000000000000001", loId = "f000000000000002";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Boot();
    auto config = hub->config();
    config.max.expiryRewarded = config.max.expiryInterstitial = 20.0;
    config.max.reloadRetrySeconds = 1000.0;
    hub->SetConfig(config);
    auto& m = AddManager();
    AbstractAd& hi = c.rewarded ? static_cast<AbstractAd&>(Managed<MaxRewardedHi>(m, {hiId}))
                                : Managed<MaxInterstitialHi>(m, {hiId});
    AbstractAd& lo = c.rewarded ? static_cast<AbstractAd&>(Managed<MaxRewardedLo>(m, {loId}))
                                : Managed<MaxInterstitialLo>(m, {loId});
    Advance(6.0);
    ASSERT_TRUE(hi.AdReady());
    ASSERT_TRUE(lo.AdReady());
    // Both ads expire; MAX's own reload of the high tier's id gets no fill.
    Script(hiId, {"nofill"});
    if (!c.loReloadFills) Script(loId, {"nofill"});
    Advance(21.0);
    ASSERT_TRUE(hi.AdReady()) << "the unit has not heard of the expiry";
    Mark();
    bool asked = false;
    int rewards = 0;
    if (c.rewarded) {
      ASSERT_TRUE(m.IsRewardedReady());
      asked = OfferRewardedVideo([&rewards] { ++rewards; });
    } else {
      m.ShowInterstitial();
    }
    EXPECT_FALSE(hi.AdReady()) << "a show that found nothing clears the flag";
    EXPECT_TRUE(hi.LoadingCycleRunning()) << "and loads again";
    Advance(0.2);
    const auto* onScreen = hub->OnScreen();
    if (c.loReloadFills) {
      ASSERT_NE(onScreen, nullptr);
      EXPECT_EQ(onScreen->adUnitId, loId);
      if (c.rewarded) {
        EXPECT_TRUE(asked);
        Advance(6.0);
        EXPECT_EQ(rewards, 1);
      }
    } else {
      EXPECT_EQ(onScreen, nullptr);
      EXPECT_FALSE(lo.AdReady());
      if (c.rewarded) {
        EXPECT_FALSE(asked) << "the caller shows the not-available panel";
        EXPECT_FALSE(m.IsRewardedReady());
        EXPECT_FALSE(m._rewardedAdCompletedCallBackDelegate);
      }
      EXPECT_EQ(Logged(c.rewarded ? "No Rewarded Found and Called." : "No Interstitial Found and Called."), 1u);
    }
    rt.reset();
  }
}

}  // namespace
}  // namespace vh::test
