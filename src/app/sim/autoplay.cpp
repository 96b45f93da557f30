#include "app/sim/autoplay.h"

#include <cstdio>
#include <functional>
#include <map>

#include "app/common/text_layout_check.h"
#include "app/sim/autoplay_bots.h"
#include "app/sim/state_digest.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/canvas_group.h"
#include "shell/store_keys.h"

namespace vh::sim {

std::string Root(int level) { return "Level" + std::to_string(level); }

namespace {

constexpr int kLastLevel = 14;
constexpr int kGirlPrice = 100;  // girl 1, the cheapest

// The bots know each built level's controls; the controller class tells which bot plays.
const BotTable& Bots() {
  static const BotTable bots = [] {
    BotTable all;
    AddFirstLevelBots(all);
    AddKissFamilyBots(all);
    AddWatcherFamilyBots(all);
    AddStoryFamilyBots(all);
    AddMotionFamilyBots(all);
    return all;
  }();
  return bots;
}

// Bots that lose a level on purpose, for the levels that can be lost.
const BotTable& FailBots() {
  static const BotTable bots = [] {
    BotTable all;
    AddFailBots(all);
    return all;
  }();
  return bots;
}

class Autoplay {
 public:
  explicit Autoplay(const AutoplayOptions& o) : o_(o), runner_(WithTextCheck(o)) {}

  int Run() {
    Script("until-scene MainMenu 30\n");
    // A fresh install goes to Gameplay on its own; otherwise the play button opens it.
    if (Scene() == "MainMenu") Script("tap Canvas/PlayButton\n");
    Script("until-scene Gameplay 30\nframes 1\n");
    int code = 0;
    int regular = 0;
    while (regular < o_.levels) {
      LevelResult r = PlayLevel();
      bool date = r.root.rfind("Date", 0) == 0;
      results_.push_back(r);
      if (r.outcome != "won") {
        code = 1;
        break;
      }
      if (!date) ++regular;
      if (Active("Canvas/LevelCompletePanel/SpecialDate")) {
        TapAndAwaitLoad("Canvas/LevelCompletePanel/SpecialDate");  // the date comes due
        continue;
      }
      if (!date && PlayerPrefs::Get(keys::CurrentLevel) == kLastLevel) break;  // the last level: Next loads nothing
      if (regular >= o_.levels) break;
      TapAndAwaitLoad("Canvas/LevelCompletePanel/Next");
      if (!boughtGirl_ && PlayerPrefs::Get(keys::Cash) >= kGirlPrice) BuyGirl();
    }
    if (o_.checkText && !textProblems_.empty()) code = 1;
    Print(code);
    return code;
  }

 private:
  void Script(const std::string& text) { runner_.RunText(text, "autoplay"); }
  // A bot's attempt: its script, then the result panel. A script line that fails (a control not
  // where the bot expects it) makes the attempt "stuck", with the reason.
  std::string Attempt(const std::string& script) {
    try {
      Script(script);
    } catch (const ExpectationFailed& e) {
      std::printf("  bot: %s\n", e.what());
      return "stuck";
    }
    return AwaitResult();
  }
  [[nodiscard]] std::string Scene() { return runner_.runtime().sceneName(); }

  bool Active(const std::string& path) {
    GameObject* go = runner_.runtime().FindByPath(path);
    return go && go->activeInHierarchy();
  }

  // The active level root: a regular level, or a date level with the part of it that plays.
  std::string ActiveRoot() {
    for (int i = 0; i <= kLastLevel; ++i)
      if (Active(Root(i))) return Root(i);
    for (int d = 0; d < 3; ++d) {
      std::string date = "Date" + std::to_string(d);
      if (!Active(date)) continue;
      for (const char* part : {"/KissLevel", "/CarLevel"})
        if (Active(date + part)) return date + part;
      return date;
    }
    return "";
  }

  // The class of the bot that plays the level under root, or "" when no bot knows its controller.
  std::string ControllerOf(const std::string& root) {
    for (const auto& [name, bot] : Bots()) {
      const TypeInfo* t = TypeRegistry::Get().Find(name);
      if (!t) continue;
      bool found = false;
      runner_.runtime().ForEachObject([&](GameObject& go) {
        if (found || !go.activeInHierarchy() || !runner_.runtime().IsLive(go)) return;
        if (go.Path().rfind(root, 0) != 0) return;
        for (auto& c : go.components())
          if (c->type().IsA(*t)) found = true;
      });
      if (found) return name;
    }
    return "";
  }

