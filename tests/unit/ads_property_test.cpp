// Seeded random runs of the whole plugin on the simulated networks: random outcomes, latencies and
// times on screen per id, random remote switches and reward order, and a random stream of show
// requests, banner requests, closes, rewards, connectivity and app-state changes. After every frame:
//   - a reward callback ran at most once, and only in a frame in which a network delivered a reward
//     (never more callbacks than rewards);
//   - no unit has two load requests waiting for an answer;
//   - nothing failed inside a callback (a caught exception is logged at error level).
// A failure prints the seed; rerun one seed by setting kOnlySeed.
//
// The long-horizon runs wait minutes to hours between actions, so they cross the 60 s give-up of an
// unanswered load and the 1 h and 4 h expiries, and then check liveness: once every network fills
// again, asking for a rewarded ad or an interstitial puts one on screen within a retry cycle, every
// tier of the format serves in that time, every banner and MREC asked to show has an ad, and
// IsRewardedReady() true means ShowRewarded puts an ad on screen. Allowed by design: nothing serves
// after an offline start (nothing is initialised in that run), and a ready ad held past its expiry
// is dropped by the show that finds it (the next request serves). scripts/soak runs many more seeds
// of both through VH_AD_CHAOS_SEQUENCES.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>

#include "plugin/ads/admob_banner_ads.h"
#include "plugin/ads/admob_full_screen_ads.h"
#include "plugin/ads/hybrid_ad_manager.h"
#include "plugin/ads/max_banner_ads.h"
#include "plugin/ads/max_full_screen_ads.h"
#include "ads_fixture.h"
#include "platform/device/device.h"
#include "platform/sim/ad_networks.h"
#include "plugin/services/remote_config.h"

