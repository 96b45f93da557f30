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
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "app/common/game_setup.h"
#include "counting_allocator.h"
#include "levels/boy_hang_kiss.h"
#include "levels/fov_kiss.h"
#include "levels/fov_mesh.h"
#include "levels/sneak_controller.h"
#include "levels/kiss_controller.h"
#include "platform/animation/animator.h"
#include "platform/core/runtime.h"
#include "platform/store/player_prefs.h"

namespace vh {
namespace {

namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60.0;  // s

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = fs::temp_directory_path() / ("vh-levels-bench-" + std::to_string(rd()));
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The game on its content, in "Gameplay" with "CurrentLevel" = level.
struct Game {
  explicit Game(int level) {
    GameOptions options;
    options.dataDir = dir.path();
    options.echoLog = false;
    rt = CreateGameRuntime(options, LoadGameContent(VH_CONTENT_DIR));
    PlayerPrefs::SetInt("CurrentLevel", level);
    rt->LoadSceneNow("Gameplay");
  }
  void Run(double seconds) {
    for (double t = 0; t < seconds; t += kFrame) rt->Step(kFrame);
  }
  template <class T>
  T& Find() {
    T* c = rt->FindObjectOfType<T>();
    if (!c) throw std::runtime_error("the level's controller is not active");
    return *c;
  }

  TempDir dir;
  std::unique_ptr<Runtime> rt;
};

// Steps frames, counting the heap allocations they make.
void MeasureFrames(benchmark::State& state, Game& game) {
  std::uint64_t allocations = 0, frames = 0;
  for (auto _ : state) {
    const std::uint64_t before = vh_bench::Allocations();
    game.rt->Step(kFrame);
    allocations += vh_bench::Allocations() - before;
    ++frames;
  }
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

}  // namespace
}  // namespace vh
