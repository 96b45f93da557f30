// Remote config, analytics and attribution on the simulated Firebase and SolarEngine: defaults before
// activation, live updates, malformed server files, failed fetches and activations, events dropped
// before initialisation, the AdMob filter of MAX impressions and the eCPM conversions.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/common/game_setup.h"
#include "platform/core/content.h"
#include "platform/core/runtime.h"
#include "platform/device/device.h"
#include "platform/sdk/firebase.h"
#include "platform/sdk/solar_engine.h"
#include "platform/sim/firebase_sim.h"
#include "platform/sim/remote_config_file.h"
#include "platform/sim/solar_engine_sim.h"
#include "plugin/services/firebase_setup.h"
#include "plugin/services/remote_config.h"
#include "plugin/services/solar_engine_setup.h"
#include "../support/log_capture.h"
#include "../support/test_content.h"
#include "../support/frame_time.h"

namespace vh {
namespace {

using VelmoraPlugin::AdType;
using VelmoraPlugin::FirebaseSetup;
using VelmoraPlugin::RemoteConfig;
using VelmoraPlugin::SolarEngineSetup;

// Sixteen characters long. The start-up test at the end expects the report to show twelve
// asterisks and then the last four characters, so a new key needs that expected text changed with
// it.
constexpr const char* kAppKey = "a148faa8d76b100a";

using test::LogCapture;

// A runtime with only the two simulated SDKs, on a small content folder (two scenes, the settings)
// and a data directory whose remote_config.json is the server.
class ServicesTest : public ::testing::Test {
 protected:
  // Writes the files but does not build the runtime, which leaves a test free to replace one of
  // them before it calls Boot(), as the bad app key test does with settings.json.
  void SetUp() override {
    RegisterAllTypes();
    LogSink::Get().SetEchoToStderr(false);
    // Both scenes hold no objects, so the services enter a test only through Instance() or
    // AddComponent.
    content_.Write("project.json", R"({ "scenes": ["Start", "Next"] })");
    content_.Write("scenes/Start.json", R"({ "objects": [] })");
    content_.Write("scenes/Next.json", R"({ "objects": [] })");
    content_.Write("settings.json", std::string(R"({ "solarEngine": { "appKey": ")") + kAppKey +
                                        R"(" }, "admob": { "appId": "ca-app-pub-1~2" } })");
    // The published values differ from the defaults the tests pass in, for example false here
    // against a default of true for Show_Ads. A read therefore shows by its result whether it came
    // from the server or from the caller.
    Publish(R"({ "Show_Ads": false, "Ad_Manager_Loading_Time": 4, "Label": "hello" })");
  }

  // Content is loaded from the folder as it stands at this call, so changes to the content files
  // must come first. The runtime takes ownership of both simulators; the fixture keeps plain
  // pointers to them. Loading Start here counts as the first load in sceneLoadCount().
  void Boot() {
    RuntimeConfig config;
    config.dataDir = data_.path();
    rt_ = std::make_unique<Runtime>(config, Content::Load(content_.path()));
    firebase_ = &rt_->AddSubsystem(std::make_unique<sim::FirebaseSim>(*rt_));
    solar_ = &rt_->AddSubsystem(std::make_unique<sim::SolarEngineSim>(*rt_));
    rt_->LoadSceneNow("Start");
  }

  // Replaces the server file, making sure its stamp changes even within one clock tick.
  void Publish(const std::string& text) {
    auto path = data_.path() / "remote_config.json";
    std::error_code ec;
    // On the first call the file does not exist yet, so ec is set and the comparison below is
    // skipped. On later calls an unchanged stamp is pushed one second forward.
    auto before = std::filesystem::last_write_time(path, ec);
    data_.Write("remote_config.json", text);
    if (!ec && std::filesystem::last_write_time(path, ec) == before)
      std::filesystem::last_write_time(path, before + std::chrono::seconds(1), ec);
  }