namespace vh::test {
namespace {

using namespace VelmoraPlugin;

constexpr int kSequences = 1500;
constexpr int kActions = 45;      // each advances at most 1 s, so no request reaches the 60 s give-up
constexpr double kStep = 0.1;     // s a frame
constexpr int kOnlySeed = -1;

// Sequences to run: `fallback`, or VH_AD_CHAOS_SEQUENCES (scripts/soak) when set.
int Sequences(int fallback) {
  const char* v = std::getenv("VH_AD_CHAOS_SEQUENCES");
  return v != nullptr ? std::max(1, std::atoi(v)) : fallback;
}

struct Dice {
  std::mt19937 rng;
  explicit Dice(unsigned seed) : rng(seed) {}
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
  double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
  bool Chance(double p) { return Real(0, 1) < p; }
  template <class T>
  const T& Pick(const std::vector<T>& v) {
    return v[static_cast<std::size_t>(Int(0, static_cast<int>(v.size()) - 1))];
  }
};

std::string Id(bool admob, int unit, int k) {
  char buf[64];
  if (admob) std::snprintf(buf, sizeof buf, "ca-app-pub-5000000000000001/%04d%06d", unit, k);
  else std::snprintf(buf, sizeof buf, "%08d%08d", unit, k);
  return buf;
}

template <class T>
AbstractAd& Add(Runtime& rt, HybridAdManager& m, bool admob, int index, Dice& r) {
  GameObject& go = rt.CreateObject(TypeRegistry::Get().Of<T>().name, &m.transform());
  T* unit = go.AddComponent<T>();
  int ids = r.Int(1, 3);
  for (int k = 0; k < ids; ++k) unit->adIds.push_back(Id(admob, index, k));
  m.allAds.emplace_back(unit);
  return *unit;
}

void SetSwitch(RemoteConfig& rc, const char* key, bool on) {
  rc._remoteConfigValues[key] = sdk::ConfigValue(on ? "true" : "false", sdk::ValueSource::RemoteValue);
}

TEST(AdPropertyTest, RandomRunsPayEachEarnedRewardAtMostOnceAndNeverDoubleLoad) {
  LogSink::Get().SetEchoToStderr(false);
  RegisterAllTypes();
  TempDir dir;
  dir.Write("project.json", R"({ "scenes": ["Ads"] })");
  dir.Write("scenes/Ads.json", R"({ "objects": [] })");
  dir.Write("settings.json", ReadFile(std::string(VH_CONTENT_DIR) + "/settings.json"));
  auto content = LoadGameContent(dir.path());
  const std::vector<const char*> allowedErrors = {"ID's List Is Empty"};

  const int sequences = Sequences(kSequences);
  for (int seed = 0; seed < sequences; ++seed) {
    if (kOnlySeed >= 0 && seed != kOnlySeed) continue;
    SCOPED_TRACE("seed " + std::to_string(seed));
    Dice r(static_cast<unsigned>(seed));
    Runtime rt(RuntimeConfig{dir.path() / "data", static_cast<std::uint64_t>(seed)}, content);
    rt.AddSubsystem(std::make_unique<Device>(rt));
    sim::AttachAdNetworkSimulations(rt);
    rt.LoadSceneNow("Ads");
    auto* hub = sim::AdNetworkHub::Find(rt);
    auto config = hub->config();
    config.rewardFirst = r.Chance(0.5);
    config.max.initSucceeds = r.Chance(0.9);
    config.admob.expiryInterstitial = config.admob.expiryRewarded = r.Real(5, 40);
    config.max.expiryInterstitial = config.max.expiryRewarded = r.Real(5, 40);
    hub->SetConfig(config);

    RemoteConfig& rc = RemoteConfig::Instance();
    rc._isConfigFetched = true;
    for (const char* key : {"Show_Ads", "Enable_Extra_Ads_Android", "Use_AppOpen_MultiAdUnit", "Use_Interstital_MultiAdUnit",
                            "Use_Interstitial_MultiAdUnit", "Use_Rewarded_MultiAdUnit"})
      SetSwitch(rc, key, r.Chance(0.8));

    GameObject& managerObject = rt.CreateObject("HybridAdManager");
    auto& m = *managerObject.AddComponent<HybridAdManager>();
    std::vector<AbstractAd*> units;
    int n = 0;
    units.push_back(&Add<AdMobAppOpenHi>(rt, m, true, n++, r));
    units.push_back(&Add<AdMobAppOpenLo>(rt, m, true, n++, r));
    units.push_back(&Add<AdmobInterstitialHi>(rt, m, true, n++, r));
    units.push_back(&Add<AdMobInterstitialLo>(rt, m, true, n++, r));
    units.push_back(&Add<AdMobRewardedHi>(rt, m, true, n++, r));
    units.push_back(&Add<AdMobRewardedLo>(rt, m, true, n++, r));
    units.push_back(&Add<MaxAppOpenHi>(rt, m, false, n++, r));
    units.push_back(&Add<MaxAppOpenLo>(rt, m, false, n++, r));
    units.push_back(&Add<MaxInterstitialHi>(rt, m, false, n++, r));
    units.push_back(&Add<MaxInterstitialLo>(rt, m, false, n++, r));
    units.push_back(&Add<MaxRewardedHi>(rt, m, false, n++, r));
    units.push_back(&Add<MaxRewardedLo>(rt, m, false, n++, r));
    units.push_back(&Add<AdmobBanner>(rt, m, true, n++, r));
    units.push_back(&Add<AdMobMRec>(rt, m, true, n++, r));
    units.push_back(&Add<MaxBanner>(rt, m, false, n++, r));
    units.push_back(&Add<MaxMRec>(rt, m, false, n++, r));
    std::shuffle(m.allAds.begin(), m.allAds.end(), r.rng);  // which unit wins a tier varies too

    // Random outcomes for every id.
    const std::vector<std::string> loads = {"fill", "fill", "fill", "nofill", "error", "noanswer"};
    const std::vector<std::string> shows = {"watch", "watch", "closeearly", "displayfail"};
    for (AbstractAd* u : units)
      for (const auto& id : u->adIds)
        for (int k = 0; k < 12; ++k) {
          std::vector<std::string> load{r.Pick(loads) + "@" + std::to_string(r.Real(0, 3)),
                                        "revenue=" + std::string(r.Chance(0.2) ? "-1" : "0.001")};
          std::vector<std::string> show{r.Pick(shows) + "@" + std::to_string(r.Real(0.2, 6))};
          hub->outcomes().Queue(id, sim::ParseAdOutcomes(load)[0]);
          hub->outcomes().Queue(id, sim::ParseAdOutcomes(show)[0]);
        }

    std::vector<int> runs;  // per ShowRewarded: how often its callback ran
    std::uint64_t delivered = 0;
    int callbacksThisFrame = 0;
    std::uint64_t logMark = LogSink::Get().NextIndex();
    auto check = [&] {
      std::uint64_t now = hub->rewardsDelivered();
      ASSERT_LE(static_cast<std::uint64_t>(callbacksThisFrame), now - delivered)
          << "a reward callback ran without a reward in this frame";
      delivered = now;
      callbacksThisFrame = 0;
      for (int k = 0; k < static_cast<int>(runs.size()); ++k) ASSERT_LE(runs[k], 1) << "callback " << k << " ran twice";
      for (AbstractAd* u : units) {
        int awaiting = 0;
        for (const auto& id : u->adIds) awaiting += hub->LoadsAwaitingAnswer(id);
        if (auto* f = dynamic_cast<AdMobFullScreenAd*>(u)) awaiting += hub->LoadsAwaitingAnswer(f->TestID());
        ASSERT_LE(awaiting, 1) << u->type().name << " has two loads in flight";
      }
    };
    auto advance = [&](double seconds) {
      for (double t = 0; t < seconds; t += kStep) {
        rt.Step(kStep);
        check();
        if (::testing::Test::HasFatalFailure()) return;
      }
    };

    advance(r.Real(0, 6));
    for (int a = 0; a < kActions && !::testing::Test::HasFatalFailure(); ++a) {
      switch (r.Int(0, 11)) {
        case 0: m.ShowInterstitial(); break;
        case 1:
        case 2: {
          int k = static_cast<int>(runs.size());
          runs.push_back(0);
          m.ShowRewarded([&runs, &callbacksThisFrame, k] {
            ++runs[static_cast<std::size_t>(k)];
            ++callbacksThisFrame;
          });
          break;
        }
        case 3: m.ShowSplash(); break;
        case 4: m.HandleBanner(static_cast<BannerFunctionToExecute>(r.Int(0, 2))); break;
        case 5: m.HandleMRec(static_cast<BannerFunctionToExecute>(r.Int(0, 2))); break;
        case 6: Device::Current().SetAppPaused(!Device::Current().appPaused()); break;
        case 7:
          Device::Current().SetReachability(r.Chance(0.7) ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                          : NetworkReachability::NotReachable);
          break;
        case 8: hub->CloseOnScreen(); break;
        case 9: hub->EarnRewardOnScreen(); break;
        case 10: units[static_cast<std::size_t>(r.Int(0, static_cast<int>(units.size()) - 1))]->LoadAd(); break;
        case 11: SetSwitch(rc, "Use_Rewarded_MultiAdUnit", r.Chance(0.5)); break;
      }
      advance(r.Real(0, 1));
    }
    LogSink::Get().ForEachSince(logMark, [&](const LogLine& l) {
      if (l.level != LogLevel::Error) return;
      bool allowed = false;
      for (const char* a : allowedErrors) allowed |= l.text.find(a) != std::string::npos;
      EXPECT_TRUE(allowed) << l.text;
    });
    if (::testing::Test::HasFailure()) break;
  }
}

// Long horizons: the same world, random outcomes and actions, but with waits of up to hours, then
// every network fills again and the manager must serve.
void LongHorizonRun(int seed, bool rewarded) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  Dice r(static_cast<unsigned>(seed) * 7919u + 17u);
  TempDir dir;
  dir.Write("project.json", R"({ "scenes": ["Ads"] })");
  dir.Write("scenes/Ads.json", R"({ "objects": [] })");
  dir.Write("settings.json", ReadFile(std::string(VH_CONTENT_DIR) + "/settings.json"));
  auto content = LoadGameContent(dir.path());
  Runtime rt(RuntimeConfig{dir.path() / "data", static_cast<std::uint64_t>(seed)}, content);
  rt.AddSubsystem(std::make_unique<Device>(rt));
  sim::AttachAdNetworkSimulations(rt);
  rt.LoadSceneNow("Ads");
  auto* hub = sim::AdNetworkHub::Find(rt);
  auto config = hub->config();  // the real expiries: 1 h, and 4 h for app-open ads
  config.rewardFirst = r.Chance(0.5);
  hub->SetConfig(config);

