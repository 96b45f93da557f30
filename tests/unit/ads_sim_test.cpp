// The simulated ad networks: the outcome script, the set-up file, initialisation, expiry and the one
// full-screen ad on screen.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "platform/core/content.h"
#include "platform/sim/ad_outcomes.h"

namespace vh::test {
namespace {

using sim::AdOutcomeKind;
using sim::AdOutcomeScript;
using sim::ParseAdOutcomes;

TEST(AdOutcomesTest, WordsParseIntoOutcomesWithTheirDetails) {
  // A key=value word attaches to the outcome before it, so network= and revenue= both land on the
  // fill and six words give four outcomes.
  auto o = ParseAdOutcomes({"fill@2", "network=Unity", "revenue=0.002", "reward", "closeearly@0.5", "noanswer"});
  ASSERT_EQ(o.size(), 4u);
  EXPECT_EQ(o[0].kind, AdOutcomeKind::Fill);
  EXPECT_DOUBLE_EQ(o[0].seconds, 2.0);
  EXPECT_EQ(o[0].Detail("network"), "Unity");
  EXPECT_DOUBLE_EQ(o[0].NumberDetail("revenue", -1), 0.002);
  EXPECT_EQ(o[1].kind, AdOutcomeKind::Watch) << "reward is watch";
  EXPECT_LT(o[1].seconds, 0) << "no @: the configured time";
  EXPECT_EQ(o[2].kind, AdOutcomeKind::CloseEarly);
  EXPECT_EQ(o[3].kind, AdOutcomeKind::NoAnswer);

  // Each list breaks one rule: an unknown kind, an empty, negative or non-numeric time after @, a
  // detail with no outcome before it to attach to, an unknown detail key, and a detail that must
  // be a number. The last word is always the faulty one, which is why it labels a failure.
  const std::vector<std::vector<std::string>> bad = {
      {"fil"}, {"fill@"}, {"fill@-1"}, {"fill@soon"}, {"revenue=1"}, {"fill", "colour=red"}, {"fill", "revenue=lots"}};
  for (const auto& words : bad) EXPECT_THROW(ParseAdOutcomes(words), sim::AdOutcomeError) << words.back();
}

TEST(AdOutcomesTest, RequestsTakeTheirOwnQueueThenAnyIdThenDefaults) {
  AdOutcomeScript s;
  auto one = [](const char* w) { return ParseAdOutcomes({w}).front(); };
  s.SetFallbacks(one("fill@0.5"), one("watch@5"));
  s.SetDefault("*", one("error"));
  s.SetDefault("X", one("nofill"));
  // X takes this single "*" entry on its second load, so by the time Y asks the shared queue is
  // empty and Y gets the "*" default.
  s.Queue("*", one("fill@3"));
  s.Queue("X", one("noanswer"));
  s.Queue("X", one("displayfail"));
  EXPECT_EQ(s.NextLoad("X").kind, AdOutcomeKind::NoAnswer);  // its own queue first
  EXPECT_EQ(s.NextLoad("X").seconds, 3.0);                   // then the "*" queue
  EXPECT_EQ(s.NextLoad("X").kind, AdOutcomeKind::NoFill);    // then its default
  EXPECT_EQ(s.NextLoad("Y").kind, AdOutcomeKind::Error);     // then the "*" default
  EXPECT_EQ(s.NextShow("X").kind, AdOutcomeKind::DisplayFail) << "shows and loads queue apart";
  // X's queued show is used up and both defaults are load outcomes, so the show falls through to
  // the watch fallback.
  EXPECT_EQ(s.NextShow("X").kind, AdOutcomeKind::Watch);
}

TEST(AdOutcomesTest, SetUpFileReportsTheBadPlace) {
  const std::pair<const char*, const char*> bad[] = {
      {R"({ "load": "watch" })", "/load"},
      {R"({ "rewardOrder": "sometimes" })", "/rewardOrder"},
      {R"({ "networks": { "Admob": { "initSeconds": "fast" } } })", "/networks/Admob/initSeconds"},
      {R"({ "networks": { "AppLovinMax": { "impression": { "revenue": "lots" } } } })", "/networks/AppLovinMax/impression"},
      {R"({ "networks": { "Unity": {} } })", "/networks/Unity"},
  };
  for (const auto& [text, place] : bad) {
    try {
      // FromJson must throw: returning normally reaches ADD_FAILURE, and an exception that is not
      // a ContentError escapes the catch and fails the test too.
      sim::AdSimConfig::FromJson(nlohmann::json::parse(text), "sim/ad_networks.json");
      ADD_FAILURE() << text << " was accepted";
    } catch (const ContentError& e) {
      // The message must join the source name passed in and the path of the bad value, for example
      // "sim/ad_networks.json: /rewardOrder".
      EXPECT_NE(std::string(e.what()).find(std::string("sim/ad_networks.json: ") + place), std::string::npos) << e.what();
    }
  }
  // The shipped set-up reads.
  auto shipped = ParseJsonWithComments(ReadFile(std::string(VH_CONTENT_DIR) + "/sim/ad_networks.json"), "x");
  auto config = sim::AdSimConfig::FromJson(shipped, "sim/ad_networks.json");
  EXPECT_TRUE(config.rewardFirst);
  EXPECT_DOUBLE_EQ(config.admob.expiryInterstitial, 3600);
  EXPECT_DOUBLE_EQ(config.admob.expiryAppOpen, 4 * 3600);
}

class AdNetworkSimTest : public AdsFixture {};

TEST_F(AdNetworkSimTest, AdMobWithoutItsApplicationIdReportsNoStatusAndServesNothing) {
  Boot();
  rt.reset();
  // The settings are emptied before LoadGameContent reads them again, so the second runtime starts
  // without the ids that initialisation needs.
  content_.Write("settings.json", "{}");
  GameOptions o;
  o.dataDir = data_.path();
  o.echoLog = false;
  rt = CreateGameRuntime(o, LoadGameContent(content_.path()));
  // gotStatus starts true, so finding it false later proves the callback ran with a null status;
  // called tells that apart from no callback at all.
  bool called = false, gotStatus = true;
  sdk::admob::Current()->Initialize([&](const sdk::admob::InitializationStatus* s) {
    called = true;
    gotStatus = s != nullptr;
  });
  std::string error;
  sdk::admob::Current()->LoadInterstitialAd("ca-app-pub-3000000000000001/1000000001", {},
                                            [&](std::shared_ptr<sdk::admob::InterstitialAd> ad, const sdk::admob::AdError* e) {
                                              if (!ad && e) error = e->message;
                                            });
  sdk::max::Current()->InitializeSdk();
  // The callbacks write to locals by reference, so their answers have to arrive during this wait,
  // before the checks and before the locals go away.
  Advance(2.0);
  EXPECT_TRUE(called);
  EXPECT_FALSE(gotStatus);
  EXPECT_NE(error.find("not initialized"), std::string::npos);
  EXPECT_FALSE(sdk::max::Current()->IsInitialized()) << "no SDK key, no MAX";
}

TEST_F(AdNetworkSimTest, MaxReloadsAnExpiredAdByItself) {
  Boot();
  // This is a copy; the shorter expiry takes effect only through SetConfig.
  auto config = hub->config();
  config.max.expiryInterstitial = 20.0;
  hub->SetConfig(config);
  StartNetworks();
  auto* max = sdk::max::Current();
  const std::string id = "a300000000000001";
  max->LoadInterstitial(id);
  Advance(1.0);
  ASSERT_TRUE(max->IsInterstitialReady(id));
  // Queued only after the first load has filled, so the reload is what takes it. The checks then
  // fall at 20.5 s, with the reload pending, and at 23 s, after its answer at about 22.5 s. The
  // test never calls LoadInterstitial again.
  Script(id, {"fill@2"});
  Advance(19.5);  // expired at about 20.5 s after the load; the reload answers 2 s later
  EXPECT_FALSE(max->IsInterstitialReady(id));
  Advance(2.5);
  EXPECT_TRUE(max->IsInterstitialReady(id));
}

TEST_F(AdNetworkSimTest, OnlyOneFullScreenAdCanBeOnScreen) {
  Boot();
  StartNetworks();
  auto* max = sdk::max::Current();
  max->LoadInterstitial("a300000000000002");
  max->LoadRewardedAd("a300000000000003");
  // Both ads get time to fill before either show, so the second show meets an occupied screen
  // rather than a missing ad.
  Advance(1.0);
  max->ShowInterstitial("a300000000000002", "", "");
  max->ShowRewardedAd("a300000000000003", "", "");
  ASSERT_NE(hub->OnScreen(), nullptr);
  EXPECT_EQ(hub->OnScreen()->adUnitId, "a300000000000002");
  EXPECT_TRUE(hub->CloseOnScreen());
  EXPECT_EQ(hub->OnScreen(), nullptr);
  // Nothing is left to close, so the refused rewarded ad was not waiting behind the interstitial.
  EXPECT_FALSE(hub->CloseOnScreen());
}

}  // namespace
}  // namespace vh::test