  void Run(double seconds) {
    // Advances simulated time in whole frames, without sleeping. The loop goes on while t is below
    // the target, so the time covered is the requested span rounded up to a frame, and Run(0)
    // steps nothing.
    for (double t = 0; t < seconds; t += kFrame) rt_->Step(kFrame);
  }

  // Members are destroyed in reverse order, so the runtime goes before the two directories it
  // reads from and writes to.
  test::TempDir content_;
  test::TempDir data_;
  std::unique_ptr<Runtime> rt_;
  // Borrowed from rt_: valid from Boot() until the runtime is reset or destroyed.
  sim::FirebaseSim* firebase_ = nullptr;
  sim::SolarEngineSim* solar_ = nullptr;
};

// ---- value conversions ---------------------------------------------------------------------------

TEST(ConfigValueTest, ConvertsTextAsTheServiceDoes) {
  struct Case {
    const char* text;
    bool asBool;
    std::int64_t asLong;
    double asDouble;
  };
  // The three conversions are independent of each other, and text that does not convert gives
  // false or 0, not an error. "2" is 2 as a number but false as a boolean. "1.5" and "1e3" are 0
  // as a long, with no truncation, yet 1.5 and 1000 as a double. " 2 " is accepted as a double
  // only. One above INT64_MAX gives 0 as a long instead of clamping, while the double still holds
  // it.
  const Case cases[] = {
      {"true", true, 0, 0.0},  {"TRUE", true, 0, 0.0},   {"1", true, 1, 1.0},      {"yes", true, 0, 0.0},
      {"Y", true, 0, 0.0},     {"on", true, 0, 0.0},     {"t", true, 0, 0.0},      {"false", false, 0, 0.0},
      {"0", false, 0, 0.0},    {"", false, 0, 0.0},      {"2", false, 2, 2.0},     {"truthy", false, 0, 0.0},
      {"-3", false, -3, -3.0}, {"1.5", false, 0, 1.5},   {" 2 ", false, 0, 2.0},   {"12abc", false, 0, 0.0},
      {"1e3", false, 0, 1000}, {"0x10", false, 0, 0.0},  {"+7", false, 7, 7.0},
      {"9223372036854775807", false, INT64_MAX, 9223372036854775807.0},
      {"9223372036854775808", false, 0, 9223372036854775808.0},
  };
  for (const Case& c : cases) {
    sdk::ConfigValue v(c.text, sdk::ValueSource::RemoteValue);
    EXPECT_EQ(v.BooleanValue(), c.asBool) << '"' << c.text << '"';
    EXPECT_EQ(v.LongValue(), c.asLong) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(v.DoubleValue(), c.asDouble) << '"' << c.text << '"';
    // The string form is the original text, blanks and case included.
    EXPECT_EQ(v.StringValue(), c.text);
  }
}

TEST(RemoteConfigFileTest, PublishesScalarsAsTextAndRefusesTheRest) {
  // A leading // comment is accepted in the server file. Booleans and numbers come out as the text
  // ConfigValue later converts, and strings come out without their quotes.
  auto v = sim::ParseRemoteConfigText(R"(// comment
    { "a": true, "b": 1, "c": 1.5, "d": "x y", "e": false })",
                                      "f.json");
  EXPECT_EQ(v, (sim::PublishedValues{{"a", "true"}, {"b", "1"}, {"c", "1.5"}, {"d", "x y"}, {"e", "false"}}));
  // In order: cut-off text, two roots that are not objects, a null, an array, a nested object, an
  // empty key and an empty file. One bad entry refuses the whole text; nothing is published in
  // part.
  for (const char* bad : {"{", "[]", "3", R"({"a": null})", R"({"a": [1]})", R"({"a": {"b": 1}})", R"({"": 1})", ""})
    EXPECT_THROW(sim::ParseRemoteConfigText(bad, "f.json"), ContentError) << bad;
}

// ---- remote config -------------------------------------------------------------------------------

