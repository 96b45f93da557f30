#pragma once
// hearts: the game in a window. Owns the window, the renderers, the audio output, the input mapping,
// the ad overlay and the debug overlay, and runs the frame loop: real frame time in a window, a fixed
// 1/60 s off-screen (screenshots and measured runs), or the scenario runner's frames with --script.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/common/haptic_cues.h"
#include "app/desktop/desktop_options.h"
#include "app/desktop/frame_stats.h"
#include "app/desktop/input_mapper.h"
#include "app/desktop/letterbox.h"
#include "app/desktop/screen_shake.h"
#include "app/desktop/session_recorder.h"
#include "app/desktop/url_opener.h"

namespace vh {
class Content;
class Runtime;
struct GameOptions;
}  // namespace vh

namespace vh::desktop {

class AdOverlay;
class AudioMixer;
class DebugOverlay;
class Font;
class RenderTarget;
class SceneRenderer;
class StartupWork;
class UiRenderer;
class Window;

class DesktopApp {
 public:
  // processStart: when main() was entered, for the cold-start figure.
  DesktopApp(DesktopOptions options, WallClock::time_point processStart);
  ~DesktopApp();
  DesktopApp(const DesktopApp&) = delete;
  DesktopApp& operator=(const DesktopApp&) = delete;

  // 0: ended normally; 1: a script expectation failed; 2: bad option, script or content;
  // 3: no window could be opened.
  int Run();

  // For a host that drives the frames itself (the browser page calls one frame per animation frame):
  // Open loads the content and opens the window and renderers (-1 when it did, else Run's exit
  // code); StartGame creates the game at its first scene; Frame runs one pass of the loop after
  // `elapsed` s of wall time (false when the run ends); SetBackground sends the app to the
  // background (no frames, game time stands still) or brings it back.
  int Open();
  std::unique_ptr<Runtime> StartGame();
  bool Frame(Runtime& rt, double elapsed);
  void SetBackground(Runtime& rt, bool background);
  [[nodiscard]] int exitCode() const { return exitCode_; }
  // Where objects are on the drawn picture now (picture_probe.h), in drawable pixels.
  [[nodiscard]] nlohmann::json Probe(Runtime& rt, const std::vector<std::string>& paths) const;

 private:
  struct Quit {};  // thrown out of the runner's frames when the window closes or the run is done

  // The content from the start-up's thread, or the exit code of its error (-1: none).
  int TakeContent(const std::filesystem::path& contentDir);
  [[nodiscard]] GameOptions StartOptions() const;
  int RunScripts();
  int RunLoop(Runtime& rt);
  void Attach(Runtime& rt);
  // Lets go of the runtime (before it ends).
  void Detach();
  // After every frame of the runtime: audio, events, drawing, screenshot and measurement checks.
  // Returns false when the run should end.
  bool AfterFrame(Runtime& rt);
  void PumpEvents(Runtime& rt);
  void Render(Runtime& rt);
  bool TakeScreenshot(Runtime& rt, const std::filesystem::path& file, bool withProbes);
  [[nodiscard]] glm::ivec2 PictureTarget() const;
  [[nodiscard]] PictureMapping Mapping(Runtime& rt) const;
  void Pace();
  // --cold-start: prints when the first frame was swapped and ends the run.
  void ReportColdStart();
  // F2: stops the recording, or asks for a restart from the first scene that records.
  void ToggleRecording(Runtime& rt);
  // Ends the recording and says whether it was written whole.
  void StopRecording(Runtime& rt);

  DesktopOptions o_;
  WallClock::time_point processStart_;
  std::unique_ptr<StartupWork> startup_;  // until the first start has its runtime
  std::shared_ptr<const Content> content_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<RenderTarget> target_;
  std::unique_ptr<Font> font_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<AdOverlay> ads_;
  std::unique_ptr<AudioMixer> audio_;
  std::unique_ptr<DebugOverlay> debug_;
  InputMapper input_;
  ScreenShake shake_;
  HapticCues haptics_;  // the front end's own pulses: held buttons, result panels
  HostUrlOpener urls_;
  Runtime* attached_ = nullptr;
  SessionRecorder recorder_;
  std::filesystem::path recordNext_;  // record into this file (or folder, numbered) from the next (re)start
  bool recordNumbered_ = false;      // recordNext_ is a folder: the next free play-N.scn in it
  bool recordTried_ = false;         // --record of a scripted run was tried (once)
  bool recordingLost_ = false;       // a recording asked for could not be started or written whole: exit 2
  bool restart_ = false;              // the loop ends to start the game again

  FrameStats stats_;
  WallClock::time_point frameStart_{};
  WallClock::time_point nextFrame_{};
  double stepMs_ = 0.0;
  std::optional<double> coldStartMs_;
  bool quit_ = false;
  bool background_ = false;  // sent to the background by the host (a hidden browser tab)
  bool done_ = false;  // the screenshot or the measurement is taken
  int exitCode_ = 0;
};

}  // namespace vh::desktop
