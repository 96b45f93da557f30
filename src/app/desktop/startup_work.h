#pragma once
// The start-up's work that needs no window, done on a thread of its own while the main thread opens
// the window and its GL context: the content, then the font's atlas, then (once the main thread says
// so) the game's runtime with its log file and progress store.
//
// Nothing here touches GL, SDL or anything the main thread uses meanwhile; each result is handed
// over through a future, so the main thread sees it complete, and an exception thrown on the thread
// comes out of the call that asks for the result, as if the work had been done there. The runtime
// waits for Go() because it writes to the process-wide log: the main thread's own start-up lines
// (the audio output) go first, as in a start-up done in one thread. Under Emscripten (no threads)
// the same work runs in line, in the same order.
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <thread>

#include "app/common/game_setup.h"
#include "app/desktop/font.h"

namespace vh::desktop {

class StartupWork {
 public:
  // Starts the content and the font at once; the runtime (when `game` is given) waits for Go().
  StartupWork(std::filesystem::path contentDir, std::filesystem::path fontFile, std::optional<GameOptions> game);
  // Waits for the thread; a runtime made and not taken goes with it.
  ~StartupWork();
  StartupWork(const StartupWork&) = delete;
  StartupWork& operator=(const StartupWork&) = delete;

  // The content (waits for it); throws what LoadGameContent threw.
  std::shared_ptr<const Content> TakeContent();
  // The font's atlas (waits for it; only after TakeContent); throws what BakeFontAtlas threw.
  FontAtlas TakeFont();
  // Lets the runtime be made now; without a call (or after Cancel) it never is.
  void Go();
  void Cancel();
  // The runtime (waits for it; only after Go and only once); throws what CreateGameRuntime threw.
  std::unique_ptr<Runtime> TakeRuntime();
  // A runtime is being made (or made) and not yet taken.
  [[nodiscard]] bool hasRuntime() const { return game_.has_value() && went_ && !taken_; }

 private:
  void Run();
  void LoadAndBake();
  void MakeRuntime();

  std::filesystem::path contentDir_, fontFile_;
  std::optional<GameOptions> game_;
  std::shared_ptr<const Content> content_;  // the thread's, for the runtime
  std::promise<std::shared_ptr<const Content>> contentDone_;
  std::promise<FontAtlas> fontDone_;
  std::promise<bool> go_;  // true: make the runtime; false: do not
  std::promise<std::unique_ptr<Runtime>> runtimeDone_;
  std::future<std::shared_ptr<const Content>> contentResult_;
  std::future<FontAtlas> fontResult_;
  std::future<std::unique_ptr<Runtime>> runtimeResult_;
  std::future<bool> goResult_;  // the thread's end of go_
  bool said_ = false;   // Go or Cancel was called
  bool went_ = false;   // Go was
  bool taken_ = false;  // the runtime was taken
#ifndef __EMSCRIPTEN__
  std::thread thread_;
#endif
};

}  // namespace vh::desktop
