// Ad-unit id lists: what AssignIds keeps, the authoring tools' classification and names, and the
// content tool that writes a unit's ids into its scene file without touching anything else.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sstream>

#include "plugin/ads/ad_id_list.h"
#include "plugin/ads/admob_banner_ads.h"
#include "plugin/ads/admob_full_screen_ads.h"
#include "plugin/ads/max_banner_ads.h"
#include "plugin/ads/max_full_screen_ads.h"
#include "ads_fixture.h"
#include "plugin/ads/ad_ids_import.h"

namespace vh::test {
namespace {

using namespace VelmoraPlugin;

// Input shared by most tests here. Three of its six lines survive: a line counts when its trimmed
// text is 16 characters long, or 38 and contains "ca-app-pub". The fifth line is 20 characters as
// read but 16 once trimmed. Adding or removing a valid line changes every expected count of 3
// below.
const char* kIdFile =
    "a1b2c3d4e5f60718\n"                                   // 16: a MAX id
    "ca-app-pub-1234567890123456/1234567890\n"             // 38 with "ca-app-pub": an AdMob id
    "xa-app-pub-1234567890123456/1234567890\n"             // 38 without it
    "   \n"                                                // blank
    "  ffffeeeeddddcccc  \r\n"                             // trailing spaces (and a CRLF)
    "0123456789abcde\n";                                   // 15

TEST(AdIdsTest, AssignIdsKeepsMaxAndAdMobIdsTrimmedInFileOrder) {
  auto lines = ParseAdIdLines(kIdFile);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].trimmed, "a1b2c3d4e5f60718");
  EXPECT_EQ(lines[1].trimmed, "ca-app-pub-1234567890123456/1234567890");
  EXPECT_EQ(lines[2].trimmed, "ffffeeeeddddcccc");
  // Both pairs of spaces stay but the carriage return is gone, so the line ending is cut off
  // whole, apart from the trimming.
  EXPECT_EQ(lines[2].asRead, "  ffffeeeeddddcccc  ") << "printed as read";
}

// A suite of its own for the tests that need a booted runtime: GoogleTest does not let TEST and
// TEST_F share a suite name, and AdIdsTest uses plain TEST.
class AdAuthoringTest : public AdsFixture {};

TEST_F(AdAuthoringTest, AssignIdsReplacesTheListAndOnValidateOnlyFillsAnEmptyOne) {
  Boot();
  content_.Write("ids.txt", kIdFile);
  auto& unit = AddUnit<MaxInterstitialHi>({"old0000000000001"});
  unit.idsPath = (content_.path() / "ids.txt").string();
  unit.OnValidate();
  EXPECT_EQ(unit.adIds, (std::vector<std::string>{"old0000000000001"})) << "a filled list is left alone";
  unit.AssignIds();
  // Three and not four: the old id was dropped, not appended to.
  EXPECT_EQ(unit.adIds.size(), 3u);
  // The prefix ends in one space and the line as read brings two more, hence three before the id.
  // The count of one covers everything since Boot, so the earlier OnValidate logged no such line.
  EXPECT_EQ(Logged("Banner ID Added To List :   ffffeeeeddddcccc  "), 1u);
  // The list is emptied first, so that only the disabled flag can explain why OnValidate leaves it
  // empty.
  unit.adIds.clear();
  unit.enableThisAd = false;
  unit.OnValidate();
  EXPECT_TRUE(unit.adIds.empty()) << "a disabled unit is not filled";

  // Relative paths are taken from the content folder; none may lead out of it.
  unit.idsPath = "ids.txt";
  // The unit is still disabled here: unlike OnValidate, a direct AssignIds call fills the list
  // whatever enableThisAd says.
  unit.AssignIds();
  EXPECT_EQ(unit.adIds.size(), 3u);
  // Both temporary folders have the same parent, so "../<name>/ids.txt" leads from the content
  // folder to a file that really exists. A refusal therefore comes from the path rule and not from
  // a missing file.
  TempDir outside;
  outside.Write("ids.txt", kIdFile);
  for (std::string path : {(outside.path() / "ids.txt").string(), std::string("../") + outside.path().filename().string() + "/ids.txt"}) {
    SCOPED_TRACE(path);
    unit.idsPath = path;
    unit.AssignIds();
    // On the first pass the list still held the three ids from the call above, so a refused read
    // also clears what was there.
    EXPECT_TRUE(unit.adIds.empty());
    EXPECT_EQ(Logged("Could not read the ad-unit id file '" + path + "': idsPath '" + path +
                     "' must stay inside the content folder."),
              1u);
  }
}

