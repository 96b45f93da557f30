#pragma once
// Start-up shared by the front ends and the tests: every component type registered, the content
// loaded and checked, and a runtime wired to the data directory and the simulated SDKs.
#include <filesystem>
#include <memory>

#include "platform/core/content.h"
#include "platform/core/runtime.h"

namespace vh {

struct GameOptions {
  std::filesystem::path contentDir;  // empty: the built-in content folder
  std::filesystem::path dataDir;     // empty: the user's data folder
  std::uint64_t seed = 1;
  bool echoLog = true;  // log lines to stderr
};

// Registers every component type of every layer. Idempotent.
void RegisterAllTypes();

// The built-in content folder (the source tree's content/, or VH_CONTENT_DIR in the environment).
std::filesystem::path DefaultContentDir();
// ~/.local/share/velmora-hearts (XDG_DATA_HOME respected).
std::filesystem::path DefaultDataDir();

// Loads and checks the content; throws ContentError naming the file and the place.
std::shared_ptr<const Content> LoadGameContent(const std::filesystem::path& dir);

// A runtime for the game: log file in the data directory, store and SDK simulations attached.
std::unique_ptr<Runtime> CreateGameRuntime(const GameOptions& options, std::shared_ptr<const Content> content);

}  // namespace vh
