// Fuzzes the real game content: every file of content/ is loaded into memory once; each input
// replaces one of them (the first byte picks which, the rest is its new text), and the game's
// level scene is built with the game's subsystems and played for 2 s. Bad content is a ContentError; nothing crashes, hangs or
// leaks, whichever file is damaged.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/common/game_setup.h"
#include "platform/core/content.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace fs = std::filesystem;

namespace {

const std::map<std::string, std::string>& GameFiles() {
  static const std::map<std::string, std::string> files = [] {
    std::map<std::string, std::string> out;
    const fs::path root = vh::DefaultContentDir();
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      if (!e.is_regular_file() || e.path().extension() != ".json") continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::stringstream ss;
      ss << in.rdbuf();
      out[fs::relative(e.path(), root).generic_string()] = ss.str();
    }
    return out;
  }();
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool once = [] {
    vh::RegisterAllTypes();
    vh::LogSink::Get().SetEchoToStderr(false);
    vh::LogSink::Get().SetCapacity(200);
    return true;
  }();
  (void)once;
  if (size == 0) return 0;
  std::map<std::string, std::string> files = GameFiles();
  if (files.empty()) __builtin_trap();
  auto it = files.begin();
  std::advance(it, data[0] % files.size());
  it->second.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  static const fs::path dataDir = [] {
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string tmpl = (base / "vh-level-fuzz-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) __builtin_trap();
    return fs::path(tmpl);
  }();
  for (const auto& entry : fs::directory_iterator(dataDir)) fs::remove_all(entry.path());
  try {
    auto content = vh::Content::LoadFromMemory(files);
    vh::GameOptions o;
    o.dataDir = dataDir;
    o.echoLog = false;
    auto rt = vh::CreateGameRuntime(o, content);
    rt->LoadSceneNow("Gameplay");
    for (int i = 0; i < 120; ++i) rt->Step(1.0 / 60.0);
  } catch (const vh::ContentError&) {
  }
  return 0;
}
