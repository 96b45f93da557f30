// The progress store as the game runtime wires it: PlayerPrefs bound to progress.db in the data
// directory for the runtime's life, progress surviving a restart of the runner on the same data
// directory, and the runner's store commands and --json report.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/common/game_setup.h"
#include "app/common/store_subsystem.h"
#include "platform/store/player_prefs.h"
#include "platform/store/progress_store.h"
#include "../support/test_content.h"

namespace vh {
namespace {

TEST(StoreWiringTest, TheGameRuntimeBindsPlayerPrefsToTheDataDirectoryForItsLife) {
  RegisterAllTypes();
  test::TempDir data;
  GameOptions options;
  options.dataDir = data.path();
  options.echoLog = false;
  ProgressStore* bound = nullptr;
  {
    auto rt = CreateGameRuntime(options, nullptr);
    ASSERT_NE(rt->GetSubsystem<StoreSubsystem>(), nullptr);
    bound = &rt->GetSubsystem<StoreSubsystem>()->store();
    EXPECT_EQ(PlayerPrefs::Bound(), bound);
    EXPECT_EQ(bound->FilePath(), data.path() / ProgressStore::kFileName);
    PlayerPrefs::SetInt("CurrentLevel", 7);
    PlayerPrefs::SetFloat("ImageFillValue", 0.2f);
    PlayerPrefs::SetString("Friend", "Best Friend");
    nlohmann::json report;
    rt->GetSubsystem<StoreSubsystem>()->Report(report);
    EXPECT_EQ(report["store"], nlohmann::json::parse(R"({"CurrentLevel": 7, "ImageFillValue": 0.2,
                                                        "Friend": "Best Friend"})"));
    EXPECT_TRUE(report["store"]["CurrentLevel"].is_number_integer());
    EXPECT_TRUE(report["store"]["ImageFillValue"].is_number_float());
  }
  // Unbound with the runtime: nothing points at the closed store.
  EXPECT_NE(PlayerPrefs::Bound(), bound);
  EXPECT_TRUE(std::filesystem::exists(data.path() / ProgressStore::kFileName));
  {
    auto rt = CreateGameRuntime(options, nullptr);
    EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("ImageFillValue"), 0.2f);
    EXPECT_EQ(PlayerPrefs::GetString("Friend"), "Best Friend");
  }
  LogSink::Get().SetFile({});
}

// Runs hearts-sim on one script, with a one-scene content folder of its own so that only the store
// is under test; returns its exit code.
int RunSim(const test::TempDir& dir, const std::filesystem::path& data, const std::string& script,
           const std::string& extra = "") {
  dir.Write("content/project.json", R"({ "scenes": ["Empty"] })");
  dir.Write("content/scenes/Empty.json", R"({ "objects": [] })");
  dir.Write("script.scn", script);
  std::string cmd = std::string("'") + VH_BIN_DIR + "/hearts-sim' --quiet --content '" +
                    (dir.path() / "content").string() + "' --data-dir '" + data.string() + "' " + extra + " '" +
                    (dir.path() / "script.scn").string() + "' >/dev/null 2>&1";
  int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(StoreWiringTest, ProgressSurvivesARestartOfTheRunnerOnTheSameDataDirectory) {
  test::TempDir dir;
  auto data = dir.path() / "data";
  ASSERT_EQ(RunSim(dir, data,
                   "set-store int CurrentLevel 7\n"
                   "set-store float ImageFillValue 0.4\n"
                   "set-store string Friend \"Best Friend\"\n"
                   "frames 2\n"),
            0);
  auto report = dir.path() / "report.json";
  EXPECT_EQ(RunSim(dir, data,
                   "expect-store CurrentLevel == 7\n"
                   "expect-store ImageFillValue == 0.4\n"
                   "expect-store Friend == \"Best Friend\"\n"
                   "expect-store Cash == 0\n"
                   "expect-store Missing == \"\"\n"
                   "set-store int Cash 100\n",
                   "--json '" + report.string() + "'"),
            0);
  std::ifstream in(report);
  nlohmann::json j = nlohmann::json::parse(in);
  EXPECT_EQ(j["store"], nlohmann::json::parse(R"({"CurrentLevel": 7, "ImageFillValue": 0.4, "Friend": "Best Friend",
                                                  "Cash": 100})"));
  EXPECT_TRUE(j["events"].is_array());
  EXPECT_TRUE(j["attribution"].is_array());

  // Each value is read under the type it was written with: a string is not the number 0.
  EXPECT_EQ(RunSim(dir, data, "expect-store Friend == 0\n"), 1);
  EXPECT_EQ(RunSim(dir, data, "expect-store CurrentLevel == \"seven\"\n"), 1);
  EXPECT_EQ(RunSim(dir, data, "expect-store CurrentLevel > 6\nexpect-store ImageFillValue < 0.5\n"), 0);
}

}  // namespace
}  // namespace vh