struct StampCase {
  const char* type;
  const char* objectName;
};

TEST_F(AdAuthoringTest, UpdateScriptStampsTheClassificationAndNamesTheObject) {
  // App-open units are named "Splash" and rewarded ones "RewardedVideo"; banners and MRECs carry
  // no Hi or Lo suffix.
  const StampCase cases[] = {
      {"AdMobAppOpenHi", "Admob_Splash_Hi"},          {"AdMobAppOpenLo", "Admob_Splash_Lo"},
      {"AdmobInterstitialHi", "Admob_Interstitial_Hi"}, {"AdMobInterstitialLo", "Admob_Interstitial_Lo"},
      {"AdMobRewardedHi", "Admob_RewardedVideo_Hi"},  {"AdMobRewardedLo", "Admob_RewardedVideo_Lo"},
      {"MaxAppOpenHi", "AppLovinMax_Splash_Hi"},      {"MaxAppOpenLo", "AppLovinMax_Splash_Lo"},
      {"MaxInterstitialHi", "AppLovinMax_Interstitial_Hi"}, {"MaxInterstitialLo", "AppLovinMax_Interstitial_Lo"},
      {"MaxRewardedHi", "AppLovinMax_RewardedVideo_Hi"}, {"MaxRewardedLo", "AppLovinMax_RewardedVideo_Lo"},
      {"AdmobBanner", "Admob_Banner"},                {"AdMobMRec", "Admob_MREC"},
      {"MaxBanner", "AppLovinMax_Banner"},            {"MaxMRec", "AppLovinMax_MREC"},
  };
  Boot();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    GameObject& go = rt->CreateObject("Unit");
    // The cast is unchecked, so each type name in the table must be registered and must derive
    // from AbstractAd.
    auto* unit = static_cast<AbstractAd*>(go.AddComponent(*TypeRegistry::Get().Find(c.type)));
    ASSERT_NE(unit, nullptr);
    // Content may have stored anything; the authoring tool puts the class's values back.
    unit->mediationNetwork = MediationNetwork::AppLovinMax;
    // Other is wrong for every row, while the network set above is wrong only for the AdMob rows.
    unit->adType = AdType::Other;
    unit->adPriority = AdPriority::None;
    // The disabled call has to come first: once the object has been renamed, "Unit" could no
    // longer show that nothing was touched.
    unit->enableThisAd = false;
    unit->UpdateScript();
    EXPECT_EQ(go.name, "Unit") << "a disabled unit is left as it is";
    unit->enableThisAd = true;
    unit->UpdateScript();
    EXPECT_EQ(go.name, c.objectName);
  }
}

// The layout matters to the tests below. Admob_MREC appears under two parents, so its bare name is
// ambiguous; HybridAdManager has a component that is not an ad unit; and the comments show whether
// an edit keeps the surrounding text.
const char* kScene = R"(// A scene with comments that must survive.
{
  "objects": [
    {
      "name": "HybridAdManager",
      "components": [ { "type": "HybridAdManager", "allAds": ["HybridAdManager/AppLovinMax_Banner"] } ],
      "children": [
        { "name": "AppLovinMax_Banner", "components": [ { "type": "MaxBanner", /* keep */ "adIds": ["e000000000000001"] } ] },
        { "name": "Admob_MREC", "components": [ { "type": "AdMobMRec" } ] }
      ]
    },
    { "name": "Elsewhere", "children": [ { "name": "Admob_MREC", "components": [ { "type": "AdMobMRec" } ] } ] }
  ]
})";

TEST(AdIdsTest, ReplacingAUnitsIdsChangesOnlyThatValue) {
  std::vector<std::string> ids{"a1b2c3d4e5f60718", "ffffeeeeddddcccc"};
  // The place is a path of keys and zero-based indexes: first object, first child, first
  // component, which is the MaxBanner.
  std::string edited = ReplaceAdIdsInText(kScene, "/objects/0/children/0/components/0", ids);
  std::string old = R"(["e000000000000001"])";
  std::string now = R"(["a1b2c3d4e5f60718", "ffffeeeeddddcccc"])";
  std::string expected = kScene;
  // The expected text is built from the original scene, so the comparison covers every byte
  // outside the list, comments and spacing included.
  expected.replace(expected.find(old), old.size(), now);
  EXPECT_EQ(edited, expected);

  // A unit without the field gets it, after its last field.
  std::string added = ReplaceAdIdsInText(kScene, "/objects/0/children/1/components/0", ids);
  EXPECT_NE(added.find(R"({ "type": "AdMobMRec", "adIds": ["a1b2c3d4e5f60718", "ffffeeeeddddcccc"] })"), std::string::npos);
  EXPECT_NE(added.find("/* keep */"), std::string::npos);

  // The scene has two top-level objects, so index 5 leads nowhere; that must throw, not hand back
  // the text unchanged.
  EXPECT_THROW(ReplaceAdIdsInText(kScene, "/objects/5/components/0", ids), std::runtime_error);
}

