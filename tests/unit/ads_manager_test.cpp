// The two ad managers: start-up timeline, tier choice, reward hand-back, remote gating, the app-open
// ad on returning to the foreground, and which unit serves when two compete for a table entry.
#include <gtest/gtest.h>

#include "plugin/ads/admob_banner_ads.h"
#include "plugin/ads/admob_full_screen_ads.h"
#include "plugin/ads/admob_manager.h"
#include "plugin/ads/ads_report.h"
#include "plugin/base/event_manager.h"
#include "plugin/ads/hybrid_ad_manager.h"
#include "plugin/ads/max_banner_ads.h"
#include "plugin/ads/max_full_screen_ads.h"
#include "ads_fixture.h"
#include "platform/device/device.h"
#include "platform/sim/firebase_sim.h"
#include "platform/store/player_prefs.h"

namespace vh::test {
namespace {

using namespace VelmoraPlugin;

// These tests run the two managers on a simulated clock and check what is on screen, requested,
// logged or paid at chosen moments. The usual path is to boot a runtime, add a manager, add units
// to it, advance past start-up, then make a show request and inspect the hub and the units.
// Network settings and scripted answers must be in place before the load they are meant to affect.
// InitializedAt notes the clock time of the initialized event, with -1 meaning that it has not
// come. Tests that loop over cases drop the runtime at the end of each pass, so no units carry
// over.
struct InitializedAt {
  double time = -1;
  const Runtime* rt = nullptr;
  explicit InitializedAt(const Runtime& r) : rt(&r) {
    EventManager::AddListener<AdManagerInitializedEvent>(this, &InitializedAt::On);
  }
  // The listener is registered under this object's address, so it has to be removed before the
  // object goes away.
  ~InitializedAt() { EventManager::RemoveListener<AdManagerInitializedEvent>(this, &InitializedAt::On); }
  void On(const AdManagerInitializedEvent&) { time = rt->clock().time; }
};

class HybridAdManagerTest : public AdsFixture {
 protected:
  // The unit whose ad is on screen, or nullptr.
  [[nodiscard]] const AbstractAd* OnScreen(std::initializer_list<const AbstractAd*> units) const {
    // The hub knows the ad on screen only by its id, so the unit is found by asking each candidate
    // whether it requests with that id.
    const auto* show = hub->OnScreen();
    if (!show) return nullptr;
    for (const AbstractAd* u : units)
      if (u->RequestsWith(show->adUnitId)) return u;
    // An ad that belongs to none of the listed units also gives nullptr, so a null result does not
    // prove that the screen is empty.
    return nullptr;
  }
};

// The connected rows add up to 4.1 s and 6.1 s; the difference is the remote loading time, which
// counts as 0 when unpublished. The offline row ends at 1.25 s even though a loading time of 2 is
// published.
struct TimelineCase {
  const char* name;
  bool online;
  const char* remote;
  double eventAt;  // s after the manager starts
};

TEST_F(HybridAdManagerTest, StartUpRaisesTheInitializedEventOnTime) {
  const TimelineCase cases[] = {
      {"connected, loading time unpublished", true, "{}", 1 + 3 + 0 + 0.1},
      {"connected, loading time 2", true, R"({ "Ad_Manager_Loading_Time": 2 })", 1 + 3 + 2 + 0.1},
      {"offline at the check", false, R"({ "Ad_Manager_Loading_Time": 2 })", 1.25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Boot(c.remote);
    // The network has to be down before the manager is added, so that its start-up check sees the
    // offline state.
    if (!c.online) Device::Current().SetReachability(NetworkReachability::NotReachable);
    InitializedAt event(*rt);
    auto& m = AddManager();
    auto& unit = Managed<MaxInterstitialHi>(m, {"a000000000000001"});
    // Eight seconds leave room for the slowest row, which is due at 6.1 s.
    Advance(8.0);
    // The raw clock reading is compared with seconds since the manager started, so nothing may
    // advance the clock between Boot and AddManager. An event that never came leaves -1 and fails
    // here.
    EXPECT_GE(event.time, c.eventAt - 1e-6);
    // Work happens on frame boundaries, so the event may come a few frames late but not early.
    EXPECT_LE(event.time, c.eventAt + 3 * kFrame);
    EXPECT_EQ(unit.isInit, c.online);
    EXPECT_EQ(m.isInit, c.online);
    EXPECT_EQ(sdk::max::Current()->IsInitialized(), c.online);
    if (!c.online) {
      Device::Current().SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
      // With the network back, the request does reach the unit, and the unit turns it down because
      // start-up never initialised it.
      m.ShowInterstitial();
      EXPECT_EQ(Logged("AppLovinMax Interstitial Hi Load Called But This Ad Is Not Initialized."), 1u)
          << "nothing is initialised later in an offline-started run";
    }
    rt.reset();
  }
}

enum class State { Ready, Idle, Cycling };

// The two load counts cover only the requests that the show call itself causes. With the high tier
// idle and the low tier ready, Lo is shown and Hi starts one load. With the high tier ready, an
// idle low tier is left alone.
struct TierCase {
  const char* name;
  State hi, lo;
  const char* shown;  // "Hi", "Lo" or ""
  std::size_t hiNewLoads, loNewLoads;
};

TEST_F(HybridAdManagerTest, TierChoiceShowsTheFirstReadyTierAndStartsIdleOnes) {
  const TierCase cases[] = {
      {"both ready", State::Ready, State::Ready, "Hi", 0, 0},
      {"high ready, low idle", State::Ready, State::Idle, "Hi", 0, 0},
      {"high idle, low ready", State::Idle, State::Ready, "Lo", 1, 0},
      {"both idle", State::Idle, State::Idle, "", 1, 1},
      {"high cycling, low idle", State::Cycling, State::Idle, "", 0, 1},
      {"high cycling, low ready", State::Cycling, State::Ready, "Lo", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Boot();
    // AdMob interstitials in the tables, and MAX off: nothing loads them at start, so they begin idle.
    auto config = hub->config();
    config.max.initSucceeds = false;
    // config is a copy, so the change takes effect only when it is handed back, and that has to
    // happen before the manager starts the networks.
    hub->SetConfig(config);
    auto& m = AddManager();
    auto& hi = Managed<AdmobInterstitialHi>(m, {"ca-app-pub-2000000000000001/1000000001", "ca-app-pub-2000000000000001/1000000002"});
    auto& lo = Managed<AdMobInterstitialLo>(m, {"ca-app-pub-2000000000000001/2000000001", "ca-app-pub-2000000000000001/2000000002"});
    Advance(5.0);
    for (auto [unit, state] : {std::pair<AbstractAd*, State>{&hi, c.hi}, {&lo, c.lo}}) {
      if (state == State::Idle) continue;
      // The first id fails and the second never answers, which keeps the unit in the middle of its
      // cycle for as long as the test needs.
      if (state == State::Cycling) {
        Script(unit->adIds[0], {"nofill"});
        Script(unit->adIds[1], {"noanswer"});
      }
      unit->LoadAd();
    }
    Advance(1.0);
    ASSERT_EQ(hi.LoadingCycleRunning(), c.hi == State::Cycling);
    ASSERT_EQ(hi.AdReady(), c.hi == State::Ready);
    // Taking the counts just before the show request separates its loads from those made during
    // setup.
    std::size_t hiLoads = hi.stats().requests.size(), loLoads = lo.stats().requests.size();
    Mark();
    m.ShowInterstitial();
    // The clock does not move between the request and these checks, so both the show and the new
    // loads have to happen within the call itself.
    const AbstractAd* shown = OnScreen({&hi, &lo});
    EXPECT_EQ(shown ? ToString(shown->adPriority) : "", std::string(c.shown));
    EXPECT_EQ(hi.stats().requests.size() - hiLoads, c.hiNewLoads);
    EXPECT_EQ(lo.stats().requests.size() - loLoads, c.loNewLoads);
    if (c.hi == State::Idle) {
      EXPECT_EQ(Logged("Interstitial Hi Load Called from Show.LoadingCycleRunning Status : False"), 1u);
    }
    // The message belongs to the two rows where nothing can be shown: both tiers idle, and high
    // cycling with low idle.
    EXPECT_EQ(Logged("No Interstitial Found and Called."), *c.shown ? 0u : 1u);
    rt.reset();
  }
}

struct OrderCase {
  const char* name;
  bool max;
  bool rewardFirst;
};

TEST_F(HybridAdManagerTest, RewardCallbackRunsOnceInEitherOrderOnEitherNetwork) {
  const OrderCase cases[] = {
      {"MAX, reward first", true, true},
      {"MAX, close first", true, false},
      {"AdMob, reward first", false, true},
      {"AdMob, close first", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Boot();
    auto config = hub->config();
    config.rewardFirst = c.rewardFirst;
    hub->SetConfig(config);
    auto& m = AddManager();
    // The two arms return unrelated unit classes. The cast to the shared base gives the
    // conditional a common type, and without it the expression would not compile.
    AbstractAd& unit = c.max ? static_cast<AbstractAd&>(Managed<MaxRewardedLo>(m, {"d000000000000001"}))
                             : Managed<AdMobRewardedLo>(m, {"ca-app-pub-2000000000000001/3000000001"});
    Advance(5.0);
    ASSERT_TRUE(m.IsRewardedReady());
    int runs = 0;
    m.ShowRewarded([&runs] { ++runs; });
    // Six seconds cover the whole ad, so the reward and the close have both arrived, in whichever
    // order the row asks for.
    Advance(6.0);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(unit.stats().rewards, 1);
    // A second completed event without a new ShowRewarded runs nothing.
    EventManager::RaiseEvent(AdEvents::RewardedVideoCompleted());
    EXPECT_EQ(runs, 1);
    rt.reset();
  }
}

TEST_F(HybridAdManagerTest, LaterShowRewardedReplacesAPendingCallback) {
  Boot();
  auto& m = AddManager();
  auto& hi = Managed<MaxRewardedHi>(m, {"d000000000000002"});
  Script("d000000000000002", {"closeearly", "watch"});
  Advance(5.0);
  int first = 0, second = 0;
  m.ShowRewarded([&first] { ++first; });
  Advance(2.0);  // closed early: MAX raises nothing, the callback stays pending
  // The early close neither runs nor drops the callback, so it is still stored when the next
  // request comes.
  EXPECT_TRUE(static_cast<bool>(m._rewardedAdCompletedCallBackDelegate));
  ASSERT_TRUE(hi.AdReady());
  m.ShowRewarded([&second] { ++second; });
  Advance(6.0);
  // The reward earned by the second ad goes to the second callback alone; the replaced one must
  // never run.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(HybridAdManagerTest, CallbackThatAsksForTheNextRewardKeepsItsNewCallback) {
  Boot();
  auto& m = AddManager();
  Managed<MaxRewardedHi>(m, {"d000000000000003"});
  Advance(5.0);
  int later = 0;
  // The outer callback asks for another reward while it is itself being run. If the manager
  // cleared its stored callback after the call instead of before, the new one would be wiped out.
  m.ShowRewarded([&m, &later] { m.ShowRewarded([&later] { ++later; }); });
  Advance(6.0);
  EXPECT_TRUE(static_cast<bool>(m._rewardedAdCompletedCallBackDelegate));
  Advance(1.0);
  m.ShowRewarded([&later] { ++later; });
  Advance(6.0);
  // The last request replaces the pending inner callback, so one watched ad adds 1 and not 2.
  EXPECT_EQ(later, 1);
}

TEST_F(HybridAdManagerTest, ShowAdsOffSilencesInterstitialsAndMRecsOnly) {
  Boot(R"({ "Show_Ads": false, "Enable_Extra_Ads_Android": true })");
  auto& m = AddManager();
  auto& inter = Managed<MaxInterstitialLo>(m, {"b000000000000001"});
  auto& rewarded = Managed<MaxRewardedLo>(m, {"d000000000000004"});
  auto& splash = Managed<AdMobAppOpenLo>(m, {"ca-app-pub-2000000000000001/4000000001"});
  Managed<MaxMRec>(m, {"f000000000000001"});
  Managed<MaxBanner>(m, {"e000000000000001"});
  Advance(5.0);
  // The answer is false both for a hidden view and when no view of that format exists, so the MREC
  // check passes in either case.
  auto visible = [&](const char* format) {
    for (const auto& [key, v] : hub->views())
      if (v.format == format) return v.visible;
    return false;
  };
  ASSERT_TRUE(inter.AdReady());
  m.ShowInterstitial();
  EXPECT_EQ(hub->OnScreen(), nullptr);
  m.HandleMRec(BannerFunctionToExecute::Show);
  EXPECT_FALSE(visible("MREC"));
  // Extra ads are on, so the banner may already be showing itself. Hiding it first makes the later
  // visible state the result of the Show call.
  m.HandleBanner(BannerFunctionToExecute::Hide);
  EXPECT_FALSE(visible("Banner"));
  m.HandleBanner(BannerFunctionToExecute::Show);
  EXPECT_TRUE(visible("Banner"));
  ASSERT_TRUE(splash.AdReady());
  m.ShowSplash();
  EXPECT_EQ(OnScreen({&splash}), &splash);
  // The app-open ad has to leave the screen before the rewarded one is requested, so that the next
  // check looks at a new ad.
  hub->CloseOnScreen();
  Advance(0.5);
  m.ShowRewarded([] {});
  EXPECT_EQ(OnScreen({&rewarded}), &rewarded);
}

TEST_F(HybridAdManagerTest, ForegroundShowsAnAppOpenAdExceptOnReturnFromTheHighTierMaxInterstitial) {
  Boot();
  auto& m = AddManager();
  auto& splash = Managed<AdMobAppOpenHi>(m, {"ca-app-pub-2000000000000001/5000000001"});
  auto& inter = Managed<MaxInterstitialHi>(m, {"a000000000000009"});
  Advance(5.0);  // the start-up's app-open attempt started the app-open load
  ASSERT_TRUE(splash.AdReady());

  // Pausing and resuming back to back stands for one trip to the background and back.
  Device::Current().SetAppPaused(true);
  Device::Current().SetAppPaused(false);
  Advance(2 * kFrame);
  EXPECT_EQ(hub->OnScreen(), nullptr) << "the app-open ad comes 0.1 s after the foreground";
  Advance(0.15);
  EXPECT_EQ(OnScreen({&splash}), &splash);
  hub->CloseOnScreen();
  Advance(1.0);

  m.ShowInterstitial();
  // Showing the high-tier MAX interstitial sets this flag at once, so a pause caused by the ad
  // itself can be told apart from the player leaving.
  EXPECT_TRUE(m.IsAppInBackgroundForShowingAds);
  ASSERT_EQ(OnScreen({&inter}), &inter);
  Device::Current().SetAppPaused(true);
  Device::Current().SetAppPaused(false);
  // Half a second is well past the 0.1 s delay, so an app-open ad that was going to appear would
  // have done so.
  Advance(0.5);
  EXPECT_FALSE(m.IsAppInBackgroundForShowingAds) << "the return from the ad clears the flag";
  // The one show counted here is the app-open ad from the first part of the test.
  EXPECT_EQ(splash.stats().shows, 1) << "and shows no app-open ad";
  hub->CloseOnScreen();
  Advance(0.1);
  EXPECT_FALSE(m.IsAppInBackgroundForShowingAds);

  m.ShowInterstitial();  // not ready yet: reloading after the hide
  Advance(1.0);
  m.ShowInterstitial();
  ASSERT_TRUE(m.IsAppInBackgroundForShowingAds);
  // This time the ad closes without any pause or resume. If the flag survived that, the next real
  // return to the game would get no app-open ad.
  hub->CloseOnScreen();
  Advance(0.1);
  EXPECT_FALSE(m.IsAppInBackgroundForShowingAds) << "the hide clears it too";
}

TEST_F(HybridAdManagerTest, SkippedRetryLetsALaterShowRequestRestartTheCycle) {
  Boot();
  auto config = hub->config();
  config.max.initSucceeds = false;  // the AdMob interstitial then waits idle for the first show request
  hub->SetConfig(config);
  auto& m = AddManager();
  const std::string A = "ca-app-pub-2000000000000001/6000000001", B = "ca-app-pub-2000000000000001/6000000002";
  auto& hi = Managed<AdmobInterstitialHi>(m, {A, B});
  Advance(5.0);
  Script(A, {"nofill"});
  m.ShowInterstitial();
  Advance(0.55);  // A failed; the retry is due 0.1 s after
  ASSERT_TRUE(hi.LoadingCycleRunning());
  // The connection drops between the failure of A and the retry, so it is the retry that finds the
  // network gone.
  Device::Current().SetReachability(NetworkReachability::NotReachable);
  Advance(0.2);
  EXPECT_EQ(Logged("Admob Interstitial Hi Load Called But Internet Not Available"), 1u);
  // A unit that still claimed to be cycling would not be started by a show request, so a flag left
  // set here would keep it from ever loading again.
  EXPECT_FALSE(hi.LoadingCycleRunning()) << "nothing is scheduled any more";
  Device::Current().SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  m.ShowInterstitial();
  Advance(1.0);
  // Only two requests went out. The skipped retry was never sent, and the restarted cycle carries
  // on with B instead of going back to A.
  EXPECT_EQ(RequestIds(hi), (std::vector<std::string>{A, B}));
  EXPECT_TRUE(hi.AdReady());
}

TEST_F(HybridAdManagerTest, RewardsComeBackWhenOnlyAdMobInitialised) {
  Boot();
  auto config = hub->config();
  config.max.initSucceeds = false;
  hub->SetConfig(config);
  auto& m = AddManager();
  auto& rewarded = Managed<AdMobRewardedHi>(m, {"ca-app-pub-2000000000000001/7000000001"});
  Advance(5.0);
  EXPECT_FALSE(m.isInitAppLovinMax);
  int runs = 0;
  m.ShowRewarded([&runs] { ++runs; });  // idle: starts the load, shows nothing
  Advance(1.0);
  ASSERT_TRUE(rewarded.AdReady());
  // The first request left its callback pending when it found nothing to show. This one replaces
  // it, which is why a single reward gives 1 and not 2.
  m.ShowRewarded([&runs] { ++runs; });
  Advance(6.0);
  EXPECT_EQ(runs, 1);
}

TEST_F(HybridAdManagerTest, FirstLaunchLogsFirstTimeOpenOnce) {
  // The second pass boots a fresh runtime, but the stored preference outlives the first one, and
  // that is what makes it a later launch.
  for (int launch : {1, 2}) {
    SCOPED_TRACE(launch);
    Boot();
    Advance(1.0);  // analytics is ready, as it is when the boot scene has run
    AddManager();
    Advance(1.0);
    std::size_t n = 0;
    // The comparison adds 1 for each matching event and 0 otherwise.
    for (const auto& e : rt->GetSubsystem<sim::FirebaseSim>()->events()) n += e.name == "First_Time_Open";
    EXPECT_EQ(n, launch == 1 ? 1u : 0u);
    EXPECT_EQ(PlayerPrefs::GetInt("FirstTime"), 1);
    rt.reset();
  }
}

TEST_F(HybridAdManagerTest, ReportShowsEachUnitsWaterfall) {
  Boot();
  auto& m = AddManager();
  Managed<MaxInterstitialHi>(m, {"a000000000000011", "a000000000000012"});
  Script("a000000000000011", {"nofill"});
  Advance(5.0);
  nlohmann::json report;
  // Each subsystem adds its own section to the same JSON object, so "ads" and "ad_networks" end up
  // side by side.
  for (const auto& s : rt->subsystems()) s->Report(report);
  ASSERT_TRUE(report.contains("ads"));
  const nlohmann::json& unit = report["ads"]["units"][0];
  EXPECT_EQ(unit["class"], "MaxInterstitialHi");
  EXPECT_EQ(unit["network"], "AppLovinMax");
  EXPECT_EQ(unit["format"], "Interstitial");
  EXPECT_EQ(unit["tier"], "Hi");
  // Each id lists the outcomes of its own requests. The first id failed and the second filled, so
  // Priority, a zero-based index into the ids, stands at 1.
  EXPECT_EQ(unit["ids"]["a000000000000011"], nlohmann::json::array({"failed: No Fill"}));
  EXPECT_EQ(unit["ids"]["a000000000000012"], nlohmann::json::array({"fill"}));
  EXPECT_EQ(unit["Priority"], 1);
  EXPECT_EQ(unit["AdReady"], true);
  EXPECT_EQ(unit["LoadingCycleRunning"], false);
  EXPECT_EQ(unit["fills"], 1);
  EXPECT_TRUE(report["ad_networks"]["requests"].contains("a000000000000012"));
}

TEST_F(HybridAdManagerTest, CompetingUnitsLaterWinsHereFirstWinsForTiersInTheAdMobManager) {
  Boot();
  GameObject& go = rt->CreateObject("Managers");
  auto* hybrid = go.AddComponent<HybridAdManager>();
  auto* admob = go.AddComponent<AdMobManager>();
  hybrid->SetEnabled(false);  // no start-up: only the tables
  admob->SetEnabled(false);
  auto& first = AddUnit<AdmobInterstitialHi>({"ca-app-pub-2000000000000001/8000000001"});
  auto& second = AddUnit<AdMobInterstitialLo>({"ca-app-pub-2000000000000001/8000000002"});
  // The table key comes from the unit's priority field and not from its class, so changing the
  // field is enough to create the conflict.
  second.adPriority = AdPriority::Hi;  // two units claim the high tier
  auto& bannerA = AddUnit<AdmobBanner>({"ca-app-pub-2000000000000001/8000000003"});
  auto& bannerB = AddUnit<AdmobBanner>({"ca-app-pub-2000000000000001/8000000004"});
  // The four pointers have different types, so the list's element type has to be spelled out for
  // them to convert to the base.
  for (AbstractAd* u : std::initializer_list<AbstractAd*>{&first, &second, &bannerA, &bannerB}) {
    hybrid->allAds.emplace_back(u);
    admob->allAds.emplace_back(u);
  }
  // With both managers disabled, nothing else fills the tables, so this step is called by hand.
  hybrid->AssignReferences();
  admob->AssignReferences();
  EXPECT_EQ(hybrid->InterstitialDictionary[AdPriority::Hi].get(), &second);
  EXPECT_EQ(hybrid->BannersDictionary[MediationNetwork::Admob].get(), &bannerB);
  // This manager keeps the first claimant of a tier, but its banner is a single reference that the
  // later unit overwrites. The order of allAds therefore matters in opposite ways for the two
  // kinds.
  EXPECT_EQ(admob->InterstitialDictionary[AdPriority::Hi].get(), &first);
  EXPECT_EQ(admob->bannerAd.get(), &bannerB);
}

// Deriving from the hybrid manager's fixture reuses its OnScreen lookup.
class AdMobManagerTest : public HybridAdManagerTest {
 protected:
  AdMobManager& AddAdMobManager() { return AddManager<AdMobManager>(); }
};

TEST_F(AdMobManagerTest, LoadsEveryUnitAtStartIgnoresShowAdsAndPaysRewardsOnce) {
  // This setting blocks interstitials under the hybrid manager, so an interstitial on screen below
  // shows that this manager does not consult it.
  Boot(R"({ "Show_Ads": false })");
  auto& m = AddAdMobManager();
  auto& inter = Managed<AdMobInterstitialLo>(m, {"ca-app-pub-2000000000000001/9000000001"});
  auto& rewarded = Managed<AdMobRewardedLo>(m, {"ca-app-pub-2000000000000001/9000000002"});
  auto& splash = Managed<AdMobAppOpenHi>(m, {"ca-app-pub-2000000000000001/9000000003"});
  Advance(3.0);
  EXPECT_TRUE(m.isInit);
  EXPECT_TRUE(inter.AdReady());
  EXPECT_TRUE(splash.AdReady()) << "app-open units load at start here";
  m.ShowInterstitial();
  EXPECT_EQ(OnScreen({&inter}), &inter) << "no Show_Ads switch on this manager";
  hub->CloseOnScreen();
  Advance(0.5);
  int runs = 0;
  ASSERT_TRUE(m.IsRewardedReady());
  m.ShowRewarded([&runs] { ++runs; });
  Advance(6.0);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(rewarded.stats().rewards, 1);
}

TEST_F(AdMobManagerTest, UnitsAreInitialisedEvenOffline) {
  Boot();
  Device::Current().SetReachability(NetworkReachability::NotReachable);
  auto& m = AddAdMobManager();
  auto& inter = Managed<AdMobInterstitialLo>(m, {"ca-app-pub-2000000000000001/9100000001"});
  // The listener is added after the manager but before the clock first moves, which is early
  // enough because the event is due only at 0.75 s.
  InitializedAt event(*rt);
  Advance(1.0);
  // Being offline holds back the manager's own flag but not the units' flags, so the two must not
  // be treated as one state.
  EXPECT_TRUE(inter.isInit);
  EXPECT_FALSE(m.isInit);
  EXPECT_NEAR(event.time, 0.5 + 0.25, 3 * kFrame);
}

}  // namespace
}  // namespace vh::test