TEST_F(ServicesTest, ReadsReturnTheDefaultWithAWarningUntilTheFirstActivation) {
  Boot();
  // Starts after Boot() so that the exact list of warnings below holds nothing but those of the
  // five reads.
  LogCapture log;
  RemoteConfig& rc = RemoteConfig::Instance();
  // No frame has run yet, so nothing can have been fetched, although the server file already holds
  // Show_Ads, Ad_Manager_Loading_Time and Label.
  EXPECT_TRUE(rc.GetRemoteConfigBool("Show_Ads", true));
  EXPECT_FALSE(rc.GetRemoteConfigBool("Enable_Extra_Ads_Android", false));
  EXPECT_EQ(rc.GetRemoteConfigLong("Ad_Manager_Loading_Time", 0), 0);
  EXPECT_EQ(rc.GetRemoteConfigString("Label", "hi"), "hi");
  EXPECT_DOUBLE_EQ(rc.GetRemoteConfigDouble("Ratio", 0.5), 0.5);
  // One warning per read, in call order, with booleans written as True and False. A key the server
  // has and one it lacks, such as Ratio, give the same message at this stage.
  EXPECT_EQ(log.Lines(LogLevel::Warning),
            (std::vector<std::string>{
                "Key Show_Ads not found in Remote Config or values not fetched. Returning default value: True",
                "Key Enable_Extra_Ads_Android not found in Remote Config or values not fetched. Returning default "
                "value: False",
                "Key Ad_Manager_Loading_Time not found in Remote Config or values not fetched. Returning default "
                "value: 0",
                "Key Label not found in Remote Config or values not fetched. Returning default value: hi",
                "Key Ratio not found in Remote Config or values not fetched. Returning default value: 0.5"}));

  Run(2.0);  // dependency check, fetch and activation: three latencies
  EXPECT_TRUE(rc.isInit);
  EXPECT_TRUE(rc._isConfigFetched);
  EXPECT_FALSE(rc.GetRemoteConfigBool("Show_Ads", true));
  EXPECT_EQ(rc.GetRemoteConfigLong("Ad_Manager_Loading_Time", 0), 4);
  EXPECT_EQ(rc.GetRemoteConfigString("Label", "hi"), "hello");
  auto info = log.Lines(LogLevel::Info);
  auto initialized = std::find(info.begin(), info.end(), "Firebase initialized, fetching Remote Config values...");
  auto activated = std::find(info.begin(), info.end(), "Remote Config values fetched and activated.");
  // If the first line were missing, its iterator would be the end and this check would fail. If
  // only the second were missing, this check would still pass, which is why the next one is
  // needed.
  EXPECT_LT(initialized, activated);
  EXPECT_NE(activated, info.end());

  // Not published: the caller's default, with the warning, also after activation.
  LogCapture after;
  EXPECT_TRUE(rc.GetRemoteConfigBool("Use_Rewarded_MultiAdUnit", true));
  EXPECT_EQ(after.Lines(LogLevel::Warning),
            (std::vector<std::string>{"Key Use_Rewarded_MultiAdUnit not found in Remote Config or values not "
                                      "fetched. Returning default value: True"}));
}