TEST(AdIdsTest, ImportFindsTheOneUnitByNameOrPathAndRefusesAmbiguity) {
  // No runtime is booted in this test, so it registers the component types itself.
  RegisterAllTypes();
  TempDir content;
  content.Write("project.json", R"({ "scenes": ["Ads"] })");
  content.Write("scenes/Ads.json", kScene);
  content.Write("ids.txt", kIdFile);
  std::ostringstream log;

  auto r = ImportAdIds(content.path(), content.path() / "ids.txt", "AppLovinMax_Banner", log);
  ASSERT_EQ(r.exitCode, 0) << r.message;
  EXPECT_EQ(r.ids, 3u);
  EXPECT_NE(log.str().find("Banner ID Added To List : a1b2c3d4e5f60718"), std::string::npos);
  std::string text = ReadFile((content.path() / "scenes/Ads.json").string());
  EXPECT_NE(text.find("// A scene with comments that must survive."), std::string::npos);
  // The rewritten scene still holds its comments, so it needs the parser that accepts them.
  auto json = ParseJsonWithComments(text, "Ads.json");
  EXPECT_EQ(json["objects"][0]["children"][0]["components"][0]["adIds"].size(), 3u);

  auto ambiguous = ImportAdIds(content.path(), content.path() / "ids.txt", "Admob_MREC", log);
  EXPECT_EQ(ambiguous.exitCode, 2);
  EXPECT_NE(ambiguous.message.find("more than one"), std::string::npos);
  // Object names joined by slashes from the top of the scene pick one of the two namesakes. The
  // place found, under /objects/1, shows it is the one below Elsewhere.
  auto byPath = ImportAdIds(content.path(), content.path() / "ids.txt", "Elsewhere/Admob_MREC", log);
  EXPECT_EQ(byPath.exitCode, 0) << byPath.message;
  EXPECT_EQ(byPath.place, "/objects/1/children/0/components/0");
  EXPECT_EQ(ImportAdIds(content.path(), content.path() / "ids.txt", "HybridAdManager", log).exitCode, 2)
      << "an object without an ad unit is not a target";
}

TEST(AdIdsTest, ImportNeverReadsOrWritesOutsideTheContentFolder) {
  RegisterAllTypes();
  TempDir root;
  // The only scene with an AppLovinMax_Banner lies outside the content folder, and Ads.json is
  // empty. An import that followed one of the routes below would find its target there and rewrite
  // it.
  root.Write("outside/Evil.json", kScene);
  root.Write("content/scenes/Ads.json", R"({ "objects": [] })");
  root.Write("content/ids.txt", kIdFile);
  const std::filesystem::path content = root.path() / "content";
  // The link's own name lies inside scenes, so checking the text of the path is not enough; the
  // link has to be resolved.
  std::filesystem::create_symlink(root.path() / "outside" / "Evil.json", content / "scenes" / "Linked.json");
  // Three ways out: a scene name with "..", a template name with "..", and a plain scene name that
  // is a symlink. From content/scenes, "../../outside/Evil" climbs to the root folder and down
  // into outside.
  for (const char* project : {R"({ "scenes": ["Ads", "../../outside/Evil"] })", R"({ "scenes": ["Ads"], "templates": ["../../outside/Evil"] })",
                              R"({ "scenes": ["Ads", "Linked"] })"}) {
    SCOPED_TRACE(project);
    root.Write("content/project.json", project);
    std::ostringstream log;
    auto r = ImportAdIds(content, content / "ids.txt", "AppLovinMax_Banner", log);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.message.find("must stay inside the content folder"), std::string::npos) << r.message;
    EXPECT_EQ(ReadFile((root.path() / "outside/Evil.json").string()), kScene);
  }
}