  // The special date's question: accepted the first time (a rewarded video, watched to the end,
  // opens the kiss at the tower), declined after (the car). Skipped by the game itself once the
  // date was accepted ("DateLevel" = 1 opens the car at once).
  void AnswerDate(const std::string& date) {
    const std::string panel = date + "/Intro/Canvas/HangOutPanel";
    const double limit = runner_.runtime().clock().time + 10.0;
    while (!Active(panel) && !Active(date + "/KissLevel") && !Active(date + "/CarLevel") &&
           runner_.runtime().clock().time < limit)
      runner_.StepOnce();
    if (!Active(panel)) return;
    Script("wait 2.1\n");  // the bubbles pop in
    if (!acceptedDate_) {
      acceptedDate_ = true;
      Script("tap " + panel + "/Ofcourse\nwait 6\n");
    } else {
      Script("tap " + panel + "/NoThanks\nframes 1\n");
    }
  }

  // The fail panel is always active; it is up once its canvas group takes the pointer.
  bool FailShown() {
    GameObject* panel = runner_.runtime().FindByPath("Canvas/LevelFailPanel");
    auto* group = panel ? panel->GetComponent<CanvasGroup>() : nullptr;
    return group && panel->activeInHierarchy() && group->blocksRaycasts;
  }

  // Runs frames until the level's result panel is up (or 60 s pass); "won", "lost" or "stuck".
  std::string AwaitResult() {
    const double limit = runner_.runtime().clock().time + 60.0;
    while (runner_.runtime().clock().time < limit) {
      if (Active("Canvas/LevelCompletePanel/Next") || Active("Canvas/LevelCompletePanel/SpecialDate")) return "won";
      if (FailShown()) return "lost";
      runner_.StepOnce();
    }
    return "stuck";
  }

  void Retry() { TapAndAwaitLoad("Canvas/LevelFailPanel/Retry"); }

  LevelResult PlayLevel() {
    LevelResult r;
    const double start = runner_.runtime().clock().time;
    r.root = ActiveRoot();
    if (r.root == "Date0") {
      AnswerDate("Date0");
      r.root = ActiveRoot();
    }
    r.controller = ControllerOf(r.root);
    if (r.controller.empty()) {
      r.outcome = "not built";
      return r;
    }
    const int level = PlayerPrefs::Get(keys::CurrentLevel);
    auto fail = FailBots().find(r.controller);
    if (fail != FailBots().end()) {
      // Lose it once on purpose: the fail path is part of the game too.
      r.attempts = 1;
      std::string outcome = Attempt(fail->second(level));
      // (No date level is lost on purpose: a failed date is gone, its retry plays the regular level.)
      if (outcome == "lost") {
        r.failedOnPurpose = true;
        Retry();
      } else if (outcome == "won") {
        r.outcome = outcome;
        r.seconds = runner_.runtime().clock().time - start;
        return r;
      }
    }
    for (int i = 0; i <= o_.retries; ++i) {
      ++r.attempts;
      r.outcome = Attempt(Bots().at(r.controller)(level));
      if (r.outcome != "lost" || i == o_.retries) break;
      Retry();
    }
    r.seconds = runner_.runtime().clock().time - start;
    return r;
  }

  // Taps a button that loads Gameplay (or the menu) after its loading screen, and waits for it.
  void TapAndAwaitLoad(const std::string& path) {
    std::uint64_t loads = runner_.runtime().sceneLoadCount();
    Script("tap " + path + "\n");
    const double limit = runner_.runtime().clock().time + 30.0;
    while (runner_.runtime().sceneLoadCount() == loads && runner_.runtime().clock().time < limit) runner_.StepOnce();
    Script("frames 1\n");
  }

