// Frame cost of the first two levels on the real content, from a "Gameplay" load (the time per
// iteration is one whole frame of the game), and the heap allocations a frame makes once the level
// is in steady state.
//
//   BM_Level0Idle:       the first kiss level after the start tap, nothing held
//   BM_Level0Kissing:    the first kiss level won and still held ("Victory" played every frame)
//   BM_Level1Watching:   the hang-kiss level, nothing held: the mother's cone (51 rays) rebuilt every frame
//   BM_Level1HeldUnseen: the kiss held while the mother looks away: cone, one sphere overlap, the
//                        girl's opening test, the no-target event and reaction every frame. The event
//                        list raises without copying its bindings or naming the call, and the log file
//                        line is written without allocating; what a frame still allocates is the log
//                        keeping the reaction's "OnNoKissDetection" line in memory.
//   BM_Level2Watching:   the sneak level after the start tap, nothing held: the mother's cone (51 rays)
//                        rebuilt and her target query run every frame while she looks around
//   BM_Level2Sneaking:   the sneak button held while she looks out of the window (her look-around
//                        stopped there), the bar rising slowly (1 % a second) so the level is not
//                        won: bar, footsteps every 0.5 s, the walk (ended after 2 s), cone and query
//   BM_Level5Watching:   the watched kiss after the dialogue, nothing held: the lagging meter display
//                        and the rigs (the cone is the scene's mesh, not rebuilt; no query)
//   BM_Level5KissUnseen: the kiss held while the mother looks away (look-around stopped there), the
//                        meter rising slowly: display, meter, rigs, the pair's box in the physics step
//   BM_Level11Watching:  the father's view, nothing held: the view's trigger volume in every physics
//                        step (its stays while he faces the couple), the meter, and the "Health" line
//                        the level writes every frame
//   BM_Level11KissUnseen: the kiss held while he looks away (look-around stopped there), rising slowly
//
// Then every scene of the game in a table (BM_Scene/<name>/idle and /held): the menu, each regular
// level 0-14, the three dates and the Playground, each reached as a player reaches it (the game
// booted to the menu, then "Gameplay" loaded with the level's store values), its start-up taps made
// through its buttons, then left alone (idle) or with its main control held down (held) until it
// settles. A level that has no controller yet (its root holds no button) is skipped with an error,
// so that its figures appear once the level lands; a level without a control to hold has no held
// variant.
#include <array>
#include <filesystem>
#include <functional>
#include <vector>
#include <memory>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "app/common/game_setup.h"
#include "bench_game.h"
#include "counting_allocator.h"
#include "levels/boy_hang_kiss.h"
#include "levels/fov_kiss.h"
#include "levels/fov_mesh.h"
#include "levels/sneak_controller.h"
#include "levels/kiss_controller.h"
#include "platform/animation/animator.h"
#include "platform/core/runtime.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/button.h"
#include "shell/store_keys.h"

