#pragma once
// What the game benchmarks share: a temporary data folder, and the game started as a player starts
// it (the boot scene and the ad start-up scene run until the menu is up, so their surviving objects
// are there), then the store prepared and a scene loaded; buttons worked as the runner works them.
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include "app/common/game_setup.h"
#include "platform/core/runtime.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/button.h"
#include "shell/store_keys.h"

namespace vh::bench {

namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60.0;  // s

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = fs::temp_directory_path() / ("vh-bench-" + std::to_string(rd()));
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

// The game on its content as a player starts it: the boot scene and the ad start-up scene run until
// the menu is up (their surviving objects stay), then the store is prepared and `scene` loaded.
struct Game {
  template <class Prepare>
  Game(Prepare prepare, const char* scene) {
    GameOptions options;
    options.dataDir = dir.path();
    options.echoLog = false;
    rt = CreateGameRuntime(options, LoadGameContent(VH_CONTENT_DIR));
    rt->LoadSceneNow(rt->content()->bootScene());
    for (double t = 0; rt->sceneName() != "MainMenu" && t < 30.0; t += kFrame) rt->Step(kFrame);
    if (rt->sceneName() != "MainMenu") throw std::runtime_error("the game did not reach the menu");
    prepare();
    rt->LoadSceneNow(scene);
  }
  explicit Game(int level) : Game([level] { PlayerPrefs::Set(keys::CurrentLevel, level); }, "Gameplay") {}
  void Run(double seconds) {
    for (double t = 0; t < seconds; t += kFrame) rt->Step(kFrame);
  }
  template <class T>
  T& Find() {
    T* c = rt->FindObjectOfType<T>();
    if (!c) throw std::runtime_error("the level's controller is not active");
    return *c;
  }
  // The active, interactable button at path, or nullptr.
  Button* UsableButton(const std::string& path) {
    GameObject* go = rt->FindByPath(path);
    auto* b = go ? go->GetComponent<Button>() : nullptr;
    return b && go->activeInHierarchy() && b->isActiveAndEnabled() && b->interactable ? b : nullptr;
  }
  bool Tap(const std::string& path) {
    Button* b = UsableButton(path);
    if (!b) return false;
    b->OnPointerDown(glm::vec2(0.0f));
    b->OnPointerUp();
    b->OnPointerClick();
    return true;
  }
  bool Press(const std::string& path) {
    Button* b = UsableButton(path);
    return b && b->OnPointerDown(glm::vec2(0.0f));
  }

  TempDir dir;
  std::unique_ptr<Runtime> rt;
};

}  // namespace vh::bench
