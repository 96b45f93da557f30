// The mediation debugger ("ad_debug"): its figures for a scripted waterfall against values worked
// out by hand, and the faults it once had: a given-up request that later read as a slow fill, a
// destroyed late ad still "held", display failures counted as shows, one unit stuck since start-up
// pushed out of a shared log, two units of one classification shown as one, a test device listed
// twice.
#include <gtest/gtest.h>

#include "app/common/ad_debugger.h"
#include "plugin/ads/admob_full_screen_ads.h"
#include "plugin/ads/hybrid_ad_manager.h"
#include "plugin/ads/max_full_screen_ads.h"
#include "ads_fixture.h"
#include "platform/sim/max_sim.h"

namespace vh::test {
namespace {

using namespace VelmoraPlugin;
using nlohmann::json;

constexpr double kTol = 3.0 / 60.0;  // s: three frames

class AdDebuggerTest : public AdsFixture {
 protected:
  json Report() { return DescribeAdDebug(*rt); }
};

// The waterfall, with the frame-free times it is built on (every answer lands on the first frame at
// or after its due time, so each figure is within a few frames of these):
//   t0        load A          no fill after 1 s              A: latency 1, fill rate 0
//   t0+1.1    load B          never answered; given up at 60 s  B: "no answer", latency 60
//   t0+61.2   the list has run out ("exhausted")
//   s         load A again    no fill after 1 s
//   s+1.1     load B          fills after 2 s, revenue 0.004  B: fill rate 1/2, held, expires 1800 s later
//   shown and closed; A reloads and fills (Pangle, revenue 0.001), shown; then A fails to display.
// Revenue: unit 0.005 over 2 impressions, eCPM 2.5; by source AppLovin 0.004 (eCPM 4), Pangle 0.001
// (eCPM 1).
TEST_F(AdDebuggerTest, FiguresOfAScriptedWaterfallMatchHandComputedValues) {
  Boot();
  auto config = hub->config();
  config.max.expiryInterstitial = 1800.0;
  hub->SetConfig(config);
  StartNetworks();
  const std::string A = "a200000000000001", B = "b200000000000002";
  auto& unit = AddUnit<MaxInterstitialHi>({A, B});
  Script(A, {"nofill@1", "nofill@1", "fill@0.5", "network=Pangle", "revenue=0.001", "watch@2", "fill@0.5"});
  Script(B, {"noanswer", "fill@2", "revenue=0.004", "watch@2"});
  const std::string key = "AppLovinMax Interstitial Hi";

  const double t0 = Now();
  unit.LoadAd();
  Advance(30.0);
  json u = Report()["units"][key];
  EXPECT_EQ(u["state"], "loading");
  EXPECT_NEAR(u["ids"][A]["requests"][0]["latency"].get<double>(), 1.0, kTol);
  EXPECT_EQ(u["ids"][A]["fill_rate"], 0.0);
  EXPECT_EQ(u["ids"][A]["last_error"], "204 No Fill");
  EXPECT_NEAR(u["ids"][B]["requests"][0]["start"].get<double>() - t0, 1.1, kTol);
  EXPECT_EQ(u["ids"][B]["requests"][0]["outcome"], "in flight");
  EXPECT_EQ(u["waterfall"], json::parse(R"([{"index":0,"id":")" + A + R"(","requested":true},{"index":1,"id":")" + B +
                                          R"(","requested":true}])"));

  Advance(35.0);  // past B's give-up at t0+61.1 and the retry that finds the list used up
  u = Report()["units"][key];
  EXPECT_EQ(u["state"], "exhausted");
  json b0 = u["ids"][B]["requests"][0];
  EXPECT_EQ(b0["outcome"], "no answer");
  EXPECT_DOUBLE_EQ(b0["latency"].get<double>(), 60.0) << "ended when the plugin gave up";
  EXPECT_EQ(u["ids"][B]["loads"], 1);