  RemoteConfig& rc = RemoteConfig::Instance();
  rc._isConfigFetched = true;
  const std::vector<const char*> switches = {"Show_Ads", "Enable_Extra_Ads_Android", "Use_AppOpen_MultiAdUnit",
                                             "Use_Interstital_MultiAdUnit", "Use_Interstitial_MultiAdUnit",
                                             "Use_Rewarded_MultiAdUnit"};
  for (const char* key : switches) SetSwitch(rc, key, r.Chance(0.8));

  GameObject& managerObject = rt.CreateObject("HybridAdManager");
  auto& m = *managerObject.AddComponent<HybridAdManager>();
  int n = 0;
  Add<AdMobAppOpenHi>(rt, m, true, n++, r);
  Add<AdMobAppOpenLo>(rt, m, true, n++, r);
  Add<AdmobInterstitialHi>(rt, m, true, n++, r);
  Add<AdMobInterstitialLo>(rt, m, true, n++, r);
  Add<AdMobRewardedHi>(rt, m, true, n++, r);
  Add<AdMobRewardedLo>(rt, m, true, n++, r);
  Add<MaxAppOpenHi>(rt, m, false, n++, r);
  Add<MaxAppOpenLo>(rt, m, false, n++, r);
  Add<MaxInterstitialHi>(rt, m, false, n++, r);
  Add<MaxInterstitialLo>(rt, m, false, n++, r);
  Add<MaxRewardedHi>(rt, m, false, n++, r);
  Add<MaxRewardedLo>(rt, m, false, n++, r);
  Add<AdmobBanner>(rt, m, true, n++, r);
  Add<AdMobMRec>(rt, m, true, n++, r);
  Add<MaxBanner>(rt, m, false, n++, r);
  Add<MaxMRec>(rt, m, false, n++, r);
  std::shuffle(m.allAds.begin(), m.allAds.end(), r.rng);