namespace vh {
namespace {

using bench::Game;
using bench::kFrame;

// Steps frames, counting the heap allocations they make.
void MeasureFrames(benchmark::State& state, Game& game) {
  std::uint64_t allocations = 0, frames = 0;
  vh_bench::TraceAllocations(20);
  for (auto _ : state) {
    const std::uint64_t before = vh_bench::Allocations();
    game.rt->Step(kFrame);
    allocations += vh_bench::Allocations() - before;
    ++frames;
  }
  vh_bench::TraceAllocations(0);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

void BM_Level0Idle(benchmark::State& state) {
  Game game(0);
  game.Run(0.1);
  game.Find<KissController>().OnTapToSneakButtonPressed();
  game.Run(2.0);
  MeasureFrames(state, game);
}
BENCHMARK(BM_Level0Idle)->Unit(benchmark::kMicrosecond);

// The floor under BM_Level0Idle: the same runtime (every subsystem, the boot's surviving objects)
// with the level's scene gone and in its place as many components in each frame pass as the idle
// level has, each doing nothing but being called. Level 0's idle frame is measured against this.
struct FloorFixed : Component {
  void FixedUpdate() override {}
};
struct FloorUpdate : Component {
  void Update() override {}
};
struct FloorLate : Component {
  void LateUpdate() override {}
};

void BM_Level0Floor(benchmark::State& state) {
  Game game(0);
  game.Run(0.1);
  game.Find<KissController>().OnTapToSneakButtonPressed();
  game.Run(2.0);
  const std::array<std::size_t, 3> level = game.rt->passSizes();
  for (GameObject* root : game.rt->Roots())
    if (!root->persistent()) game.rt->Destroy(*root);
  game.rt->Step(kFrame);
  const std::array<std::size_t, 3> left = game.rt->passSizes();
  GameObject& host = game.rt->CreateObject("Floor");
  for (std::size_t i = left[0]; i < level[0]; ++i) host.AddComponent<FloorFixed>();
  for (std::size_t i = left[1]; i < level[1]; ++i) host.AddComponent<FloorUpdate>();
  for (std::size_t i = left[2]; i < level[2]; ++i) host.AddComponent<FloorLate>();
  game.Run(2.0);
  if (game.rt->passSizes() != level) state.SkipWithError("the floor's passes differ from the level's");
  MeasureFrames(state, game);
  state.counters["components"] = static_cast<double>(level[0] + level[1] + level[2]);
}
BENCHMARK(BM_Level0Floor)->Unit(benchmark::kMicrosecond);

void BM_Level0Kissing(benchmark::State& state) {
  Game game(0);
  game.Run(0.1);
  auto& level = game.Find<KissController>();
  level.OnTapToSneakButtonPressed();
  level.TaptoKiss();
  // The alert, 2 s of filling, the whole celebration: then only the held meter at 100 is left.
  game.Run(10.0);
  if (!level.meter.VictoryBool) state.SkipWithError("the level was not won");
  MeasureFrames(state, game);
}
BENCHMARK(BM_Level0Kissing)->Unit(benchmark::kMicrosecond);

void BM_Level1Watching(benchmark::State& state) {
  Game game(1);
  game.Run(2.0);
  MeasureFrames(state, game);
}
BENCHMARK(BM_Level1Watching)->Unit(benchmark::kMicrosecond);

void BM_Level1HeldUnseen(benchmark::State& state) {
  Game game(1);
  game.Run(0.5);
  auto& level = game.Find<BoyHangKiss>();
  // Stop the mother's look-around while she faces the window (a disabled animator leaves her there;
  // the no-target reaction only sets its speed), so the held kiss is never seen.
  level.cone.MomRotation->SetEnabled(false);
  level.OnTAP();
  game.Run(10.0);
  if (level.cone.PlayerHealth != 0 || !level.meter.VictoryBool) state.SkipWithError("the kiss was seen or not won");
  MeasureFrames(state, game);
}
BENCHMARK(BM_Level1HeldUnseen)->Unit(benchmark::kMicrosecond);

void BM_Level2Watching(benchmark::State& state) {
  Game game(2);
  game.Run(0.1);
  game.Find<SneakController>().OnTapToSneakButtonPressed();
  game.Run(2.0);
  MeasureFrames(state, game);
}
BENCHMARK(BM_Level2Watching)->Unit(benchmark::kMicrosecond);

void BM_Level2Sneaking(benchmark::State& state) {
  Game game(2);
  game.Run(0.5);
  auto& level = game.Find<SneakController>();
  level.OnTapToSneakButtonPressed();
  level.fovCustomize->cone.MomRotation->SetEnabled(false);
  level.meter.changeRateUp = 1.0f;
  level.OnTap();
  game.Run(3.0);
  if (level.fovCustomize->cone.PlayerHealth != 0 || level.meter.VictoryBool) state.SkipWithError("seen or won");
  MeasureFrames(state, game);
}
BENCHMARK(BM_Level2Sneaking)->Unit(benchmark::kMicrosecond);

void BM_Level5Watching(benchmark::State& state) {
  Game game(5);
  game.Run(0.1);
  auto& level = game.Find<FOVkiss>();
  level.OnTapToKiss();
  level.AfterDialogue();
  game.Run(2.0);
  MeasureFrames(state, game);
}
BENCHMARK(BM_Level5Watching)->Unit(benchmark::kMicrosecond);

void BM_Level5KissUnseen(benchmark::State& state) {
  Game game(5);
  game.Run(0.1);
  auto& level = game.Find<FOVkiss>();
  level.OnTapToKiss();
  level.AfterDialogue();
  level.cone.MomRotation->SetEnabled(false);
  level.meter.changeRateUp = 1.0f;
  level.OnTapKiss();
  game.Run(3.0);
  if (level.cone.IsDetected || level.meter.VictoryBool) state.SkipWithError("seen or won");
  MeasureFrames(state, game);
}
BENCHMARK(BM_Level5KissUnseen)->Unit(benchmark::kMicrosecond);

void BM_Level11Watching(benchmark::State& state) {
  Game game(11);
  game.Run(5.0);
  MeasureFrames(state, game);
}
BENCHMARK(BM_Level11Watching)->Unit(benchmark::kMicrosecond);

void BM_Level11KissUnseen(benchmark::State& state) {
  Game game(11);
  game.Run(0.5);
  auto& level = game.Find<FOVMesh>();
  level.DadRotation->SetEnabled(false);
  level.meter.changeRateUp = 1.0f;
  level.OnTap();
  game.Run(3.0);
  if (level.health != 0 || level.meter.VictoryBool) state.SkipWithError("seen or won");
  MeasureFrames(state, game);
}
BENCHMARK(BM_Level11KissUnseen)->Unit(benchmark::kMicrosecond);

// A level's start: "Gameplay" loaded with the level's store values (the old scene unloaded, the new
// one built and woken), as the menu's play button and every retry do. Goal: under 1 ms.
void BM_LevelStart(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  Game game(level);
  game.Run(0.5);
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = vh_bench::Allocations();
    game.rt->LoadSceneNow("Gameplay");
    allocations += vh_bench::Allocations() - before;
  }
  state.counters["allocs_per_start"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LevelStart)->Arg(0)->Arg(1)->Arg(11)->Unit(benchmark::kMicrosecond);

// ---- every scene -------------------------------------------------------------------------------

// A button tapped after some seconds of play.
struct TapAfter {
  double wait = 0.0;  // s
  std::string path;
};

struct SceneCase {
  std::string name;
  std::string scene = "Gameplay";
  std::function<void()> prepare;
  std::string root;               // the level root the case plays; "" for a whole scene
  std::vector<TapAfter> start;    // the start-up taps (the start button, the dialogue)
  std::string hold;               // the main control; "" with holdable: the first "Hold"/"Kiss" button
  bool holdable = false;          // the case has a held variant
  double settle = 3.0;            // s, after the start-up (or the press) before measuring
};

void Level(int n) { PlayerPrefs::Set(keys::CurrentLevel, n); }
// A date comes due on the next "Gameplay" load.
void DateDue() {
  PlayerPrefs::Set(keys::CurrentLevel, 1);
  PlayerPrefs::Set(keys::Isdate, 1);
  PlayerPrefs::Set(keys::DateLevel, 2);
}

bool HasButton(const Transform& t) {
  if (t.gameObject().GetComponent<Button>()) return true;
  for (const Transform* c : t.children())
    if (HasButton(*c)) return true;
  return false;
}

Button* FindHoldControl(const Transform& t) {
  const std::string& name = t.gameObject().name;
  auto* b = t.gameObject().GetComponent<Button>();
  if (b && t.gameObject().activeInHierarchy() && b->interactable &&
      (name.find("Hold") != std::string::npos || name.find("Kiss") != std::string::npos))
    return b;
  for (const Transform* c : t.children())
    if (Button* found = FindHoldControl(*c)) return found;
  return nullptr;
}

std::vector<SceneCase> SceneCases() {
  std::vector<SceneCase> cases;
  auto whole = [](const char* name) {
    SceneCase c;
    c.name = c.scene = name;
    c.prepare = [] {};
    c.settle = 2.0;
    return c;
  };
  cases.push_back(whole("MainMenu"));
  cases.push_back(whole("Playground"));
  for (int n = 0; n <= 14; ++n) {
    SceneCase c;
    c.name = "Level" + std::to_string(n);
    c.root = c.name;
    c.prepare = [n] { Level(n); };
    const std::string canvas = c.root + "/Canvas/";
    switch (n) {
      case 0:
      case 2:
        c.start = {{0.1, canvas + "StartButton"}};
        c.hold = canvas + "HoldButton";
        break;
      case 1:
      case 11:
        c.hold = canvas + "KissButton";
        break;
      case 3:  // the phone chat's first choice (the phone owned)
        c.prepare = [] {
          Level(3);
          PlayerPrefs::Set(keys::Mobile, 1);
        };
        c.settle = 4.5;
        break;
      case 5:
        c.start = {{0.1, canvas + "StartButton"}, {0.0, canvas + "Dialogue/Next"}};
        c.hold = canvas + "KissButton";
        break;
      case 6:  // the grab: dragged, nothing to hold
      case 9:  // the gift choice: taps only
        c.start = {{0.1, canvas + "Dialogue/Next"}};
        break;
      case 12:  // the heart drop's camera intro, then the arrow waiting for its tap
        c.settle = 4.0;
        break;
      case 13:
        c.start = {{0.1, canvas + "TapToStart"}, {0.0, canvas + "Dialogue/Next"}};
        c.hold = canvas + "HoldButton";
        break;
      case 14:  // the hangout chat's first choice
        c.settle = 6.2;
        break;
      default:  // not described here yet: left alone, and its first hold or kiss button held
        break;
    }
    c.holdable = !c.hold.empty() || (n == 4 || n == 7 || n == 8 || n == 10);
    cases.push_back(std::move(c));
  }
  auto date = [](const char* name, const char* root, std::vector<TapAfter> start, const char* hold) {
    SceneCase c;
    c.name = name;
    c.prepare = DateDue;
    c.root = root;
    c.start = std::move(start);
    c.hold = hold;
    c.holdable = *hold != '\0';
    return c;
  };
  cases.push_back(date("Date0Intro", "Date0", {}, ""));
  cases.back().settle = 2.5;
  cases.push_back(date("Date0Tower", "Date0/KissLevel",
                       {{2.1, "Date0/Intro/Canvas/HangOutPanel/Ofcourse"}, {6.0, "Date0/KissLevel/Canvas/TapToStart"}},
                       "Date0/KissLevel/Canvas/KissButton/HoldButton"));
  // The car: the date accepted before ("DateLevel" 1 opens it at once); its first hold or kiss button.
  cases.push_back(date("Date0Car", "Date0/CarLevel", {}, ""));
  cases.back().prepare = [] {
    DateDue();
    PlayerPrefs::Set(keys::DateLevel, 1);
  };
  cases.back().holdable = true;
  cases.push_back(date("Date1", "Date1", {{0.1, "Date1/Start/Canvas/TapToStart"}}, ""));
  cases.push_back(date("Date2", "Date2", {{0.1, "Date2/Canvas/StartButton"}, {0.0, "Date2/Canvas/Dialogue/Next"}},
                       "Date2/Canvas/TapKiss/HoldButton"));
  return cases;
}

// The due date is drawn at random among the three; a case about one date switches the drawn one off
// and its own on in the first frame, before either has played.
void SelectDate(Game& game, const std::string& root) {
  const std::string date = root.substr(0, 5);
  for (const char* d : {"Date0", "Date1", "Date2"})
    if (GameObject* go = game.rt->FindByPath(d); go && go->activeSelf() && date != d) go->SetActive(false);
  if (GameObject* go = game.rt->FindByPath(date); go && !go->activeSelf()) go->SetActive(true);
}

void BM_Scene(benchmark::State& state, const SceneCase& c, bool held) {
  Game game(c.prepare, c.scene.c_str());
  game.rt->Step(kFrame);
  if (c.root.rfind("Date", 0) == 0) SelectDate(game, c.root);
  if (!c.root.empty()) {
    GameObject* root = game.rt->FindByPath(c.root);
    if (!root || !HasButton(root->transform())) {
      state.SkipWithError("the level has no controller yet");
      return;
    }
  }
  for (const TapAfter& tap : c.start) {
    game.Run(tap.wait);
    if (!game.Tap(tap.path)) {
      state.SkipWithError(("not usable: " + tap.path).c_str());
      return;
    }
  }
  if (held) {
    game.Run(0.1);
    Button* control = c.hold.empty() ? FindHoldControl(game.rt->FindByPath(c.root)->transform()) : game.UsableButton(c.hold);
    if (!control || !control->OnPointerDown(glm::vec2(0.0f))) {
      state.SkipWithError("no control to hold");
      return;
    }
    game.Run(10.0);
  } else {
    game.Run(c.settle);
  }
  MeasureFrames(state, game);
}

const bool kSceneCasesRegistered = [] {
  for (const SceneCase& c : SceneCases()) {
    benchmark::RegisterBenchmark(("BM_Scene/" + c.name + "/idle").c_str(),
                                 [c](benchmark::State& s) { BM_Scene(s, c, false); })
        ->Unit(benchmark::kMicrosecond);
    if (c.holdable)
      benchmark::RegisterBenchmark(("BM_Scene/" + c.name + "/held").c_str(),
                                   [c](benchmark::State& s) { BM_Scene(s, c, true); })
          ->Unit(benchmark::kMicrosecond);
  }
  return true;
}();

}  // namespace
}  // namespace vh