  unit.LoadAd();  // what the next show request does
  Advance(1.0 + 0.1 + 2.0 + 0.2);
  const double filledAt = Now();
  u = Report()["units"][key];
  EXPECT_EQ(u["state"], "ready");
  json bIds = u["ids"][B];
  ASSERT_EQ(bIds["requests"].size(), 2u);
  EXPECT_EQ(bIds["requests"][0]["outcome"], "no answer") << "the dead request is not the one that filled";
  EXPECT_NEAR(bIds["requests"][1]["latency"].get<double>(), 2.0, kTol);
  EXPECT_EQ(bIds["requests"][1]["filled_by"], "AppLovin");
  EXPECT_EQ(bIds["loads"], 2);
  EXPECT_EQ(bIds["fills"], 1);
  EXPECT_DOUBLE_EQ(bIds["fill_rate"].get<double>(), 0.5);
  EXPECT_NEAR(bIds["held"]["age"].get<double>(), 0.2, kTol);
  EXPECT_NEAR(bIds["held"]["expires_in"].get<double>(), 1800.0 - 0.2, kTol);

  Advance(100.0);
  u = Report()["units"][key];
  EXPECT_NEAR(u["ids"][B]["held"]["age"].get<double>(), Now() - filledAt + 0.2, kTol);
  EXPECT_NEAR(u["ids"][B]["held"]["expires_in"].get<double>(), 1800.0 - 100.2, kTol);

  unit.ShowAd();
  Advance(0.1);
  EXPECT_EQ(Report()["units"][key]["state"], "on screen");
  Advance(2.5);  // closed after 2 s; the hide sends the unit back to A, which fills
  Advance(1.0);
  ASSERT_TRUE(unit.AdReady());
  EXPECT_EQ(unit.CurrAdId, A);
  unit.ShowAd();
  Advance(3.0);
  ASSERT_TRUE(unit.AdReady()) << "A filled again";
  Script(A, {"displayfail"});
  unit.ShowAd();
  Advance(2 * kFrame);
  u = Report()["units"][key];
  EXPECT_EQ(u["state"], "retry scheduled");
  EXPECT_NEAR(u["retry_in"].get<double>(), 0.1, kTol);
  EXPECT_EQ(u["shows"], 2) << "the display failure is not a show";
  EXPECT_EQ(u["display_failures"], 1);
  EXPECT_EQ(u["ids"][A]["show_attempts"], 2);
  EXPECT_EQ(u["ids"][A]["shows"], 1);
  EXPECT_DOUBLE_EQ(u["ids"][A]["show_rate"].get<double>(), 0.5);
  EXPECT_EQ(u["impressions"], 2);
  EXPECT_NEAR(u["revenue"].get<double>(), 0.005, 1e-12);
  EXPECT_NEAR(u["ecpm"].get<double>(), 2.5, 1e-9);
  json sources = Report()["networks"]["AppLovinMax"]["sources"];
  EXPECT_NEAR(sources["AppLovin"]["ecpm"].get<double>(), 4.0, 1e-9);
  EXPECT_NEAR(sources["Pangle"]["ecpm"].get<double>(), 1.0, 1e-9);
  EXPECT_EQ(Report()["networks"]["AppLovinMax"]["impressions"], 2);
}

// Once seen: an AdMob ad that arrived after the unit gave up was destroyed, yet read as "held" for
// its 4 h beside the real one.
TEST_F(AdDebuggerTest, DestroyedLateAdIsNotHeld) {
  Boot();
  StartNetworks();
  const std::string id = "ca-app-pub-4000000000000001/3000000001";
  auto& unit = AddUnit<AdMobInterstitialLo>({id});
  Script(id, {"fill@70", "fill@0.5"});
  unit.LoadAd();
  Advance(AbstractAd::kLoadAnswerTimeout + 1.0);
  unit.LoadAd();
  Advance(15.0);  // the late answer has come and been destroyed
  ASSERT_TRUE(unit.AdReady());
  json d = Report()["units"]["Admob Interstitial Lo"]["ids"][id];
  EXPECT_EQ(d["held_ads"], 1);
  EXPECT_NEAR(d["held"]["age"].get<double>(), 14.5, 2 * kTol) << "the ad the unit holds, not the late one";
  EXPECT_EQ(d["requests"][0]["outcome"], "no answer");
  EXPECT_EQ(d["fills"], 1);
}