// The blocks build on each other: each starts from the values the one before it left active, so
// they cannot be reordered or removed singly.
TEST_F(ServicesTest, LiveUpdatesAreHonouredAtTheNextReadAndBadFilesChangeNothing) {
  Boot();
  RemoteConfig& rc = RemoteConfig::Instance();
  Run(2.0);
  ASSERT_FALSE(rc.GetRemoteConfigBool("Show_Ads", true));

  {  // a value published by the runner
    LogCapture log;
    // This is the simulator's own Publish, which sets one key on the server directly; the
    // fixture's Publish used further down rewrites the whole file.
    firebase_->Publish("Show_Ads", "true");
    Run(1.0);
    EXPECT_TRUE(rc.GetRemoteConfigBool("Show_Ads", false));
    EXPECT_EQ(log.Count("Updated keys: Show_Ads"), 1u);
    EXPECT_EQ(log.Count("Remote Config values updated and activated."), 1u);
  }
  {  // the server file edited while the game runs: two keys changed, one removed
    LogCapture log;
    // Show_Ads goes from true back to false, the loading time from 4 to 2, and Label is left out.
    // A removed key counts as updated too, so the log names three keys, in alphabetical order, and
    // reading Label falls back to the caller's default.
    Publish(R"({ "Show_Ads": false, "Ad_Manager_Loading_Time": 2 })");
    Run(2.5);
    EXPECT_FALSE(rc.GetRemoteConfigBool("Show_Ads", true));
    EXPECT_EQ(rc.GetRemoteConfigLong("Ad_Manager_Loading_Time", 0), 2);
    EXPECT_EQ(rc.GetRemoteConfigString("Label", "gone"), "gone");
    EXPECT_EQ(log.Count("Updated keys: Ad_Manager_Loading_Time, Label, Show_Ads"), 1u);
  }
  {  // a malformed file: an update with an error, the values stay
    LogCapture log;
    // The object is never closed. The true in it must not leak through: the reads below still give
    // false and 2 from the previous file.
    Publish(R"({ "Show_Ads": true, )");
    Run(2.5);
    EXPECT_EQ(log.Lines(LogLevel::Error),
              (std::vector<std::string>{"Error occurred while listening: ConfigUpdateMessageInvalid"}));
    EXPECT_FALSE(rc.GetRemoteConfigBool("Show_Ads", true));
    EXPECT_EQ(rc.GetRemoteConfigLong("Ad_Manager_Loading_Time", 0), 2);
    // The server side also keeps its last good set, not just the values the game has activated.
    EXPECT_EQ(firebase_->server().at("Show_Ads"), "false");
  }
  {  // fixed again: the update goes through
    Publish(R"({ "Show_Ads": true, "Ad_Manager_Loading_Time": 2 })");
    Run(2.5);
    EXPECT_TRUE(rc.GetRemoteConfigBool("Show_Ads", false));
  }
}

TEST_F(ServicesTest, AFailedFetchKeepsDefaultsUntilAnUpdateIsActivated) {
  Boot();
  // Queued before the first frame, so the scripted failure is already waiting when the start-up
  // fetch is made.
  firebase_->QueueFetch(false);
  LogCapture log;
  RemoteConfig& rc = RemoteConfig::Instance();
  Run(2.0);
  // The two flags are separate: isInit is set although the fetch failed, while _isConfigFetched
  // waits for an activation, here the one that follows the update below.
  EXPECT_TRUE(rc.isInit);
  EXPECT_FALSE(rc._isConfigFetched);
  EXPECT_EQ(log.Count("Remote Config fetch failed or no new data was fetched."), 1u);
  EXPECT_EQ(log.Count("Remote Config values fetched and activated."), 0u);
  EXPECT_TRUE(rc.GetRemoteConfigBool("Show_Ads", true));  // the default

  firebase_->Publish("Use_Rewarded_MultiAdUnit", "false");
  Run(1.0);
  EXPECT_TRUE(rc._isConfigFetched);
  EXPECT_FALSE(rc.GetRemoteConfigBool("Use_Rewarded_MultiAdUnit", true));
  EXPECT_FALSE(rc.GetRemoteConfigBool("Show_Ads", true));  // the whole published set came with it
}

TEST_F(ServicesTest, AFailedActivationAfterAnUpdateKeepsThePreviousValues) {
  Boot();
  RemoteConfig& rc = RemoteConfig::Instance();
  // Lets the start-up fetch and activation succeed first. Scripting the failure any earlier would
  // make it hit that activation instead of the one after the update.
  Run(2.0);
  LogCapture log;
  firebase_->FailNextActivation("storage is full");
  firebase_->Publish("Show_Ads", "true");
  Run(1.0);
  EXPECT_EQ(log.Lines(LogLevel::Error),
            (std::vector<std::string>{"Error activating Remote Config values: storage is full"}));
  // The server now says true, but the value activated at start-up, false, is still the one read.
  EXPECT_FALSE(rc.GetRemoteConfigBool("Show_Ads", true));
}