  // Chaos: mostly no answer or no fill, so loads give up and cycles run dry.
  const std::vector<std::string> loads = {"fill", "nofill", "error", "noanswer", "noanswer"};
  const std::vector<std::string> shows = {"watch", "closeearly", "displayfail"};
  hub->outcomes().SetFallbacks(sim::ParseAdOutcomes({"noanswer"})[0], sim::ParseAdOutcomes({"displayfail@0.5"})[0]);
  for (const auto& ad : m.allAds)
    for (const auto& id : ad->adIds)
      for (int k = 0; k < 6; ++k) {
        hub->outcomes().Queue(id, sim::ParseAdOutcomes({r.Pick(loads) + "@" + std::to_string(r.Real(0, 5))})[0]);
        hub->outcomes().Queue(id, sim::ParseAdOutcomes({r.Pick(shows) + "@" + std::to_string(r.Real(0.5, 30))})[0]);
      }
  auto advance = [&](double seconds, double step) {
    for (double t = 0; t < seconds; t += step) rt.Step(step);
  };
  advance(r.Real(0, 10), 0.1);
  const int actions = r.Int(8, 16);
  for (int a = 0; a < actions; ++a) {
    switch (r.Int(0, 8)) {
      case 0: m.ShowInterstitial(); break;
      case 1: m.ShowRewarded([] {}); break;
      case 2: m.ShowSplash(); break;
      case 3: Device::Current().SetAppPaused(!Device::Current().appPaused()); break;
      case 4:
        Device::Current().SetReachability(r.Chance(0.6) ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                        : NetworkReachability::NotReachable);
        break;
      case 5: hub->CloseOnScreen(); break;
      case 6: hub->EarnRewardOnScreen(); break;
      case 7: m.HandleBanner(r.Chance(0.5) ? BannerFunctionToExecute::Show : BannerFunctionToExecute::Hide); break;
      case 8: m.HandleMRec(r.Chance(0.5) ? BannerFunctionToExecute::Show : BannerFunctionToExecute::Hide); break;
    }
    // Past the 60 s give-up often, past the 1 h expiry sometimes, past 4 h now and then.
    const double wait = r.Chance(0.1) ? r.Real(4 * 3600, 5 * 3600) : r.Chance(0.2) ? r.Real(3600, 7200) : r.Real(0, 200);
    advance(wait, wait > 600 ? 1.0 : 0.1);
  }