// Once seen: two units of one classification were one entry (16 units, 15 shown); the six units the
// tables shadow looked broken; MAX's test device was listed twice and test mode was on off it.
TEST_F(AdDebuggerTest, EveryUnitListedWithTheEntryItServesOrTheUnitShadowingIt) {
  Boot();
  auto& m = AddManager();
  m.testDeviceAdvertisingIds = {"3f6c1a52-8e0b-4d7a-9c21-5b7e0d4a9f13", "3f6c1a52-8e0b-4d7a-9c21-5b7e0d4a9f13"};
  Managed<MaxInterstitialHi>(m, {"a300000000000001"});
  Managed<MaxInterstitialHi>(m, {"a300000000000002"});  // later in allAds: it serves the tier
  Advance(3.0);
  json r = Report();
  ASSERT_TRUE(r["units"].contains("AppLovinMax Interstitial Hi"));
  ASSERT_TRUE(r["units"].contains("AppLovinMax Interstitial Hi #2"));
  int serving = 0, shadowed = 0;
  for (const char* k : {"AppLovinMax Interstitial Hi", "AppLovinMax Interstitial Hi #2"}) {
    serving += r["units"][k]["serves"] == "Interstitial Hi";
    shadowed += r["units"][k]["shadowed_by"].is_string();
  }
  EXPECT_EQ(serving, 1);
  EXPECT_EQ(shadowed, 1);
  EXPECT_EQ(r["networks"]["AppLovinMax"]["test_device_ids"].size(), 1u);
  EXPECT_EQ(r["networks"]["AppLovinMax"]["test_mode"], false) << "this device is not a test device";
  EXPECT_EQ(r["remote_switches"]["Show_Ads"]["source"], "default");
  EXPECT_EQ(r["remote_switches"]["Show_Ads"]["value"], "true");
}

// Once seen: the request log was shared by every id, so a unit stuck since start-up looked clean
// after a few hundred requests of the others.
TEST(AdRequestLogTest, EachIdKeepsItsRecentRequestsAndGivenUpLoadsAreNoAnswer) {
  sim::AdRequestLog log;
  log.Begin("AppLovinMax", "Interstitial", "stuck", "load", 1.0);
  for (int k = 0; k < 2 * static_cast<int>(sim::AdRequestLog::kMaxRequests); ++k) {
    double t = 2.0 + k;
    log.Begin("AppLovinMax", "Rewarded", "busy", "load", t);
    log.Answer("busy", "load", "nofill", "204", "No Fill", t + 0.5);
  }
  json stuck = log.IdJson("stuck", 1000.0);
  ASSERT_EQ(stuck["requests"].size(), 1u);
  EXPECT_EQ(stuck["requests"][0]["outcome"], "no answer");
  EXPECT_DOUBLE_EQ(stuck["requests"][0]["end"].get<double>(), 61.0);
  EXPECT_EQ(stuck["last_error"], "no answer");
  EXPECT_EQ(log.IdJson("busy", 1000.0)["requests"].size(), sim::AdRequestLog::kRequestsPerId);
  EXPECT_EQ(log.IdJson("never", 1000.0)["requested"], false);
}

TEST(AdDebuggerTextTest, DurationsReadAsPeopleReadThem) {
  const std::pair<double, const char*> cases[] = {
      {0.25, "250 ms"}, {2.0, "2.0 s"}, {185.0, "3 min 05 s"}, {14391.88, "3 h 59 min"}};
  for (const auto& [s, text] : cases) EXPECT_EQ(ReadableSeconds(s), text) << s;
}

}  // namespace
}  // namespace vh::test
