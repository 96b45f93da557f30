// AdMob units: the full-screen waterfall (timings, resets, test id, remote switches), rewards and
// closes, expiry, one load in flight, and the banner views.
#include <gtest/gtest.h>

#include "plugin/ads/admob_banner_ads.h"
#include "plugin/ads/admob_full_screen_ads.h"
#include "plugin/base/event_manager.h"
#include "ads_fixture.h"
#include "plugin/services/remote_config.h"

namespace vh::test {
namespace {

using namespace VelmoraPlugin;

// Each test scripts outcomes under these ids and compares them with the ids the unit requested, so
// they must differ from one another and from the ids written out in the remote-switch test.
const std::string A = "ca-app-pub-1000000000000001/1000000001";
const std::string B = "ca-app-pub-1000000000000001/1000000002";
const std::string C = "ca-app-pub-1000000000000001/1000000003";

// Counts the bus's reward events while it lives.
struct RewardEvents {
  int completed = 0;
  int notCompleted = 0;
  // Both handlers are registered under this object's address, so the destructor has to remove the
  // same event and method pairs. The tests declare it after Boot as a local, which means it
  // unregisters when the test body ends, before TearDown resets the runtime.
  RewardEvents() {
    EventManager::AddListener<RewardedVideoCompletedEvent>(this, &RewardEvents::OnCompleted);
    EventManager::AddListener<RewardedVideoNotCompletedEvent>(this, &RewardEvents::OnNotCompleted);
  }
  ~RewardEvents() {
    EventManager::RemoveListener<RewardedVideoCompletedEvent>(this, &RewardEvents::OnCompleted);
    EventManager::RemoveListener<RewardedVideoNotCompletedEvent>(this, &RewardEvents::OnNotCompleted);
  }
  void OnCompleted(const RewardedVideoCompletedEvent&) { ++completed; }
  void OnNotCompleted(const RewardedVideoNotCompletedEvent&) { ++notCompleted; }
};

class AdMobUnitTest : public AdsFixture {};

struct WaterfallCase {
  const char* name;
  // Indexed 0 to 2 without a check, so a case must give three words.
  std::vector<std::string> outcomes;  // of A, B, C in turn
  bool ready;
};

// With 0.5 s answers and a 0.1 s retry delay the requests go out at about 0, 0.6 and 1.2 s, and
// the last answer comes at about 1.7 s. The 0.55 s check therefore falls in the gap where A has
// failed and B is not yet requested. Priority is back at 0 afterwards whether the last id filled
// or failed.
TEST_F(AdMobUnitTest, WaterfallTriesIdsInOrderAndEndsAtTheFirstId) {
  const WaterfallCase cases[] = {
      {"third id fills", {"nofill", "error", "fill"}, true},
      {"every id fails", {"nofill", "nofill", "error"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Boot();
    StartNetworks();
    // Outcomes are queued on the hub that Boot looks up, so scripting has to come after Boot, and
    // before the load that should use them.
    Script(A, {c.outcomes[0]});
    Script(B, {c.outcomes[1]});
    Script(C, {c.outcomes[2]});
    auto& unit = AddUnit<AdmobInterstitialHi>({A, B, C});
    unit.LoadAd();
    Advance(0.55);  // A has failed: a retry is scheduled
    EXPECT_FALSE(unit.AdReady());
    EXPECT_TRUE(unit.LoadingCycleRunning());
    EXPECT_EQ(unit.Priority, 1);
    Advance(3.0);

    EXPECT_EQ(RequestIds(unit), (std::vector<std::string>{A, B, C}));
    auto t = RequestTimes(unit);
    for (std::size_t i = 1; i < t.size(); ++i) {
      // Each retry goes out nextAdLoadDelay (0.1 s) after the previous answer (0.5 s latency).
      EXPECT_GE(t[i] - t[i - 1], 0.6 - 1e-6);
      // Time moves in whole frames, so the answer and the retry can each be noticed late; two
      // frames allow about 0.033 s.
      EXPECT_LE(t[i] - t[i - 1], 0.6 + 2 * kFrame);
    }
    EXPECT_EQ(unit.Priority, 0);
    EXPECT_EQ(unit.AdReady(), c.ready);
    EXPECT_FALSE(unit.LoadingCycleRunning());
    Advance(5.0);
    EXPECT_EQ(unit.stats().requests.size(), 3u) << "the cycle ends silently after the last id";
    // Ends this case's runtime before the next Boot builds another; Boot alone would create the
    // new one while the old still lived.
    rt.reset();
  }
}

TEST_F(AdMobUnitTest, TestAdRequestsTheTestIdWhilePriorityWalksTheList) {
  Boot();
  StartNetworks();
  auto& unit = AddUnit<AdMobRewardedLo>({A, B});
  unit.isTestAd = true;
  // Outcomes are looked up by the id actually requested, so the script goes on the test id; A and
  // B are never requested, yet Priority still steps 0, 1, 0.
  Script(unit.TestID(), {"nofill", "fill"});
  unit.LoadAd();
  Advance(0.55);
  EXPECT_EQ(unit.Priority, 1);
  Advance(1.0);
  EXPECT_EQ(RequestIds(unit), (std::vector<std::string>{unit.TestID(), unit.TestID()}));
  EXPECT_TRUE(unit.AdReady());
  EXPECT_EQ(unit.Priority, 0);
}

struct SwitchCase {
  const char* key;
  const char* refusal;  // format before network
  bool expectRequest;
};

// StartNetworks runs 2 s so that the remote values are fetched before any load asks for them. The
// Lo units have no script and rely on the hub's default answer being a fill within the second.
TEST_F(AdMobUnitTest, HighTierRemoteSwitchRefusesTheLoadLowTierIgnoresIt) {
  Boot(R"({ "Use_AppOpen_MultiAdUnit": false, "Use_Interstital_MultiAdUnit": false, "Use_Rewarded_MultiAdUnit": false })");
  StartNetworks();
  auto& appOpenHi = AddUnit<AdMobAppOpenHi>({A});
  auto& interHi = AddUnit<AdmobInterstitialHi>({B});
  auto& rewardedHi = AddUnit<AdMobRewardedHi>({C});
  auto& interLo = AddUnit<AdMobInterstitialLo>({"ca-app-pub-1000000000000001/1000000004"});
  auto& rewardedLo = AddUnit<AdMobRewardedLo>({"ca-app-pub-1000000000000001/1000000005"});
  for (AbstractAd* u : std::initializer_list<AbstractAd*>{&appOpenHi, &interHi, &rewardedHi, &interLo, &rewardedLo})
    u->LoadAd();
  Advance(1.0);
  EXPECT_TRUE(appOpenHi.stats().requests.empty());
  EXPECT_TRUE(interHi.stats().requests.empty());
  EXPECT_TRUE(rewardedHi.stats().requests.empty());
  EXPECT_EQ(Logged("Splash Admob Hi Can Not Load Due to Remote Config."), 1u);
  EXPECT_EQ(Logged("Interstitial Admob Hi Can Not Load Due to Remote Config."), 1u);
  EXPECT_EQ(Logged("RewardedVideo Admob Hi Can Not Load Due to Remote Config."), 1u);
  EXPECT_TRUE(interLo.AdReady());
  EXPECT_TRUE(rewardedLo.AdReady());
}

TEST_F(AdMobUnitTest, RewardedShowPaysOnlyAnEarnedRewardAndReloads) {
  Boot();
  StartNetworks();
  RewardEvents events;
  auto& unit = AddUnit<AdMobRewardedHi>({A});
  unit.debugAd = false;  // the reward lines are written whatever debugAd says
  Script(A, {"fill", "fill"});
  // Loads and shows alternate in this test although both fills are queued first, so it depends on
  // load words and show words being drawn separately.
  Script(A, {"closeearly@1", "watch@2"});
  unit.LoadAd();
  Advance(1.0);

  unit.ShowAd();
  EXPECT_FALSE(unit.AdReady());
  Advance(1.5);  // closed before the reward
  EXPECT_EQ(events.completed, 0);
  EXPECT_EQ(events.notCompleted, 0) << "a close raises no bus event";
  Advance(1.0);
  EXPECT_EQ(unit.stats().requests.size(), 2u) << "the close reloads at once";
  EXPECT_TRUE(unit.AdReady());

  unit.ShowAd();
  Advance(3.0);
  EXPECT_EQ(events.completed, 1);
  EXPECT_EQ(Logged("Hi Rewarded Video Completed"), 1u);
  EXPECT_EQ(Logged("Hi Rewarded ad rewarded the user. Type: coins, amount: 1."), 1u);
  EXPECT_EQ(Logged("Loading the"), 0u) << "debug lines stay off";
}

// Unlike an early close, a show that cannot open does raise the not-completed event, once. The
// second request is the reload.
TEST_F(AdMobUnitTest, FailureToOpenDropsThePendingRewardAndReloads) {
  Boot();
  StartNetworks();
  RewardEvents events;
  auto& unit = AddUnit<AdMobRewardedLo>({A});
  Script(A, {"fill", "displayfail"});
  unit.LoadAd();
  Advance(1.0);
  unit.ShowAd();
  Advance(1.0);
  EXPECT_EQ(events.notCompleted, 1);
  EXPECT_EQ(Logged("Admob RewardedVideo Lo ad failed to open full screen content with error : "), 1u);
  EXPECT_EQ(unit.stats().requests.size(), 2u);
}

TEST_F(AdMobUnitTest, ExpiredAdIsDroppedByTheShowThatFindsItAndReloaded) {
  Boot();
  auto config = hub->config();
  // Set before the load. The ad fills at about 0.5 s and is shown at 11 s, so it is about 10.5 s
  // old, just past the limit.
  config.admob.expiryInterstitial = 10.0;
  hub->SetConfig(config);
  StartNetworks();
  auto& unit = AddUnit<AdMobInterstitialLo>({A});
  unit.LoadAd();
  Advance(1.0);
  ASSERT_TRUE(unit.AdReady());
  Advance(10.0);
  unit.ShowAd();
  EXPECT_EQ(Logged("Admob Interstitial Lo ad is not ready yet."), 1u);
  EXPECT_EQ(hub->OnScreen(), nullptr);
  EXPECT_FALSE(unit.AdReady()) << "an expired ad must not keep the tier ready";
  Advance(1.0);
  EXPECT_TRUE(unit.AdReady());
  unit.ShowAd();
  ASSERT_NE(hub->OnScreen(), nullptr);
}

TEST_F(AdMobUnitTest, OneLoadInFlightAndALateAnswerIsDiscarded) {
  Boot();
  StartNetworks();
  auto& unit = AddUnit<AdmobInterstitialHi>({A});
  // The 70 s answer outlasts the timeout. The second load goes out at about 61 s and fills at 61.5
  // s; the first answer lands at 70 s, inside the last 10 s wait, and must not count as a second
  // fill.
  Script(A, {"fill@70", "fill@0.5"});
  unit.LoadAd();
  unit.LoadAd();
  Advance(1.0);
  unit.LoadAd();
  EXPECT_EQ(unit.stats().requests.size(), 1u);
  EXPECT_EQ(hub->LoadsAwaitingAnswer(A), 1);
  EXPECT_EQ(Logged("Admob Interstitial Hi Load Called But A Load Is Already In Flight."), 2u);

  Advance(AbstractAd::kLoadAnswerTimeout);  // the first request has not answered for a minute
  unit.LoadAd();
  Advance(1.0);
  EXPECT_EQ(unit.stats().requests.size(), 2u);
  EXPECT_TRUE(unit.AdReady());
  Advance(10.0);  // the first request's answer arrives now
  EXPECT_EQ(unit.stats().fills, 1);
  EXPECT_EQ(unit.stats().requests.front().outcome, "late: fill");
}

TEST_F(AdMobUnitTest, EmptyListLogsAtInitialisationAndEveryLoadRefuses) {
  Boot();
  StartNetworks();
  auto& unit = AddUnit<AdMobAppOpenLo>({});
  // Off for the second initialisation only, which shows that the empty-list line does not depend
  // on debugAd.
  unit.debugAd = false;
  unit.InitializeAd();
  EXPECT_FALSE(unit.isInit);
  EXPECT_EQ(Logged("Admob Splash Lo ID's List Is Empty"), 2u);  // AddUnit initialised it once already
  unit.debugAd = true;
  unit.LoadAd();
  unit.LoadAd();
  EXPECT_EQ(Logged("Admob Splash Lo Load Called But This Ad Is Not Initialized."), 2u);
  unit.ShowAd();
  EXPECT_EQ(Logged("Admob Splash Lo ad is not ready yet."), 1u);
}

class AdMobBannerTest : public AdsFixture {};

TEST_F(AdMobBannerTest, FailedIdGetsANewViewWithTheNextId) {
  Boot();
  StartNetworks();
  auto& banner = AddUnit<AdmobBanner>({A, B});
  Script(A, {"nofill"});
  banner.LoadAd();
  // Between A's failure at 0.5 s and the retry at 0.6 s the old view is already gone and the next
  // not yet made, hence no views here.
  Advance(0.55);
  EXPECT_EQ(Logged("Destroying banner ad."), 1u);
  EXPECT_TRUE(hub->views().empty());
  Advance(1.0);
  EXPECT_EQ(RequestIds(banner), (std::vector<std::string>{A, B}));
  EXPECT_EQ(banner.CurrAdId, B);
  EXPECT_EQ(banner.Priority, 0);
  EXPECT_TRUE(banner.AdReady());
  ASSERT_EQ(hub->views().size(), 1u);
  EXPECT_EQ(hub->views().begin()->second.adUnitId, B);
}

TEST_F(AdMobBannerTest, HiddenOnLoadAndShownOnlyWithExtraAds) {
  for (bool extra : {false, true}) {
    SCOPED_TRACE(extra ? "Enable_Extra_Ads_Android true" : "Enable_Extra_Ads_Android false");
    Boot(extra ? R"({ "Enable_Extra_Ads_Android": true })" : "{}");
    StartNetworks();
    auto& mrec = AddUnit<AdMobMRec>({A});
    mrec.LoadAd();
    Advance(1.0);
    ASSERT_EQ(hub->views().size(), 1u);
    EXPECT_FALSE(hub->views().begin()->second.visible) << "selfShowOnLoad false hides the loaded view";
    mrec.ShowAd();
    // Without the remote switch ShowAd leaves the loaded view hidden and writes no showing line.
    EXPECT_EQ(hub->views().begin()->second.visible, extra);
    EXPECT_EQ(Logged("Showing Admob MREC None ad."), extra ? 1u : 0u);
    rt.reset();
  }
}

TEST_F(AdMobBannerTest, ShowAfterDestroyFindsNoView) {
  // Extra ads are on so that the refusal comes from the missing view, not from the remote switch.
  Boot(R"({ "Enable_Extra_Ads_Android": true })");
  StartNetworks();
  auto& banner = AddUnit<AdmobBanner>({A});
  banner.LoadAd();
  Advance(1.0);
  banner.DestroyAd();
  banner.ShowAd();
  EXPECT_EQ(Logged("Admob Banner is not ready yet."), 1u);
  EXPECT_TRUE(hub->views().empty());
  EXPECT_FALSE(banner.AdReady());
}

}  // namespace
}  // namespace vh::test