  // The networks fill again: online, in the foreground, every switch on, every load fills.
  Device::Current().SetAppPaused(false);
  Device::Current().SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  for (const char* key : switches) SetSwitch(rc, key, true);
  hub->outcomes().Clear();
  hub->outcomes().SetFallbacks(sim::ParseAdOutcomes({"fill@0.5"})[0], sim::ParseAdOutcomes({"watch@1"})[0]);
  for (int k = 0; k < 20 && hub->OnScreen(); ++k) {
    hub->CloseOnScreen();
    advance(1, 0.1);
  }

  // Offline when the manager started: nothing is initialised in this run, so nothing can serve.
  if (!m.IsInit()) return;

  // The state of every unit ("*" marks the format's tiers), for the one who looks into a failure.
  auto dump = [&](const TierTable& tiers) {
    for (const auto& ad : m.allAds) {
      bool tier = false;
      for (const auto& e : tiers) tier |= e.second.get() == ad.get();
      std::fprintf(stderr, "%s%s init=%d ready=%d cycle=%d prio=%d ids=%d awaiting=%d\n", tier ? "* " : "  ",
                   ad->type().name.c_str(), ad->isInit, ad->AdReady(), ad->LoadingCycleRunning(), ad->Priority,
                   static_cast<int>(ad->adIds.size()),
                   hub->LoadsAwaitingAnswer(ad->adIds[static_cast<std::size_t>(std::min<int>(ad->Priority, static_cast<int>(ad->adIds.size()) - 1))]));
    }
  };
  // A format asked to show serves within its retry cycle (the 60 s give-up, then a fresh load). The
  // same requests ask every banner and MREC to show, and each must come to hold an ad.
  const TierTable& table = rewarded ? m.RewardedDictionary : m.InterstitialDictionary;
  std::vector<const AbstractAd*> views;
  for (const auto* t : {&m.BannersDictionary, &m.MRecDictionary})
    for (const auto& e : *t) views.push_back(e.second.get());
  auto closeAll = [&] {
    for (int k = 0; k < 20 && hub->OnScreen(); ++k) {
      hub->CloseOnScreen();
      advance(1, 0.1);
    }
  };
  constexpr double kServeWithin = 150;
  bool served = false;
  std::set<const AbstractAd*> viewsServed;
  for (double t = 0; t < kServeWithin && (!served || viewsServed.size() < views.size()); t += 2) {
    if (!served) {
      if (rewarded) m.ShowRewarded([] {});
      else m.ShowInterstitial();
    }
    m.HandleBanner(BannerFunctionToExecute::Show);
    m.HandleMRec(BannerFunctionToExecute::Show);
    advance(0.2, 0.1);
    served = served || hub->OnScreen() != nullptr;
    for (const AbstractAd* u : views)
      if (u->AdReady()) viewsServed.insert(u);
    advance(1.8, 0.1);
  }
  if (!served) dump(table);
  EXPECT_TRUE(served) << (rewarded ? "no rewarded ad" : "no interstitial") << " on screen " << kServeWithin
                      << " s after every network fills again";
  for (const AbstractAd* u : views) {
    if (!viewsServed.count(u)) dump(table);
    EXPECT_TRUE(viewsServed.count(u)) << u->type().name << " has no ad " << kServeWithin
                                      << " s after every network fills again";
  }

