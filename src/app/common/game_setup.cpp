#include "app/common/game_setup.h"

#include <cstdlib>

#include "ads/internet_checker.h"
#include "app/common/example_components.h"
#include "platform/core/core_types.h"
#include "platform/device/device.h"

#ifndef VH_CONTENT_DIR
#define VH_CONTENT_DIR "content"
#endif

namespace vh {

void RegisterAllTypes() {
  RegisterCoreTypes();
  RegisterExampleComponents();
  VelmoraPlugin::RegisterInternetChecker();
  // Types of the other areas, one line each.
}

std::filesystem::path DefaultContentDir() {
  if (const char* env = std::getenv("VH_CONTENT_DIR"); env && *env) return env;
  return VH_CONTENT_DIR;
}

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "velmora-hearts";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "velmora-hearts";
  return std::filesystem::current_path() / "velmora-data";
}

std::shared_ptr<const Content> LoadGameContent(const std::filesystem::path& dir) {
  RegisterAllTypes();
  return Content::Load(dir);
}

std::unique_ptr<Runtime> CreateGameRuntime(const GameOptions& options, std::shared_ptr<const Content> content) {
  RegisterAllTypes();
  RuntimeConfig config;
  config.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  config.seed = options.seed;
  std::error_code ec;
  std::filesystem::create_directories(config.dataDir, ec);
  LogSink::Get().SetEchoToStderr(options.echoLog);
  LogSink::Get().SetFile(config.dataDir / "hearts.log");
  auto rt = std::make_unique<Runtime>(config, std::move(content));
  rt->AddSubsystem(std::make_unique<Device>(*rt));
  // Subsystems of the other areas, one line each.
  return rt;
}

}  // namespace vh
