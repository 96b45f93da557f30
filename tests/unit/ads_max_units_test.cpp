// MAX units: the waterfall that stays on the filled id, a used-up list started again, events of other units' ids,
// rewards, missing revenue, unsubscribing, and the ad views.
#include <gtest/gtest.h>

#include "plugin/base/event_manager.h"
#include "plugin/ads/max_banner_ads.h"
#include "plugin/ads/max_full_screen_ads.h"
#include "ads_fixture.h"
#include "platform/sim/firebase_sim.h"
#include "platform/sim/solar_engine_sim.h"

namespace vh::test {
namespace {

using namespace VelmoraPlugin;

// Outcomes are scripted per id and the tests tell units apart by id, so the three must differ.
const std::string A = "a000000000000001";
const std::string B = "b000000000000002";
const std::string L = "c000000000000003";

// Counts reward events between its construction and its destruction. RemoveListener must get the
// same object and method that AddListener got, or the event would later call into a dead stack
// object.
struct Completed {
  int count = 0;
  Completed() { EventManager::AddListener<RewardedVideoCompletedEvent>(this, &Completed::On); }
  ~Completed() { EventManager::RemoveListener<RewardedVideoCompletedEvent>(this, &Completed::On); }
  void On(const RewardedVideoCompletedEvent&) { ++count; }
};

class MaxUnitTest : public AdsFixture {};

TEST_F(MaxUnitTest, FilledIdStaysCurrentUntilTheHideSendsTheUnitBackToTheFirst) {
  Boot();
  StartNetworks();
  auto& unit = AddUnit<MaxInterstitialLo>({A, B});
  // One request uses up one scripted outcome; after that the id gives the default answer, a fill.
  // So A fails once, and B, with no script, fills.
  Script(A, {"nofill"});
  unit.LoadAd();
  Advance(1.5);
  EXPECT_EQ(unit.Priority, 1);
  EXPECT_EQ(unit.CurrAdId, B);
  EXPECT_TRUE(unit.AdReady());
  EXPECT_FALSE(unit.LoadingCycleRunning());

  unit.ShowAd();
  Advance(0.2);
  ASSERT_NE(hub->OnScreen(), nullptr);
  EXPECT_EQ(hub->OnScreen()->adUnitId, B);
  EXPECT_TRUE(unit.AdReady()) << "showing does not clear AdReady";
  // Taken before the close, so the interval checked below includes the frame in which the hide
  // arrives.
  double closedAt = Now();
  hub->CloseOnScreen();
  // Shorter than the 0.1 s reload delay: the unit is already back on the first id and its cycle
  // counts as running, though the third request has not gone out yet.
  Advance(0.05);
  EXPECT_EQ(unit.Priority, 0);
  EXPECT_FALSE(unit.AdReady());
  EXPECT_TRUE(unit.LoadingCycleRunning());
  Advance(0.2);
  // A (no fill), B (filled and shown), then A again after the hide.
  ASSERT_EQ(unit.stats().requests.size(), 3u);
  EXPECT_EQ(unit.stats().requests.back().adUnitId, A);
  // The hide arrives in the next frame; the reload goes out nextAdLoadDelay later.
  EXPECT_GE(unit.stats().requests.back().time - closedAt, 0.1 - 1e-6);
  EXPECT_LE(unit.stats().requests.back().time - closedAt, 0.1 + 3 * kFrame);
}

// Once seen: five no-fills at start-up took rewarded video away for the session, because a used-up
// MAX tier could come back only through the hide of an ad it could no longer have.
TEST_F(MaxUnitTest, UsedUpTierStartsItsListAgainOnTheNextShowRequest) {
  Boot();
  auto& m = AddManager();
  auto& unit = Managed<MaxRewardedHi>(m, {A, B});
  Script(A, {"nofill"});
  Script(B, {"error"});
  Advance(4.0);  // the manager starts, MAX initialises, both ids fail
  EXPECT_EQ(Logged("No more AppLovinMax RewardedVideo Hi IDs to try."), 1u) << "the line is kept";
  // Back at 0 with no cycle running, which is what lets the next show request begin again at A
  // instead of past the end of the list.
  EXPECT_EQ(unit.Priority, 0);
  EXPECT_FALSE(unit.LoadingCycleRunning());
  EXPECT_FALSE(unit.AdReady());
  ASSERT_EQ(RequestIds(unit), (std::vector<std::string>{A, B}));
  Advance(30.0);
  EXPECT_EQ(unit.stats().requests.size(), 2u) << "nothing retries by itself";

  // This call has no ad to show and only starts the load. A's scripted no-fill is used up, so the
  // third request fills and the second ShowRewarded below can display it.
  m.ShowRewarded([] {});  // finds the tier idle: a new cycle from the first id
  Advance(1.0);
  EXPECT_EQ(RequestIds(unit), (std::vector<std::string>{A, B, A}));
  EXPECT_TRUE(unit.AdReady());
  EXPECT_TRUE(m.IsRewardedReady());
  m.ShowRewarded([] {});
  Advance(0.2);
  ASSERT_NE(hub->OnScreen(), nullptr);
  EXPECT_EQ(hub->OnScreen()->adUnitId, A);
}

// Both units hear the same rewarded events of MAX, so each must compare the id. A never answers,
// which keeps hi waiting while lo loads, shows and pays; if hi took lo's events it would turn
// ready or raise a second reward.
TEST_F(MaxUnitTest, EventsOfTheOtherTiersIdsAreIgnored) {
  Boot();
  StartNetworks();
  auto& hi = AddUnit<MaxRewardedHi>({A});
  auto& lo = AddUnit<MaxRewardedLo>({L});
  Script(A, {"noanswer"});
  hi.LoadAd();
  lo.LoadAd();
  Advance(1.0);
  EXPECT_TRUE(lo.AdReady());
  EXPECT_FALSE(hi.AdReady());
  Completed rewards;
  lo.ShowAd();
  Advance(6.0);
  EXPECT_EQ(rewards.count, 1) << "one reward, raised by the unit that owns the id";
  EXPECT_EQ(hi.Priority, 0);
  EXPECT_EQ(lo.Priority, 0);
}

TEST_F(MaxUnitTest, RewardedClosedEarlyRaisesNothingAndReloadsFromTheFirstId) {
  Boot();
  StartNetworks();
  Completed rewards;
  auto& unit = AddUnit<MaxRewardedHi>({A, B});
  Script(A, {"nofill"});
  Script(B, {"closeearly"});
  unit.LoadAd();
  Advance(1.5);
  ASSERT_EQ(unit.CurrAdId, B);
  unit.ShowAd();
  // Long enough for the ad to open and close itself without a reward; the further 0.2 s covers the
  // reload delay.
  Advance(1.1);
  EXPECT_EQ(rewards.count, 0);
  EXPECT_FALSE(unit.AdReady());
  Advance(0.2);
  EXPECT_EQ(unit.stats().requests.back().adUnitId, A);
}

TEST_F(MaxUnitTest, RewardThatArrivesAfterTheHideIsPaidOnce) {
  for (bool rewardFirst : {true, false}) {
    SCOPED_TRACE(rewardFirst ? "reward first" : "close first");
    Boot();
    // This is a copy, so the change takes effect only through SetConfig.
    auto config = hub->config();
    config.rewardFirst = rewardFirst;
    hub->SetConfig(config);
    StartNetworks();
    Completed rewards;
    auto& unit = AddUnit<MaxRewardedLo>({A});
    unit.LoadAd();
    Advance(1.0);
    unit.ShowAd();
    Advance(6.0);
    EXPECT_EQ(rewards.count, 1);
    // Ends this pass's runtime before the next Boot. The unit reference is dead from here on,
    // while rewards removes its listener only afterwards, at the end of the loop body.
    rt.reset();
  }
}

// One mediated impression and what must be reported for it. The details are appended to the fill
// outcome; the two counts are the expected Firebase ad_impression events and SolarEngine records.
// They differ when AdMob served the ad through MAX: the revenue of 0.002 goes to attribution, but
// no ad_impression is sent.
struct RevenueCase {
  const char* name;
  std::vector<std::string> details;
  std::size_t impressionEvents;
  std::size_t attributionRecords;
};

TEST_F(MaxUnitTest, MissingRevenueIsNotReportedAsRevenue) {
  const RevenueCase cases[] = {
      {"revenue reported", {"revenue=0.0015"}, 1, 1},
      {"revenue missing (-1)", {"revenue=-1"}, 0, 0},
      {"served by AdMob through MAX", {"network=AdMob", "revenue=0.002"}, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Boot();
    StartNetworks();
    auto& unit = AddUnit<MaxInterstitialHi>({A});
    // The words describe a single outcome, for example fill, network=AdMob, revenue=0.002, so the
    // details belong to that one fill.
    std::vector<std::string> words{"fill"};
    words.insert(words.end(), c.details.begin(), c.details.end());
    Script(A, words);
    unit.LoadAd();
    Advance(1.0);
    unit.ShowAd();
    Advance(0.5);
    auto* firebase = rt->GetSubsystem<sim::FirebaseSim>();
    auto* solar = rt->GetSubsystem<sim::SolarEngineSim>();
    std::size_t impressions = 0;
    for (const auto& e : firebase->events()) impressions += e.name == "ad_impression";
    EXPECT_EQ(impressions, c.impressionEvents);
    // Counts all records, so an attribution record of another kind would fail this too.
    EXPECT_EQ(solar->records().size(), c.attributionRecords);
    std::size_t displayed = 0;
    for (const auto& e : firebase->events())
      displayed += e.name == "Inter_Rewarded_Impression" || e.name == "AppOpen_Inter_Rewarded_Impression";
    // Both event names are added up, so one display gives 2, even with revenue -1.
    EXPECT_EQ(displayed, 2u) << "the impression itself is counted either way";
    rt.reset();
  }
}

// The units are destroyed with their loads still unanswered. The event objects belong to MAX and
// outlive the units, so a handler left behind would be called on a destroyed unit.
TEST_F(MaxUnitTest, DestroyedUnitsLeaveTheNetworksEvents) {
  Boot();
  StartNetworks();
  auto& appOpen = AddUnit<MaxAppOpenLo>({A});
  auto& rewarded = AddUnit<MaxRewardedHi>({B});
  Script(A, {"fill@1"});
  appOpen.LoadAd();
  rewarded.LoadAd();
  Advance(0.1);
  rt->Destroy(appOpen.gameObject());
  rt->Destroy(rewarded.gameObject());
  Advance(2.0);  // the answers arrive after the units are gone
  auto* max = sdk::max::Current();
  EXPECT_EQ(max->AppOpen().OnAdLoadedEvent.size(), 0u);
  EXPECT_EQ(max->AppOpen().OnAdHiddenEvent.size(), 0u);
  EXPECT_EQ(max->Rewarded().OnAdReceivedRewardEvent.size(), 0u);
}

class MaxBannerTest : public AdsFixture {};

TEST_F(MaxBannerTest, EveryIdFailingEndsInExhaustionWithoutAShow) {
  // With extra ads on, a loaded banner would show itself, so the missing show line below comes
  // from the failed loads and not from the switch.
  Boot(R"({ "Enable_Extra_Ads_Android": true })");
  StartNetworks();
  auto& banner = AddUnit<MaxBanner>({A, B});
  Script(A, {"nofill"});
  Script(B, {"nofill"});
  banner.LoadAd();
  Advance(2.0);
  auto t = RequestTimes(banner);
  ASSERT_EQ(t.size(), 2u);
  // B is requested only after A has failed, so the gap holds A's answer time as well as the wait
  // before the next id.
  EXPECT_NEAR(t[1] - t[0], 0.6, 2 * kFrame);
  EXPECT_EQ(Logged("No more AppLovinMax Banner None IDs to try."), 1u);
  EXPECT_EQ(Logged("Showing AppLovinMax Banner None ad."), 0u);
}

TEST_F(MaxBannerTest, BannerShowsItselfOnLoadOnlyWithExtraAds) {
  for (bool extra : {false, true}) {
    SCOPED_TRACE(extra ? "Enable_Extra_Ads_Android true" : "Enable_Extra_Ads_Android false");
    Boot(extra ? R"({ "Enable_Extra_Ads_Android": true })" : "{}");
    StartNetworks();
    auto& banner = AddUnit<MaxBanner>({A});
    banner.LoadAd();
    Advance(1.0);
    ASSERT_TRUE(banner.AdReady());
    ASSERT_EQ(hub->views().size(), 1u);
    // The view exists in both passes; the switch decides only whether it is visible.
    EXPECT_EQ(hub->views().begin()->second.visible, extra);
    rt.reset();
  }
}

// Hide and destroy are called while the load is still waiting for its 5 s answer. Neither cancels
// it: the view still arrives, stays hidden, and a later ShowAd can use it.
TEST_F(MaxBannerTest, MRecHideBeforeLoadOnlyLogs) {
  Boot(R"({ "Enable_Extra_Ads_Android": true })");
  StartNetworks();
  auto& mrec = AddUnit<MaxMRec>({A});
  Script(A, {"fill@5"});
  mrec.LoadAd();
  mrec.HideAd();
  mrec.DestroyAd();
  EXPECT_EQ(Logged("Hiding AppLovinMax MREC None ad Failed Because it is Not Initialized."), 1u);
  EXPECT_EQ(Logged("Destroying AppLovinMax MREC None ad Failed Because it is Not Initialized."), 1u);
  Advance(6.0);
  ASSERT_EQ(hub->views().size(), 1u);
  EXPECT_FALSE(hub->views().begin()->second.visible) << "loaded, then hidden at once (selfShowOnLoad false)";
  mrec.ShowAd();
  EXPECT_TRUE(hub->views().begin()->second.visible);
}

}  // namespace
}  // namespace vh::test
