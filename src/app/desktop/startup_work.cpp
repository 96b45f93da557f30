/*
 * Loads the content, bakes the font atlas and then creates the runtime, passing each result or
 * exception through a promise. The constructor starts Run on a thread, which waits at goResult_
 * until Go or Cancel answers. Under Emscripten the constructor and Go do the work themselves.
 */
#include "app/desktop/startup_work.h"

#include <exception>
#include <utility>

namespace vh::desktop {

StartupWork::StartupWork(std::filesystem::path contentDir, std::filesystem::path fontFile,
                         std::optional<GameOptions> game)
    : contentDir_(std::move(contentDir)), fontFile_(std::move(fontFile)), game_(std::move(game)) {
  // The futures are taken before the thread starts, since Run reads goResult_.
  contentResult_ = contentDone_.get_future();
  fontResult_ = fontDone_.get_future();
  runtimeResult_ = runtimeDone_.get_future();
  goResult_ = go_.get_future();
#ifdef __EMSCRIPTEN__
  LoadAndBake();
#else
  thread_ = std::thread([this] { Run(); });
#endif
}

StartupWork::~StartupWork() {
  // Without an answer the thread could wait on goResult_ forever and the join below would hang.
  Cancel();
#ifndef __EMSCRIPTEN__
  if (thread_.joinable()) thread_.join();
#endif
}

void StartupWork::Run() {
  LoadAndBake();
  // With no options or no content the thread ends without waiting for an answer.
  if (!game_ || !content_ || !goResult_.get()) return;
  MakeRuntime();
}

void StartupWork::LoadAndBake() {
  try {
    content_ = LoadGameContent(contentDir_);
    contentDone_.set_value(content_);
  } catch (...) {
    contentDone_.set_exception(std::current_exception());
    return;  // no font either: the start-up ends at the content's error
  }
  try {
    fontDone_.set_value(BakeFontAtlas(fontFile_));
  } catch (...) {
    fontDone_.set_exception(std::current_exception());
  }
}

void StartupWork::MakeRuntime() {
  try {
    runtimeDone_.set_value(CreateGameRuntime(*game_, content_));
  } catch (...) {
    runtimeDone_.set_exception(std::current_exception());
  }
}

std::shared_ptr<const Content> StartupWork::TakeContent() { return contentResult_.get(); }

FontAtlas StartupWork::TakeFont() { return fontResult_.get(); }

void StartupWork::Go() {
  // Only the first of Go and Cancel counts; a second set_value on go_ would throw.
  if (said_) return;
  said_ = true;
  went_ = true;
#ifdef __EMSCRIPTEN__
  if (game_ && content_) MakeRuntime();
#else
  go_.set_value(true);
#endif
}

void StartupWork::Cancel() {
  if (said_) return;
  said_ = true;
#ifndef __EMSCRIPTEN__
  go_.set_value(false);
#endif
}

std::unique_ptr<Runtime> StartupWork::TakeRuntime() {
  taken_ = true;
  return runtimeResult_.get();
}

}  // namespace vh::desktop