TEST_F(ServicesTest, AnOfflineDeviceCannotFetch) {
  Boot();
  // Set before the first frame runs, so the start-up fetch already finds the device offline.
  Device::Current().SetReachability(NetworkReachability::NotReachable);
  RemoteConfig& rc = RemoteConfig::Instance();
  Run(2.0);
  EXPECT_FALSE(rc._isConfigFetched);
}

TEST_F(ServicesTest, ADestroyedRemoteConfigStopsListeningAndItsPendingCallsDieQuietly) {
  Boot();
  RemoteConfig& rc = RemoteConfig::Instance();
  // The length matters: with a shorter run the check may not be done, and with a longer one the
  // fetch may have finished, leaving nothing pending to test. The assertions that follow guard
  // this window.
  Run(0.5);  // the check is done, the fetch is under way
  ASSERT_TRUE(rc.isInit);
  EXPECT_EQ(firebase_->listenerCount(), 1u);
  EXPECT_GT(firebase_->pendingCallbacks(), 0u);
  LogCapture log;
  rt_->Destroy(rc.gameObject());
  Run(2.0);
  EXPECT_EQ(firebase_->listenerCount(), 0u);
  // Neither the success nor the failure message of the abandoned fetch may appear after the object
  // is gone.
  EXPECT_EQ(log.Count("Remote Config"), 0u);
  // The runtime ending with callbacks still queued drops them.
  firebase_->Publish("Show_Ads", "true");
  // A new instance and one frame put fresh work in the queue, so the reset below ends the runtime
  // with callbacks outstanding.
  RemoteConfig::Instance();
  rt_->Step(kFrame);
  // From here on firebase_ and solar_ dangle and must not be used.
  rt_.reset();
  // The global SDK pointer has to be cleared with the runtime, or later calls would reach a
  // destroyed simulator.
  EXPECT_EQ(sdk::InjectedFirebaseSdk(), nullptr);
}

// ---- analytics -----------------------------------------------------------------------------------

TEST_F(ServicesTest, EventsBeforeTheDependencyCheckAreDroppedNotQueued) {
  Boot();
  FirebaseSetup& fs = FirebaseSetup::Instance();
  // One event goes before the first frame and another while the check is running. Both must be
  // lost, so the list is still empty once isInit is set.
  fs.LogEvent("First_Time_Open");
  rt_->Step(kFrame);  // Start: the check begins
  fs.LogEvent("Level_ 0 _Started");
  Run(1.0);
  ASSERT_TRUE(fs.isInit);
  EXPECT_TRUE(firebase_->events().empty());
  EXPECT_TRUE(firebase_->uncaughtExceptionsFatal());
  EXPECT_NE(fs._app, nullptr);

  fs.LogEvent("Session_Start");
  fs.LogEvent("Custom", "label", "x");
  // The braces fix the parameter's type as a 64-bit integer, which the comparison below expects,
  // and the JSON line must hold it as the number 3, not as text.
  fs.LogEvent("Typed", sdk::Parameter("count", std::int64_t{3}));
  ASSERT_EQ(firebase_->events().size(), 3u);
  EXPECT_EQ(firebase_->events()[0].name, "Session_Start");
  EXPECT_TRUE(firebase_->events()[0].parameters.empty());
  EXPECT_EQ(firebase_->events()[1].parameters, (std::vector<sdk::Parameter>{{"label", "x"}}));
  EXPECT_EQ(firebase_->events()[2].parameters, (std::vector<sdk::Parameter>{{"count", std::int64_t{3}}}));

  // One JSON line each in the data directory.
  std::ifstream in(data_.path() / "analytics.jsonl");
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1]["name"], "Custom");
  EXPECT_EQ(lines[2]["params"]["count"], 3);
}