// An id file is read only when it is a regular file under the cap; anything else is bad input
// (exit 2) and the scene is left as it was. Before, a folder erased the unit's ids and reported
// success, a FIFO hung the tool and /dev/zero was read until memory ran out.
TEST(AdIdsTest, ImportReadsOnlyARegularIdFileAndRewritesNothingOtherwise) {
  RegisterAllTypes();
  TempDir content;
  content.Write("project.json", R"({ "scenes": ["Ads"] })");
  content.Write("scenes/Ads.json", kScene);
  std::filesystem::create_directory(content.path() / "folder");
  // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here, so
  // the file's kind must be found out without waiting on it.
  ASSERT_EQ(mkfifo((content.path() / "fifo").c_str(), 0600), 0);
  // One byte over the cap, the smallest size that must be refused.
  content.Write("huge.txt", std::string(kAdIdFileCap + 1, 'a'));
  // The second line is 15 ASCII characters plus the byte E9, 16 bytes in all. It thus has the
  // length of a MAX id and is not simply skipped, but reaches the UTF-8 check. The expected
  // message shows that byte as U+FFFD, the replacement character.
  content.Write("latin1.txt", "a1b2c3d4e5f60718\na1b2c3d4e5f6071\xe9\n");
  const struct {
    std::filesystem::path ids;
    const char* message;
  } cases[] = {
      {content.path() / "folder", "is a folder, not a file"},
      {content.path() / "fifo", "is a pipe, not a file"},
      {"/dev/zero", "is a device, not a file"},
      {content.path() / "huge.txt", "is larger than"},
      {content.path() / "missing.txt", "cannot be opened"},
      // The scene is UTF-8 JSON: the id file and its line are blamed, not the scene.
      {content.path() / "latin1.txt", "latin1.txt:2: the id 'a1b2c3d4e5f6071\xEF\xBF\xBD' is not valid UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ids.string());
    std::ostringstream log;
    auto r = ImportAdIds(content.path(), c.ids, "AppLovinMax_Banner", log);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
    // All cases share one content folder, so the scene is compared after each one.
    EXPECT_EQ(ReadFile((content.path() / "scenes/Ads.json").string()), kScene);
  }
}

// The rewritten scene goes through a new, uniquely named file: a link planted at the old fixed
// temporary name is never written through.
TEST(AdIdsTest, ImportNeverWritesThroughAPlantedTemporaryFile) {
  RegisterAllTypes();
  TempDir root;
  root.Write("outside/victim.txt", "keep me");
  root.Write("content/project.json", R"({ "scenes": ["Ads"] })");
  root.Write("content/scenes/Ads.json", kScene);
  root.Write("content/ids.txt", kIdFile);
  const std::filesystem::path content = root.path() / "content";
  std::filesystem::create_symlink(root.path() / "outside/victim.txt", content / "scenes/Ads.json.import-ids.tmp");
  std::ostringstream log;
  auto r = ImportAdIds(content, content / "ids.txt", "AppLovinMax_Banner", log);
  ASSERT_EQ(r.exitCode, 0) << r.message;
  // Writing through the link would have replaced this text, though the import itself succeeds.
  EXPECT_EQ(ReadFile((root.path() / "outside/victim.txt").string()), "keep me");
  EXPECT_NE(ReadFile((content / "scenes/Ads.json").string()).find("a1b2c3d4e5f60718"), std::string::npos);
  std::size_t files = 0;
  // Each name other than the planted link adds one, so a total of 1 means only Ads.json is left.
  for (const auto& e : std::filesystem::directory_iterator(content / "scenes")) files += e.path().filename() != "Ads.json.import-ids.tmp";
  EXPECT_EQ(files, 1u) << "a temporary file was left behind";
}

TEST_F(AdAuthoringTest, AssignIdsReadsOnlyARegularFileAndSaysWhyNot) {
  Boot();
  std::filesystem::create_directory(content_.path() / "folder");
  ASSERT_EQ(mkfifo((content_.path() / "fifo").c_str(), 0600), 0);
  auto& unit = AddUnit<MaxInterstitialHi>({});
  for (const char* path : {"folder", "fifo"}) {
    SCOPED_TRACE(path);
    unit.idsPath = path;
    unit.AssignIds();  // returns at once: a FIFO is not waited on
    EXPECT_TRUE(unit.adIds.empty());
    // The text stops at "it is a" so that it fits both kinds, folder and pipe. Each path is part
    // of its own message, so each count is one although the log mark does not move between passes.
    EXPECT_EQ(Logged(std::string("Could not read the ad-unit id file '") + path + "': it is a"), 1u);
  }
}

}  // namespace
}  // namespace vh::test
