/*
 * Turns options and loaded content into a ready runtime. Types are registered first, then the data
 * directory and the process-wide log are prepared, and after that the runtime is built and its
 * subsystems attached. Both content loading and runtime creation register the types themselves, so
 * neither relies on the other having run. The content is passed in as a shared const object, so
 * the caller chooses the folder and loads it beforehand.
 */
#include "app/common/game_setup.h"

#include <cstdlib>

#include "app/common/ad_cover_check.h"
#include "app/common/text_layout_check.h"
#include "app/common/ad_debugger.h"
#include "plugin/ads/ads_report.h"
#include "plugin/ads/ads_types.h"
#include "plugin/ads/internet_checker.h"
#include "app/common/store_subsystem.h"
#include "levels/level_types.h"
#include "platform/animation/animation_types.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/audio_types.h"
#include "platform/core/core_types.h"
#include "platform/device/device.h"
#include "platform/sim/ad_networks.h"
#include "platform/sim/firebase_sim.h"
#include "platform/sim/solar_engine_sim.h"
#include "platform/input/input.h"
#include "platform/path/path_types.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/physics_world.h"
#include "platform/render/render_types.h"
#include "platform/ui/ui_types.h"
#include "plugin/services/services_types.h"
#include "shell/shell_types.h"
#include "toolkit/toolkit_types.h"

#ifndef VH_CONTENT_DIR
#define VH_CONTENT_DIR "content"
#endif

namespace vh {

void RegisterAllTypes() {
  // Once per process: a type registered again would rebuild the descriptions that components,
  // delayed calls and bindings point at.
  static bool registered = false;
  if (registered) return;
  // Set before the calls below, so a nested call would return at once instead of registering
  // twice.
  registered = true;
  RegisterCoreTypes();
  VelmoraPlugin::RegisterInternetChecker();
  // Types of the other areas, one line each.
  RegisterPhysicsTypes();
  RegisterAnimationTypes();
  RegisterRenderTypes();
  RegisterAudioTypes();
  RegisterPathTypes();
  RegisterUiTypes();
  RegisterServicesTypes();
  RegisterShellTypes();
  RegisterToolkitTypes();
  RegisterLevelTypes();
  RegisterAdsTypes();
}

std::filesystem::path DefaultContentDir() {
  // An empty variable counts as unset.
  if (const char* env = std::getenv("VH_CONTENT_DIR"); env && *env) return env;
  return VH_CONTENT_DIR;
}

std::filesystem::path DefaultDataDir() {
  // XDG_DATA_HOME=/data gives /data/velmora-hearts; with neither variable usable, the folder is
  // made under the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "velmora-hearts";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "velmora-hearts";
  return std::filesystem::current_path() / "velmora-data";
}

namespace {

// settings.json "log": {"memoryLines": N, "fileBytes": B}; a missing or bad value keeps the default.
void ApplyLogSettings(const nlohmann::json& settings) {
  LogSink& log = LogSink::Get();
  // The sink outlives a single runtime, so starting from the defaults also undoes what an earlier
  // runtime's settings had set.
  std::size_t lines = LogSink::kDefaultCapacity;
  std::uintmax_t bytes = LogSink::kDefaultFileLimit;
  if (settings.is_object() && settings.contains("log") && settings["log"].is_object()) {
    const auto& l = settings["log"];
    // Negative, fractional and quoted numbers fail the unsigned test: {"memoryLines": 500,
    // "fileBytes": -1} gives 500 lines and the default file limit. The contains() test must come
    // first, because operator[] on a const object requires the key to exist.
    if (l.contains("memoryLines") && l["memoryLines"].is_number_unsigned()) lines = l["memoryLines"].get<std::size_t>();
    if (l.contains("fileBytes") && l["fileBytes"].is_number_unsigned()) bytes = l["fileBytes"].get<std::uintmax_t>();
  }
  if (log.capacity() != lines) log.SetCapacity(lines);
  log.SetFileLimit(bytes);
}

}  // namespace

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
  // The error code keeps a failure from throwing here, so start-up goes on without the folder.
  std::filesystem::create_directories(config.dataDir, ec);
  LogSink::Get().SetEchoToStderr(options.echoLog);
  // Has to run before content is moved into the runtime below, where the pointer becomes null and
  // the settings would be lost. Null content means default log limits.
  ApplyLogSettings(content ? content->settings() : nlohmann::json());
  LogSink::Get().SetFile(config.dataDir / "hearts.log");
  // Subsystems keep references to the runtime; it lives on the heap, so its address holds when the
  // pointer is returned.
  auto rt = std::make_unique<Runtime>(config, std::move(content));
  rt->AddSubsystem(std::make_unique<Device>(*rt));
  // Subsystems of the other areas, one line each.
  rt->AddSubsystem(std::make_unique<PhysicsWorld>(*rt));
  rt->AddSubsystem(std::make_unique<AudioSystem>(*rt));
  // Its constructor opens the store and binds PlayerPrefs to it, so from here on preferences go to
  // this runtime's data.
  rt->AddSubsystem(std::make_unique<StoreSubsystem>(config.dataDir));
  rt->AddSubsystem(std::make_unique<sim::FirebaseSim>(*rt));
  rt->AddSubsystem(std::make_unique<sim::SolarEngineSim>(*rt));
  rt->AddSubsystem(std::make_unique<Input>(*rt));
  sim::AttachAdNetworkSimulations(*rt);
  VelmoraPlugin::AttachAdsReport(*rt);
  rt->AddSubsystem(std::make_unique<AdDebugReport>(*rt));
  rt->AddSubsystem(std::make_unique<AdCoverReport>(*rt));
  rt->AddSubsystem(std::make_unique<TextLayoutReport>(*rt));
  return rt;
}

}  // namespace vh