TEST_F(ServicesTest, UnavailableDependenciesDropEveryEventButStillLoadTheNextScene) {
  Boot();
  firebase_->QueueDependencyCheck(false);
  LogCapture log;
  // The component is added by hand so that nextSceneName can be set before the first frame starts
  // the check.
  GameObject& go = rt_->CreateObject("FirebaseSetup");
  auto* fs = go.AddComponent<FirebaseSetup>();
  fs->nextSceneName = "Next";
  Run(1.0);
  EXPECT_EQ(rt_->sceneName(), "Next");
  // The pointer is used after the scene change, so the test also relies on the component surviving
  // the load of Next.
  EXPECT_FALSE(fs->isInit);
  EXPECT_EQ(log.Lines(LogLevel::Error),
            (std::vector<std::string>{"Could not resolve all Firebase dependencies: UnavailableOther"}));
  fs->LogEvent("Session_Start");
  fs->Init();  // failed for good: no second check, no second load
  Run(1.0);
  EXPECT_TRUE(firebase_->events().empty());
  EXPECT_EQ(rt_->sceneLoadCount(), 2u);  // Start, then Next once
}

TEST_F(ServicesTest, TheDependencyCheckLoadsTheNextSceneOnce) {
  Boot();
  GameObject& go = rt_->CreateObject("FirebaseSetup");
  auto* fs = go.AddComponent<FirebaseSetup>();
  fs->nextSceneName = "Next";
  rt_->Step(kFrame);
  // A second Init() during the check must not lead to a second scene load; the count at the end
  // covers this.
  fs->Init();  // while the check runs
  // Checks the middle of the wait: after about 0.2 seconds Start is still loaded, and half a
  // second later Next has replaced it.
  Run(0.2);
  EXPECT_EQ(rt_->sceneName(), "Start");  // the check takes its time
  Run(0.5);
  EXPECT_EQ(rt_->sceneName(), "Next");
  EXPECT_TRUE(fs->isInit);
  Run(1.0);
  // One load comes from Boot() and one from the finished check. The extra second gives a wrongly
  // repeated load time to show up.
  EXPECT_EQ(rt_->sceneLoadCount(), 2u);
}

TEST_F(ServicesTest, ChecksAskedForWhileOneRunsShareItsScriptedOutcome) {
  Boot();
  // One outcome is queued for two callers. If the second call began a check of its own, it would
  // get the default, Available, instead of sharing the failure.
  firebase_->QueueDependencyCheck(false);
  std::vector<sdk::DependencyStatus> seen;
  // Holds a reference to the local vector, so the callbacks must run before the test body ends;
  // the two Run(0.5) calls see to that.
  auto record = [&](sdk::DependencyStatus s) { seen.push_back(s); };
  sdk::FirebaseSdk().CheckAndFixDependenciesAsync(record);
  sdk::FirebaseSdk().CheckAndFixDependenciesAsync(record);
  EXPECT_TRUE(seen.empty());  // never from inside the call
  Run(0.5);
  sdk::FirebaseSdk().CheckAndFixDependenciesAsync(record);  // a new check: the default outcome
  Run(0.5);
  EXPECT_EQ(seen, (std::vector<sdk::DependencyStatus>{sdk::DependencyStatus::UnavailableOther,
                                                      sdk::DependencyStatus::UnavailableOther,
                                                      sdk::DependencyStatus::Available}));
}

// An impression in which only the network varies. Its revenue of 0.0015 for one impression is an
// eCPM of 0.0015 * 1000 = 1.5, the figure the attribution test expects.
sdk::max::AdInfo MaxImpression(std::string network) {
  sdk::max::AdInfo info;
  info.adUnitIdentifier = "max-unit-1";
  info.adFormat = "INTER";
  info.networkName = std::move(network);
  info.networkPlacement = "placement-9";
  info.revenue = 0.0015;
  return info;
}

