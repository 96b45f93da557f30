// The shell's pieces that scenario scripts cannot see: the sky the level manager picks, and the
// menu's store links with their query values percent-encoded.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/common/game_setup.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/store/player_prefs.h"
#include "platform/store/progress_store.h"
#include "shell/level_manager.h"
#include "shell/store_links.h"

#include "../support/log_capture.h"

namespace vh {
namespace {

// Checks which sky and level roots a LevelManager leaves behind after a frame, and which URLs the
// menu's links turn into. The fixture binds PlayerPrefs to an in-memory store, so a case is
// described by writing preferences, then building a small scene and stepping the runtime. The
// preferences are written before the scene exists, so the manager finds them in place from its
// first frame. The link tests need no runtime and call the URL functions directly.
class ShellLevelManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    LogSink::Get().SetEchoToStderr(false);
    RenderSettings::Reset();
    store.OpenInMemory();
    PlayerPrefs::Bind(&store);
  }
  // PlayerPrefs holds a plain pointer to the fixture's store, so it is unbound before the store is
  // destroyed.
  void TearDown() override { PlayerPrefs::Bind(nullptr); }

  // A gameplay scene reduced to the level manager: 15 level roots, 3 date roots, both skies.
  LevelManager& BuildScene() {
    auto& manager = *rt.CreateObject("GameManagers").AddComponent<LevelManager>();
    for (int i = 0; i < 15; ++i) {
      GameObject& root = rt.CreateObject("Level" + std::to_string(i));
      // Roots start switched off, so one found active after the step was switched on by the
      // manager.
      root.SetActive(false);
      manager.levels.emplace_back(&root);
    }
    for (int i = 0; i < 3; ++i) {
      GameObject& root = rt.CreateObject("Date" + std::to_string(i));
      root.SetActive(false);
      manager.dateLevels.emplace_back(&root);
    }
    night = rt.CreateObject("NightSky").AddComponent<Material>();
    day = rt.CreateObject("DefaultSky").AddComponent<Material>();
    manager.NightSkyBox = night;
    manager.DefaultSkyBox = day;
    return manager;
  }

  ProgressStore store;
  Runtime rt{RuntimeConfig{}};
  Material* night = nullptr;
  Material* day = nullptr;
};

// The sky follows CurrentLevel even when a date replaces the level: {4, true, true} expects the
// night sky while levels[4] stays inactive, and {3, true, false} expects the default sky.
TEST_F(ShellLevelManagerTest, NightSkyOnlyForLevel4AlsoWhenADateIsPlayed) {
  struct Case {
    int currentLevel;
    bool dateDue;
    bool night;
  };
  const Case cases[] = {{0, false, false}, {4, false, true}, {5, false, false}, {14, false, false},
                        {4, true, true},   {3, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("CurrentLevel " + std::to_string(c.currentLevel) + (c.dateDue ? " with a date" : ""));
    // Clears DateLevel and Isdate as well, so a case without a date does not depend on its place
    // in the table.
    ASSERT_TRUE(store.DeleteAll());
    PlayerPrefs::SetInt("CurrentLevel", c.currentLevel);
    if (c.dateDue) {
      PlayerPrefs::SetInt("DateLevel", 2);
      PlayerPrefs::SetInt("Isdate", 1);
    }
    // The cases share one runtime, so the previous scene is destroyed and a step is run before the
    // next is built; an old manager must not take part in the step under test.
    for (GameObject* root : rt.Roots()) rt.Destroy(*root);
    rt.Step(1.0 / 60.0);
    LevelManager& manager = BuildScene();
    rt.Step(1.0 / 60.0);
    // Compares pointers; BuildScene has just set night and day to this case's own materials.
    EXPECT_EQ(RenderSettings::skybox(), c.night ? night : day);
    EXPECT_EQ(manager.levels[static_cast<std::size_t>(c.currentLevel)]->activeSelf(), !c.dateDue);
  }
}

// There are 15 roots, with indices 0 to 14, so 15 is the first value out of range.
TEST_F(ShellLevelManagerTest, StoredLevelOutsideTheRootsActivatesNothingAndDoesNotCrash) {
  PlayerPrefs::SetInt("CurrentLevel", 15);
  test::LogCapture log;
  LevelManager& manager = BuildScene();
  rt.Step(1.0 / 60.0);
  for (auto& root : manager.levels) EXPECT_FALSE(root->activeSelf());
  EXPECT_EQ(log.Count(LogLevel::Error, "\"CurrentLevel\" 15 has no level root"), 1u);
}

// Letters, digits and - _ . ~ pass unchanged, while the other bytes here become % and two
// uppercase hex digits. Encoding goes byte by byte, so é, stored as C3 A9, gives %C3%A9.
TEST(ShellStoreLinksTest, QueryValuesArePercentEncoded) {
  struct Case {
    const char* text;
    const char* encoded;
  };
  const Case cases[] = {
      {"com.velmora.hearts", "com.velmora.hearts"},
      {"A-Z_a~z.0-9", "A-Z_a~z.0-9"},
      {"a&gl=RU", "a%26gl%3DRU"},
      {"two words", "two%20words"},
      {"x#y?z/w", "x%23y%3Fz%2Fw"},
      {"caf\xC3\xA9", "caf%C3%A9"},
      {"100%", "100%25"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PercentEncode(c.text), c.encoded) << c.text;
}

TEST(ShellStoreLinksTest, LinksAreBuiltFromTheSettings) {
  nlohmann::json settings = {{"menuLinks",
                              {{"playStoreDetailsUrl", "https://play.google.com/store/apps/details"},
                               {"playStoreDeveloperUrl", "https://play.google.com/store/apps/dev"},
                               {"packageId", "com.velmora.hearts"},
                               {"crossPromotionPackageId", "com.other app&x=1"},
                               {"developerId", "123"},
                               {"privacyPolicyUrl", "https://velmora.example/privacy?lang=en"}}}};
  EXPECT_EQ(MenuLinkUrl(settings, MenuLink::RateUs),
            "https://play.google.com/store/apps/details?id=com.velmora.hearts&gl=US");
  // The & and = inside the package id come out as %26 and %3D, so they cannot add a parameter x to
  // the link.
  EXPECT_EQ(MenuLinkUrl(settings, MenuLink::CrossPromotion),
            "https://play.google.com/store/apps/details?id=com.other%20app%26x%3D1&gl=US");
  EXPECT_EQ(MenuLinkUrl(settings, MenuLink::MoreGames), "https://play.google.com/store/apps/dev?id=123&gl=US");
  EXPECT_EQ(MenuLinkUrl(settings, MenuLink::PrivacyPolicy), "https://velmora.example/privacy?lang=en");
  // A base that already carries a query gets the keys appended to it.
  EXPECT_EQ(UrlWithQuery("https://x.example/p?ref=menu", {{"id", "a b"}}), "https://x.example/p?ref=menu&id=a%20b");
}

TEST(ShellStoreLinksTest, MissingSettingLeavesTheLinkClosed) {
  LogSink::Get().SetEchoToStderr(false);
  nlohmann::json settings = {{"menuLinks", {{"playStoreDetailsUrl", "https://play.google.com/store/apps/details"}}}};
  // The base URL is present but packageId is not, and that alone is enough for an empty link.
  EXPECT_EQ(MenuLinkUrl(settings, MenuLink::RateUs), "");
  EXPECT_EQ(MenuLinkUrl(nlohmann::json(), MenuLink::PrivacyPolicy), "");
}

}  // namespace
}  // namespace vh
