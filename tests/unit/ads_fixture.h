#pragma once
// The smallest game for ad tests: one empty scene, the real settings, the remote values a test asks
// for, and the runtime the app builds (simulated Firebase, AdMob and MAX included). Units and
// managers are added in code; time advances in frames of the runner's length.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "plugin/ads/abstract_ad.h"
#include "plugin/ads/hybrid_ad_manager.h"
#include "app/common/game_setup.h"
#include "platform/core/runtime.h"
#include "platform/sdk/admob.h"
#include "platform/sdk/max.h"
#include "platform/sim/ad_network_hub.h"
#include "plugin/services/firebase_setup.h"
#include "plugin/services/remote_config.h"
#include "plugin/services/solar_engine_setup.h"
#include "../support/test_content.h"

namespace vh::test {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class AdsFixture : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override { LogSink::Get().SetEchoToStderr(false); }
  void TearDown() override { rt.reset(); }

  // remoteValues: the body of content/remote_config.json ("{}" publishes nothing).
  void Boot(const std::string& remoteValues = "{}") {
    content_.Write("project.json", R"({ "scenes": ["Ads"] })");
    content_.Write("scenes/Ads.json", R"({ "objects": [] })");
    content_.Write("settings.json", ReadFile(std::string(VH_CONTENT_DIR) + "/settings.json"));
    content_.Write("remote_config.json", remoteValues);
    GameOptions o;
    o.dataDir = data_.path();
    o.echoLog = false;
    rt = CreateGameRuntime(o, LoadGameContent(content_.path()));
    rt->LoadSceneNow("Ads");
    hub = sim::AdNetworkHub::Find(*rt);
    // The services start with the game, as the boot scene starts them.
    VelmoraPlugin::RemoteConfig::Instance();
    VelmoraPlugin::FirebaseSetup::Instance();
    VelmoraPlugin::SolarEngineSetup::Instance();
    Mark();
  }

  // Initialises both networks as the hybrid manager would, and lets remote config fetch.
  void StartNetworks() {
    sdk::admob::Current()->SetRaiseAdEventsOnMainThread(true);
    sdk::admob::Current()->Initialize([](const sdk::admob::InitializationStatus*) {});
    sdk::max::Current()->InitializeSdk();
    Advance(2.0);
  }

  void Advance(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kFrame) rt->Step(kFrame);
  }
  [[nodiscard]] double Now() const { return rt->clock().time; }

  template <class T>
  T& AddUnit(const std::vector<std::string>& ids, bool initialize = true, Transform* parent = nullptr) {
    GameObject& go = rt->CreateObject(TypeRegistry::Get().Of<T>().name, parent);
    T* unit = go.AddComponent<T>();
    unit->adIds = ids;
    unit->debugAd = true;
    if (initialize) unit->InitializeAd();
    return *unit;
  }
  // A manager on an object of its own, its debug lines on.
  template <class M = VelmoraPlugin::HybridAdManager>
  M& AddManager() {
    GameObject& go = rt->CreateObject(TypeRegistry::Get().Of<M>().name);
    auto* m = go.AddComponent<M>();
    m->debug = true;
    return *m;
  }
  // A unit under the manager's object and in its list of units, not initialised.
  template <class T, class M>
  T& Managed(M& m, const std::vector<std::string>& ids) {
    T& unit = AddUnit<T>(ids, false, &m.transform());
    m.allAds.emplace_back(&unit);
    return unit;
  }


  // Queues outcome words ("fill@0.5", "nofill", "watch@3", "revenue=-1") for an ad-unit id.
  void Script(const std::string& adUnitId, const std::vector<std::string>& words) {
    for (const auto& o : sim::ParseAdOutcomes(words)) hub->outcomes().Queue(adUnitId, o);
  }

  void Mark() { mark_ = LogSink::Get().NextIndex(); }
  [[nodiscard]] std::size_t Logged(std::string_view text) const {
    std::size_t n = 0;
    LogSink::Get().ForEachSince(mark_, [&](const LogLine& l) { n += l.text.find(text) != std::string::npos; });
    return n;
  }
  [[nodiscard]] std::vector<std::string> LinesWith(std::string_view text) const {
    std::vector<std::string> out;
    LogSink::Get().ForEachSince(mark_, [&](const LogLine& l) {
      if (l.text.find(text) != std::string::npos) out.push_back(l.text);
    });
    return out;
  }

  // Times (s) at which the unit sent its requests.
  static std::vector<double> RequestTimes(const VelmoraPlugin::AbstractAd& unit) {
    std::vector<double> t;
    for (const auto& r : unit.stats().requests) t.push_back(r.time);
    return t;
  }
  static std::vector<std::string> RequestIds(const VelmoraPlugin::AbstractAd& unit) {
    std::vector<std::string> ids;
    for (const auto& r : unit.stats().requests) ids.push_back(r.adUnitId);
    return ids;
  }

  TempDir content_;
  TempDir data_;
  std::unique_ptr<Runtime> rt;
  sim::AdNetworkHub* hub = nullptr;

 private:
  std::uint64_t mark_ = 0;
};

}  // namespace vh::test