TEST_F(ServicesTest, MaxImpressionsServedByAdMobAreNotLoggedAsAdImpressions) {
  Boot();
  FirebaseSetup& fs = FirebaseSetup::Instance();
  fs.LogAdImpressionForAppLovinMax("max-unit-1", MaxImpression("AppLovin"));  // before initialisation
  Run(1.0);
  ASSERT_TRUE(fs.isInit);
  // Must hold before the loop, because front() is later taken to be the event of the first logged
  // row.
  ASSERT_TRUE(firebase_->events().empty());

  struct Case {
    const char* network;
    bool logged;
  };
  // The names admob and ad_mob are filtered in whatever case the rows use, but as whole names:
  // admob_bidding is logged, so a prefix or substring match would be wrong.
  for (const Case& c : {Case{"AdMob", false}, Case{"admob", false}, Case{"ADMOB", false}, Case{"ad_mob", false},
                        Case{"Ad_Mob", false}, Case{"AppLovin", true}, Case{"admob_bidding", true},
                        Case{"Meta Audience Network", true}}) {
    // Taken anew for each row, so one wrong row does not make the following ones fail as well.
    std::size_t before = firebase_->events().size();
    // The unit passed as first argument does not reach the event; ad_unit_name below is
    // max-unit-1, from the impression itself.
    fs.LogAdImpressionForAppLovinMax("ignored", MaxImpression(c.network));
    // The attribution record goes out whoever served the ad.
    SolarEngineSetup::Instance().LogAdImpressionForMax(MaxImpression(c.network), AdType::Interstitial);
    EXPECT_EQ(firebase_->events().size(), before + (c.logged ? 1 : 0)) << c.network;
  }
  // Eight rows give eight attribution records, while only three of them give an analytics event.
  EXPECT_EQ(solar_->records().size(), 8u);

  const sim::AnalyticsEvent& e = firebase_->events().front();
  EXPECT_EQ(e.name, "ad_impression");
  // The order of the parameters is compared too. The value is the plain revenue of the impression,
  // 0.0015, not the eCPM sent to attribution.
  EXPECT_EQ(e.parameters, (std::vector<sdk::Parameter>{{"ad_platform", "AppLovin"},
                                                       {"ad_source", "AppLovin"},
                                                       {"ad_unit_name", "max-unit-1"},
                                                       {"ad_format", "INTER"},
                                                       {"value", 0.0015},
                                                       {"currency", "USD"}}));
}

// ---- attribution ---------------------------------------------------------------------------------

TEST_F(ServicesTest, ImpressionRecordsCarryTheNetworkAndTheECpmOfEachSide) {
  Boot();
  LogCapture log;
  SolarEngineSetup& se = SolarEngineSetup::Instance();

  sdk::admob::ResponseInfo response;
  // Has to be filled in before its fields are set; a response without it, as in the second call
  // below, gives no record.
  response.loadedAdapterResponseInfo = sdk::admob::AdapterResponseInfo{};
  response.loadedAdapterResponseInfo->adSourceName = "AdMob Network";
  response.loadedAdapterResponseInfo->adSourceId = "5450213213286189855";
  sdk::admob::AdValue value;
  // AdMob counts in millionths of the currency unit, so 2500 is 0.0025 USD for one impression, and
  // 0.0025 * 1000 gives the eCPM of 2.5 expected below.
  value.value = 2500;
  value.currencyCode = "USD";
  se.LogAdImpressionForAdmob(response, value, AdType::RewardedVideo);
  se.LogAdImpressionForAdmob(sdk::admob::ResponseInfo{}, value, AdType::RewardedVideo);  // no adapter: nothing
  se.LogAdImpressionForMax(MaxImpression("AppLovin"), AdType::Banner);

  ASSERT_EQ(solar_->records().size(), 2u);  // sent before the SDK reported its start
  const auto& admob = solar_->records()[0].attributes;
  EXPECT_EQ(admob.adNetworkPlatform, "AdMob Network");
  EXPECT_EQ(admob.mediationPlatform, "ad_mob");
  // For AdMob this is the app id from settings.json, whereas the MAX record carries the ad unit
  // identifier in the same field.
  EXPECT_EQ(admob.adNetworkAppID, "ca-app-pub-1~2");
  EXPECT_EQ(admob.adNetworkADID, "5450213213286189855");
  // The SDK takes the ad type as a number: the RewardedVideo passed above becomes 0, and the
  // Banner of the MAX record becomes 4.
  EXPECT_EQ(admob.adType, 0);
  EXPECT_DOUBLE_EQ(admob.ecpm, 2.5);
  EXPECT_EQ(admob.currencyType, "USD");
  EXPECT_TRUE(admob.isRenderSuccess);
  EXPECT_EQ(log.Count("Ad Paid Value In Double2500"), 1u);
  EXPECT_EQ(log.Count("Ad Paid eCPM In Double2.5"), 1u);

  const auto& max = solar_->records()[1].attributes;
  EXPECT_EQ(max.adNetworkPlatform, "AppLovin");
  EXPECT_EQ(max.mediationPlatform, "max");
  EXPECT_EQ(max.adNetworkAppID, "max-unit-1");
  EXPECT_EQ(max.adNetworkADID, "placement-9");
  EXPECT_EQ(max.adType, 4);
  // MAX reports whole currency units, so the factor is 1000: 0.0015 becomes 1.5. Using the AdMob
  // conversion here would give a figure a million times too small.
  EXPECT_DOUBLE_EQ(max.ecpm, 1.5);
  EXPECT_EQ(max.currencyType, "USD");

  std::ifstream in(data_.path() / "attribution.jsonl");
  std::string first;
  // The first line belongs to the AdMob record, the first one sent; the call without an adapter
  // wrote none.
  std::getline(in, first);
  EXPECT_DOUBLE_EQ(nlohmann::json::parse(first)["ecpm"].get<double>(), 2.5);
}