  // Every tier, asked on its own (the manager's tier choice for that tier), serves within its retry
  // cycle too. No exception for a MAX tier that used up its ids: it starts its list again when asked.
  for (AdPriority tier : {AdPriority::Hi, AdPriority::Lo}) {
    auto it = table.find(tier);
    if (it == table.end() || !it->second) continue;
    const AbstractAd* unit = it->second.get();
    bool tierServed = false;
    for (double t = 0; t < kServeWithin && !tierServed; t += 2) {
      closeAll();
      if (rewarded) (tier == AdPriority::Hi ? m.CallShowRewardedHi() : m.CallShowRewardedLo());
      else (tier == AdPriority::Hi ? m.CallShowInterstitialHi() : m.CallShowInterstitialLo());
      advance(0.2, 0.1);
      tierServed = hub->OnScreen() != nullptr && unit->RequestsWith(hub->OnScreen()->adUnitId);
      advance(1.8, 0.1);
    }
    if (!tierServed) dump(table);
    EXPECT_TRUE(tierServed) << unit->type().name << " (the " << ToString(tier) << " tier) did not serve within "
                            << kServeWithin << " s of being asked after every network fills again";
  }
  closeAll();
  if (!rewarded) return;

  // IsRewardedReady() true means a show puts an ad on screen.
  for (int k = 0; k < 4; ++k) {
    for (int w = 0; w < 20 && hub->OnScreen(); ++w) {
      hub->CloseOnScreen();
      advance(1, 0.1);
    }
    const bool pastExpiry = r.Chance(0.3);
    advance(r.Real(0, 3) + (pastExpiry ? 3700 : 0), 1.0);  // sometimes past the 1 h expiry
    if (!m.IsRewardedReady()) continue;
    m.ShowRewarded([] {});
    advance(0.2, 0.1);
    if (pastExpiry && hub->OnScreen() == nullptr) {
      // The ready ad was held past the network's expiry: the show dropped it and the unit reloads
      // (the game's offer opens its not-available panel meanwhile). The next request serves.
      advance(2, 0.1);
      m.ShowRewarded([] {});
      advance(0.2, 0.1);
    }
    if (hub->OnScreen() == nullptr) dump(table);
    EXPECT_NE(hub->OnScreen(), nullptr) << "IsRewardedReady() was true but ShowRewarded put nothing on screen";
  }
}

constexpr int kLongSequences = 6;

// Once seen failing here, and fixed: a MAX unit that kept LoadingCycleRunning with no load in
// flight; an AdMob full-screen unit whose unanswered retry kept LoadingCycleRunning after the 60 s
// give-up; a ready rewarded ad that could not show; a MAX tier that used up its ids and stayed silent;
// a banner or MREC whose first load was never answered, or whose list ran out.
TEST(AdPropertyTest, LongHorizonRunsServeAnInterstitialOnceNetworksFillAgain) {
  LogSink::Get().SetEchoToStderr(false);
  RegisterAllTypes();
  const int sequences = Sequences(kLongSequences);
  for (int seed = 0; seed < sequences && !::testing::Test::HasFailure(); ++seed) LongHorizonRun(seed, false);
}

TEST(AdPropertyTest, LongHorizonRunsServeARewardedAdOnceNetworksFillAgain) {
  LogSink::Get().SetEchoToStderr(false);
  RegisterAllTypes();
  const int sequences = Sequences(kLongSequences);
  for (int seed = 0; seed < sequences && !::testing::Test::HasFailure(); ++seed) LongHorizonRun(seed, true);
}

}  // namespace
}  // namespace vh::test
