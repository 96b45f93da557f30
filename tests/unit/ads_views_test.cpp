// Banners and MRECs of both networks: a first load that is never answered, a list that runs out,
// hides that must pass while ads are switched off, and two views on one edge of the screen.
#include <gtest/gtest.h>

#include <functional>

#include "plugin/ads/admob_banner_ads.h"
#include "plugin/ads/hybrid_ad_manager.h"
#include "plugin/ads/max_banner_ads.h"
#include "ads_fixture.h"

namespace vh::test {
namespace {

using namespace VelmoraPlugin;

struct ViewCase {
  const char* name;
  bool admob;
  std::function<AbstractAd&(AdsFixture&, const std::vector<std::string>&)> add;
};

class AdViewTest : public AdsFixture {
 protected:
  template <class T>
  static std::function<AbstractAd&(AdsFixture&, const std::vector<std::string>&)> Adder() {
    return [](AdsFixture& f, const std::vector<std::string>& ids) -> AbstractAd& {
      return static_cast<AdViewTest&>(f).AddUnit<T>(ids);
    };
  }
  static std::vector<ViewCase> Cases() {
    return {{"AdMob banner", true, Adder<AdmobBanner>()},
            {"AdMob MREC", true, Adder<AdMobMRec>()},
            {"MAX banner", false, Adder<MaxBanner>()},
            {"MAX MREC", false, Adder<MaxMRec>()}};
  }
  static std::vector<std::string> Ids(bool admob) {
    if (admob) return {"ca-app-pub-4000000000000001/1000000001", "ca-app-pub-4000000000000001/1000000002"};
    return {"a100000000000001", "a100000000000002"};
  }
  // The simulated network's view of this ad-unit id, or nullptr.
  const sim::AdNetworkHub::AdView* ViewOf(const std::string& id) const {
    for (const auto& [key, v] : hub->views())
      if (v.adUnitId == id) return &v;
    return nullptr;
  }
  bool Visible(const std::string& id) const {
    const auto* v = ViewOf(id);
    return v != nullptr && v->visible;
  }
};

// Once seen in 37 of 660 chaos sessions: a view whose first load was never answered sat on its
// first id for the session while the second would have filled.
TEST_F(AdViewTest, UnansweredLoadIsThatIdsFailureAfterTheTimeout) {
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.name);
    Boot(R"({ "Enable_Extra_Ads_Android": true })");
    StartNetworks();
    const auto ids = Ids(c.admob);
    AbstractAd& view = c.add(*this, ids);
    Script(ids[0], {"noanswer"});
    view.LoadAd();
    Advance(AbstractAd::kLoadAnswerTimeout - 1.0);
    EXPECT_EQ(view.stats().requests.size(), 1u);
    EXPECT_TRUE(view.LoadInFlight());
    Advance(2.0);
    EXPECT_EQ(RequestIds(view), ids);
    EXPECT_EQ(view.stats().requests.front().outcome, "no answer");
    EXPECT_TRUE(view.AdReady()) << "the second id filled";
    EXPECT_EQ(view.Priority, c.admob ? 0 : 1);
    rt.reset();
  }
}

TEST_F(AdViewTest, UsedUpListStartsAgainOnTheNextShowRequest) {
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.name);
    Boot(R"({ "Enable_Extra_Ads_Android": true })");
    StartNetworks();
    const auto ids = Ids(c.admob);
    AbstractAd& view = c.add(*this, ids);
    Script(ids[0], {"nofill"});
    Script(ids[1], {"error"});
    view.LoadAd();
    Advance(30.0);
    EXPECT_EQ(view.stats().requests.size(), 2u) << "nothing retries by itself";
    EXPECT_FALSE(view.AdReady());
    EXPECT_EQ(view.Priority, 0);
    if (!c.admob) {
      EXPECT_EQ(Logged("No more AppLovinMax " + std::string(ToString(view.adType)) + " None IDs to try."), 1u);
    }

    view.ShowAd();
    Advance(1.0);
    EXPECT_EQ(RequestIds(view), (std::vector<std::string>{ids[0], ids[1], ids[0]}));
    EXPECT_TRUE(view.AdReady());
    view.ShowAd();
    EXPECT_TRUE(Visible(ids[0]));
    rt.reset();
  }
}

// Once seen: "Show_Ads" switched off live left an MREC up for good, over level 3's rewarded button
// and the menu, because every MREC request was dropped, hides included.
TEST_F(AdViewTest, ShowAdsOffRefusesOnlyShowingAnMRec) {
  Boot(R"({ "Enable_Extra_Ads_Android": true })");
  auto& m = AddManager();
  const std::string max = "f100000000000001", admob = "ca-app-pub-4000000000000001/2000000001";
  Managed<MaxMRec>(m, {max});
  auto& admobMrec = Managed<AdMobMRec>(m, {admob});
  admobMrec.adPosition = sdk::admob::AdPosition::Bottom;  // the MAX one sits at the top: both show
  Advance(5.0);
  m.HandleMRec(BannerFunctionToExecute::Show);
  ASSERT_TRUE(Visible(max));
  ASSERT_TRUE(Visible(admob));

  auto& rc = RemoteConfig::Instance();
  rc._remoteConfigValues["Show_Ads"] = sdk::ConfigValue("false", sdk::ValueSource::RemoteValue);
  m.HandleMRec(BannerFunctionToExecute::Hide);
  EXPECT_FALSE(Visible(max));
  EXPECT_FALSE(Visible(admob));
  m.HandleMRec(BannerFunctionToExecute::Show);
  EXPECT_FALSE(Visible(max)) << "showing stays refused";
  m.HandleMRec(BannerFunctionToExecute::Destroy);
  EXPECT_EQ(ViewOf(admob), nullptr);
  EXPECT_EQ(ViewOf(max), nullptr);
}

// Once seen: a MAX banner that loaded late showed itself on top of the start-up MREC at the same
// edge. The first view up keeps its place; the other waits hidden until it goes.
TEST_F(AdViewTest, ViewWaitsHiddenWhileAnotherCoversItsEdge) {
  Boot(R"({ "Enable_Extra_Ads_Android": true })");
  StartNetworks();
  const std::string mrecId = "f100000000000002", bannerId = "e100000000000002";
  auto& mrec = AddUnit<MaxMRec>({mrecId});
  mrec.adViewPosition = sdk::max::AdViewPosition::BottomCenter;
  auto& banner = AddUnit<MaxBanner>({bannerId});  // bottom centre, shows itself on load
  Script(bannerId, {"fill@3"});
  mrec.LoadAd();
  banner.LoadAd();
  Advance(1.0);
  mrec.ShowAd();
  ASSERT_TRUE(Visible(mrecId));
  Advance(3.0);
  ASSERT_TRUE(banner.AdReady());
  EXPECT_FALSE(Visible(bannerId)) << "the banner waits for the MREC's edge";
  EXPECT_TRUE(Visible(mrecId));
  mrec.HideAd();
  EXPECT_TRUE(Visible(bannerId)) << "shown once the MREC goes";
  mrec.ShowAd();
  EXPECT_FALSE(Visible(mrecId)) << "now the MREC waits for the banner";
  banner.HideAd();
  EXPECT_TRUE(Visible(mrecId));
}

}  // namespace
}  // namespace vh::test