TEST_F(ServicesTest, SolarEngineStartsOnceWithTheConfiguredKeyAndNeverLogsIt) {
  Boot();
  LogCapture log;
  SolarEngineSetup& se = SolarEngineSetup::Instance();
  // Long enough for both start-up calls to be made, too short for their callbacks, so isInit must
  // still be false.
  Run(0.1);
  EXPECT_TRUE(solar_->preInitialised());
  EXPECT_TRUE(solar_->initialised());
  EXPECT_FALSE(se.isInit);  // the callbacks come later
  Run(1.0);
  EXPECT_TRUE(se.isInit);
  // A repeated call after the start must do nothing; the counts of 1 below would otherwise become
  // 2.
  se.InitSDK();
  Run(1.0);
  EXPECT_EQ(log.Count("SolarEngine InitSDK"), 1u);
  EXPECT_EQ(log.Count("SolarEngine init completed, code: 0"), 1u);
  EXPECT_EQ(log.Count("SolarEngine attribution: "), 1u);
  // Looks through the captured lines of all levels, and prints the offending line on failure.
  for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(kAppKey), std::string::npos) << line;
  nlohmann::json report;
  solar_->Report(report);
  // The report may show only the last four of the sixteen characters.
  EXPECT_EQ(report["solar_engine"]["app_key"], "************0718");
}

TEST_F(ServicesTest, ABadAppKeyIsReportedByTheSdkCallbacks) {
  // Must come before Boot(), which reads the settings. It replaces the whole file, so the admob
  // section is absent in this test.
  content_.Write("settings.json", R"({ "solarEngine": { "appKey": "NOT-A-KEY-123456" } })");
  Boot();
  LogCapture log;
  SolarEngineSetup& se = SolarEngineSetup::Instance();
  Run(1.0);
  // The same code, 101, arrives through both callbacks, but only the attribution failure is logged
  // as an error.
  EXPECT_EQ(log.Count("SolarEngine init completed, code: 101"), 1u);
  EXPECT_EQ(log.Lines(LogLevel::Error), (std::vector<std::string>{"SolarEngine attribution failed, code: 101"}));
  // So isInit tells that the SDK has answered, not that it started successfully.
  EXPECT_TRUE(se.isInit);  // set by the init-completed callback whatever its code
}

}  // namespace
}  // namespace vh
