#include "app/sim/autoplay.h"

#include "app/sim/autoplay_bots.h"

#include <cstdio>
#include <functional>
#include <map>

#include "platform/store/player_prefs.h"
#include "platform/ui/canvas_group.h"
#include "plugin/base/store_keys.h"

namespace vh::sim {

std::string Root(int level) { return "Level" + std::to_string(level); }

namespace {

// The bots know each built level's controls; the controller class tells which bot plays.
const std::map<std::string, Bot>& Bots() {
  static const std::map<std::string, Bot> bots = [] {
    std::map<std::string, Bot> all;
    AddFirstLevelBots(all);
    AddKissFamilyBots(all);
    AddWatcherFamilyBots(all);
    AddStoryFamilyBots(all);
    AddMotionFamilyBots(all);
    return all;
  }();
  return bots;
}

class Autoplay {
 public:
  explicit Autoplay(const AutoplayOptions& o) : o_(o), runner_(o.runner) {}

  int Run() {
    runner_.RunText("until-scene MainMenu 30\n", "autoplay");
    // A fresh install goes to Gameplay on its own; otherwise the play button opens it.
    if (runner_.runtime().sceneName() == "MainMenu") runner_.RunText("tap Canvas/PlayButton\n", "autoplay");
    runner_.RunText("until-scene Gameplay 30\nframes 1\n", "autoplay");
    int code = 0;
    for (int i = 0; i < o_.levels; ++i) {
      LevelResult r = PlayLevel();
      results_.push_back(r);
      if (r.outcome == "not built") break;
      if (r.outcome != "won") {
        code = 1;
        break;
      }
      if (i + 1 < o_.levels) Next();
    }
    Print();
    return code;
  }

 private:
  int CurrentLevel() const { return PlayerPrefs::Get(keys::CurrentLevel); }

  std::string ControllerOf(int level) {
    GameObject* root = runner_.runtime().FindByPath(Root(level));
    if (!root) return "";
    for (const auto& [name, bot] : Bots()) {
      const TypeInfo* t = TypeRegistry::Get().Find(name);
      bool found = false;
      runner_.runtime().ForEachObject([&](GameObject& go) {
        if (found || !go.activeInHierarchy() || !runner_.runtime().IsLive(go)) return;
        for (auto& c : go.components())
          if (c->type().IsA(*t) && go.Path().rfind(Root(level), 0) == 0) found = true;
      });
      if (found) return name;
    }
    return "";
  }

  bool Active(const char* path) {
    GameObject* go = runner_.runtime().FindByPath(path);
    return go && go->activeInHierarchy();
  }

  // The fail panel is always active; it is up once its canvas group takes the pointer.
  bool FailShown() {
    GameObject* panel = runner_.runtime().FindByPath("Canvas/LevelFailPanel");
    auto* group = panel ? panel->GetComponent<CanvasGroup>() : nullptr;
    return group && panel->activeInHierarchy() && group->blocksRaycasts;
  }

  // Runs frames until the level's result panel is up (or 30 s pass); "won", "lost" or "stuck".
  std::string AwaitResult() {
    const double limit = runner_.runtime().clock().time + 30.0;
    while (runner_.runtime().clock().time < limit) {
      if (Active("Canvas/LevelCompletePanel/Next")) return "won";
      if (FailShown()) return "lost";
      runner_.StepOnce();
    }
    return "stuck";
  }

  LevelResult PlayLevel() {
    LevelResult r;
    r.level = CurrentLevel();
    r.controller = ControllerOf(r.level);
    if (r.controller.empty()) {
      r.outcome = "not built";
      return r;
    }
    const double start = runner_.runtime().clock().time;
    for (r.attempts = 1; r.attempts <= 1 + o_.retries; ++r.attempts) {
      runner_.RunText(Bots().at(r.controller)(r.level), "autoplay");
      r.outcome = AwaitResult();
      if (r.outcome != "lost" || r.attempts > o_.retries) break;
      runner_.RunText("tap Canvas/LevelFailPanel/Retry\nwait 6\nframes 1\n", "autoplay");
    }
    if (r.attempts > 1 + o_.retries) r.attempts = 1 + o_.retries;
    r.seconds = runner_.runtime().clock().time - start;
    return r;
  }

  // The next button advances "CurrentLevel" and reloads Gameplay after its loading screen.
  void Next() {
    std::uint64_t loads = runner_.runtime().sceneLoadCount();
    runner_.RunText("tap Canvas/LevelCompletePanel/Next\n", "autoplay");
    const double limit = runner_.runtime().clock().time + 30.0;
    while (runner_.runtime().sceneLoadCount() == loads && runner_.runtime().clock().time < limit) runner_.StepOnce();
    runner_.RunText("frames 1\n", "autoplay");
  }

  void Print() {
    std::printf("autoplay report\n");
    for (const auto& r : results_)
      std::printf("  level %2d  %-16s %-10s attempts %d  %.1f s\n", r.level,
                  r.controller.empty() ? "-" : r.controller.c_str(), r.outcome.c_str(), r.attempts, r.seconds);
    std::printf("  Cash %d  heart %.1f  CurrentLevel %d  game time %.1f s\n", PlayerPrefs::Get(keys::Cash),
                static_cast<double>(PlayerPrefs::Get(keys::ImageFillValue)), PlayerPrefs::Get(keys::CurrentLevel),
                runner_.runtime().clock().time);
    std::fflush(stdout);
  }

  const AutoplayOptions& o_;
  ScenarioRunner runner_;
  std::vector<LevelResult> results_;
};

}  // namespace

int RunAutoplay(const AutoplayOptions& options) {
  Autoplay bot(options);
  return bot.Run();
}

}  // namespace vh::sim
