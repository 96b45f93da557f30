// Fuzzes one content file at a time through the loader the game uses for it: the input becomes
// that file of a small content folder on disk, which is loaded and checked, then read by the file's
// own consumer (which copies the parsed JSON as the game does). Bad files are ContentErrors; nothing
// crashes, hangs or leaks. Built once per file (VH_FUZZ_FILE, VH_FUZZ_KIND) by fuzz/CMakeLists.txt.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/common/game_setup.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/content.h"
#include "platform/core/runtime.h"
#include "platform/render/material.h"
#include "platform/sim/ad_network_hub.h"
#include "platform/sim/remote_config_file.h"

namespace fs = std::filesystem;

namespace {

enum Kind { Settings, Project, Animator, MaterialFile, Clips, RemoteConfig, AdNetworks };

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const char* kProject = R"({ "scenes": ["Main"], "layers": { "UI": 5 } })";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path dir = [] {
    vh::RegisterAllTypes();
    vh::LogSink::Get().SetEchoToStderr(false);
    vh::LogSink::Get().SetCapacity(100);
    std::string tmpl = (fs::temp_directory_path() / "vh-content-fuzz-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) __builtin_trap();
    fs::path d = tmpl;
    Write(d / "project.json", kProject);
    Write(d / "scenes/Main.json", R"({ "objects": [] })");
    Write(d / "settings.json", Read(vh::DefaultContentDir() / "settings.json"));
    Write(d / "audio/clips.json", Read(vh::DefaultContentDir() / "audio/clips.json"));
    return d;
  }();
  const std::string input(reinterpret_cast<const char*>(data), size);
  Write(dir / VH_FUZZ_FILE, input);
  try {
    auto content = vh::Content::Load(dir);
    switch (VH_FUZZ_KIND) {
      case Settings: {
        // The services read their settings while the game runtime starts.
        vh::GameOptions options;
        options.dataDir = dir / "data";
        options.echoLog = false;
        auto rt = vh::CreateGameRuntime(options, content);
        nlohmann::json copy = content->settings();  // as the services copy their section
        (void)copy.dump();
        break;
      }
      case Project: break;
      case Animator: (void)vh::AnimatorController::Load(*content, "Fuzz"); break;
      case MaterialFile: {
        vh::Runtime rt(vh::RuntimeConfig{}, content);
        vh::Material::Create("Standard")->LoadAsset("Fuzz");
        break;
      }
      case Clips: (void)vh::AudioClipTable::For(*content); break;
      case RemoteConfig: (void)vh::sim::RemoteConfigValuesOf(content->ReadJson("remote_config.json"), "remote_config.json"); break;
      case AdNetworks:
        (void)vh::sim::AdSimConfig::FromJson(content->ReadJson(vh::sim::AdNetworkHub::kConfigFile),
                                             vh::sim::AdNetworkHub::kConfigFile);
        break;
    }
  } catch (const vh::ContentError&) {
  }
  if (VH_FUZZ_KIND == Project) Write(dir / "project.json", kProject);
  if (VH_FUZZ_KIND == Settings) fs::remove_all(dir / "data");
  return 0;
}