  // Home from the level just opened, the first girl bought in the shop, and back to the level.
  void BuyGirl() {
    if (!Active("Canvas/HUD/HomeBar/HomeButton")) return;  // a level that hides the way home
    TapAndAwaitLoad("Canvas/HUD/HomeBar/HomeButton");
    Script("until-scene MainMenu 10\nframes 1\ntap Canvas/GirlsButton\ntap Canvas/GirlsPanel/Girl1/BuyButton\n");
    boughtGirl_ = PlayerPrefs::Get(keys::GirlUnlocked) == 1;
    std::printf("  menu: girl 1 %s, cash %d\n", boughtGirl_ ? "bought" : "not bought", PlayerPrefs::Get(keys::Cash));
    Script("tap Canvas/GirlsPanel/Girl1/ChooseButton\n");
    if (Active("Canvas/GirlsPanel")) Script("tap Canvas/GirlsPanel/CloseButton\n");
    Script("tap Canvas/PlayButton\nuntil-scene Gameplay 30\nframes 1\n");
  }

  RunnerOptions WithTextCheck(const AutoplayOptions& o) {
    RunnerOptions r = o.runner;
    if (o.checkText)
      r.afterFrame = [this] {
        if (++framesSinceCheck_ < kFramesBetweenChecks) return;
        framesSinceCheck_ = 0;
        CheckText();
      };
    return r;
  }

  // Each problem once, keyed by what it is, with the scene, level and time it was first met at.
  void CheckText() {
    Runtime& rt = runner_.runtime();
    std::string where = rt.sceneName();
    if (where == "Gameplay") where += " " + ActiveRoot();
    char at[32];
    std::snprintf(at, sizeof at, " at %.1f s", rt.clock().time);
    for (const nlohmann::json& o : ToJson(TextOverlaps(rt))) {
      std::string key = o["path"].get<std::string>() + " crosses " + o["kind"].get<std::string>() + " " +
                        o["with"].get<std::string>();
      textProblems_.try_emplace(key, where + at + ": " + o["rect"].dump() + " " + o["with_rect"].dump());
    }
    for (const nlohmann::json& c : ToJson(TextContrasts(rt, true))) {
      std::string key = c["path"].get<std::string>() + " reads " + c["ratio"].dump() + ":1 (needs " +
                        c["required"].dump() + ":1)";
      textProblems_.try_emplace(c["path"].get<std::string>() + " contrast",
                                where + at + ": " + key + " " + c["colour"].get<std::string>() + " on " +
                                    c["backdrop"].get<std::string>());
    }
  }

  void Print(int code) {
    if (o_.checkText) {
      std::printf("text check: %zu problems\n", textProblems_.size());
      for (const auto& [key, first] : textProblems_) std::printf("  %s\n      first: %s\n", key.c_str(), first.c_str());
    }
    std::printf("autoplay report\n");
    for (const auto& r : results_)
      std::printf("  %-18s %-28s %-9s attempts %d%s  %.1f s\n", r.root.c_str(),
                  r.controller.empty() ? "-" : r.controller.c_str(), r.outcome.c_str(), r.attempts,
                  r.failedOnPurpose ? " (lost once on purpose)" : "", r.seconds);
    int won = 0;
    for (const auto& r : results_) won += r.outcome == "won";
    std::printf("  %d of %zu levels won; Cash %d  heart %.1f  CurrentLevel %d  girl %d  game time %.1f s: %s\n", won,
                results_.size(), PlayerPrefs::Get(keys::Cash), static_cast<double>(PlayerPrefs::Get(keys::ImageFillValue)),
                PlayerPrefs::Get(keys::CurrentLevel), PlayerPrefs::Get(keys::GirlUnlocked), runner_.runtime().clock().time,
                code == 0 ? "ok" : "FAILED");
    // The end state's digest: two builds (native, WebAssembly) that played alike print the same one.
    std::printf("  digest %s\n", StateDigestHex(runner_.runtime()).c_str());
    std::fflush(stdout);
  }

  const AutoplayOptions& o_;
  ScenarioRunner runner_;
  std::vector<LevelResult> results_;
  bool boughtGirl_ = false;
  bool acceptedDate_ = false;
  static constexpr int kFramesBetweenChecks = 6;
  int framesSinceCheck_ = 0;
  std::map<std::string, std::string> textProblems_;  // what, where it was first met
};

}  // namespace

int RunAutoplay(const AutoplayOptions& options) {
  Autoplay bot(options);
  return bot.Run();
}

}  // namespace vh::sim
