// Fuzzes the content loader with arbitrary scene files: it must refuse bad content with a
// ContentError, never crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "app/common/game_setup.h"
#include "app/examples/example_components.h"
#include "platform/core/content.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool once = [] {
    vh::RegisterAllTypes();
    vh::RegisterExampleTypes();  // the corpus uses the example components
    vh::LogSink::Get().SetEchoToStderr(false);
    vh::LogSink::Get().SetCapacity(100);
    return true;
  }();
  (void)once;
  std::string input(reinterpret_cast<const char*>(data), size);
  // The input is the scene; a second file after a NUL byte becomes an included file.
  std::string scene = input, included = "{}";
  if (auto nul = input.find('\0'); nul != std::string::npos) {
    scene = input.substr(0, nul);
    included = input.substr(nul + 1);
  }
  std::map<std::string, std::string> files = {
      {"project.json", R"({ "scenes": ["Main"], "templates": ["T"], "layers": { "UI": 5 } })"},
      {"scenes/Main.json", scene},
      {"templates/T.json", included},
      {"levels/a.json", included},
  };
  try {
    auto content = vh::Content::LoadFromMemory(files);
    vh::Runtime rt(vh::RuntimeConfig{}, content);
    rt.LoadSceneNow("Main");
    for (int i = 0; i < 3; ++i) rt.Step(1.0 / 60.0);
  } catch (const vh::ContentError&) {
  }
  return 0;
}
