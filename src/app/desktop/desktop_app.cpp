#include "app/desktop/desktop_app.h"

#include <SDL.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/common/game_setup.h"
#include "app/desktop/ad_overlay.h"
#include "app/desktop/audio_mixer.h"
#include "app/desktop/debug_overlay.h"
#include "app/desktop/font.h"
#include "app/desktop/gl.h"
#include "app/desktop/picture_probe.h"
#include "app/desktop/render_target.h"
#include "app/desktop/scene_renderer.h"
#include "app/desktop/startup_work.h"
#include "app/desktop/ui_renderer.h"
#include "app/desktop/window.h"
#include "app/sim/runner.h"
#include "platform/core/content.h"
#include "platform/core/runtime.h"
#include "platform/core/text.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"

#ifndef VH_FONT_FILE
#define VH_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace vh::desktop {
namespace {

// Off-screen runs advance by this fixed step whatever the real speed, so 60 frames make one second
// of game time on any machine.
constexpr double kFixedFrame = 1.0 / 60.0;  // s, off-screen frames
constexpr double kMaxFrame = 0.1;           // s, the longest real frame the game is told about

std::filesystem::path FontFile() {
  // The environment wins over the compiled-in path, but an empty value counts as unset.
  if (const char* env = std::getenv("VH_FONT_FILE"); env && *env) return env;
  return VH_FONT_FILE;
}

}  // namespace

DesktopApp::DesktopApp(DesktopOptions options, WallClock::time_point processStart)
    : o_(std::move(options)), processStart_(processStart) {}

DesktopApp::~DesktopApp() {
  startup_.reset();  // its thread ends before anything it could still be waiting on
  // GL objects go before the context.
  debug_.reset();
  ads_.reset();
  ui_.reset();
  scene_.reset();
  font_.reset();
  target_.reset();
  audio_.reset();
  window_.reset();
  SDL_Quit();
}

int DesktopApp::Run() {
  if (int code = Open(); code >= 0) return code;
  if (!o_.scripts.empty()) {
    int code = RunScripts();
    return code == 0 && recordingLost_ ? 2 : code;  // a recording asked for and not made whole
  }

  recordNext_ = o_.record;
  for (;;) {
    std::unique_ptr<Runtime> rt = StartGame();
    int code = RunLoop(*rt);
    StopRecording(*rt);
    if (code == 0 && recordingLost_) code = 2;
    Detach();
    if (!restart_) return code;
    restart_ = false;
    quit_ = false;
  }
}

int DesktopApp::Open() {
  // The content, the font's atlas and the runtime are made on another thread while this one opens
  // the window and its GL context (startup_work.h). What is said, and in which order, is what a
  // start-up in one thread says: the content's errors first, then the window's.
  std::filesystem::path contentDir = o_.contentDir.empty() ? DefaultContentDir() : o_.contentDir;
  std::optional<GameOptions> game;
#ifndef __EMSCRIPTEN__  // the page makes its runtime when it starts the game, as before
  if (o_.scripts.empty()) game = StartOptions();  // a scripted run's runner makes its own runtime
#endif
  startup_ = std::make_unique<StartupWork>(contentDir, FontFile(), game);

  std::string windowError;
  try {
    WindowOptions w;
    w.size = o_.windowSize;
    w.hidden = o_.offscreen();
#ifndef __EMSCRIPTEN__  // the page's canvas is there from the start
    w.showLater = !o_.offscreen();  // not until the content is known to be good
#endif
    w.vsync = !o_.offscreen();
    window_ = std::make_unique<Window>(w);
  } catch (const std::exception& e) {
    windowError = e.what();
  }
  if (int code = TakeContent(contentDir); code >= 0) return code;

  auto noWindow = [](const char* what) {
    std::fprintf(stderr,
                 "hearts: %s\nhearts: the desktop needs a display with OpenGL 3.3 (or xvfb-run); "
                 "hearts-sim plays headless\n",
                 what);
    return 3;
  };
  FontAtlas atlas;
  try {
    if (!windowError.empty()) throw std::runtime_error(windowError);
    if (o_.offscreen()) target_ = std::make_unique<RenderTarget>(o_.windowSize);
    atlas = startup_->TakeFont();
  } catch (const std::exception& e) {
    return noWindow(e.what());
  }
  audio_ = std::make_unique<AudioMixer>(!o_.mute && !o_.offscreen());
  if (!o_.quiet)
    std::fprintf(stderr, "hearts: %s video, %s%s\n", window_->videoDriver().c_str(), window_->glDescription().c_str(),
                 o_.offscreen() ? ", off-screen" : "");
  // The log is the runtime's from here on: it is made while the GL side gets ready.
  startup_->Go();
  try {
    if (!o_.offscreen()) window_->Show();
    font_ = std::make_unique<Font>(std::move(atlas));
    scene_ = std::make_unique<SceneRenderer>();
    ui_ = std::make_unique<UiRenderer>(*font_);
    ads_ = std::make_unique<AdOverlay>();
    debug_ = std::make_unique<DebugOverlay>(window_->sdl(), window_->glContext());
  } catch (const std::exception& e) {
    return noWindow(e.what());
  }
  debug_->SetOpen(o_.debugOverlay);
  return -1;
}

int DesktopApp::TakeContent(const std::filesystem::path& contentDir) {
  try {
    content_ = startup_->TakeContent();
  } catch (const ContentError& e) {
    // Messages name the file relative to the folder, except where the folder itself is in them.
    const std::string dir = (contentDir / "").string(), what = e.what();
    std::fprintf(stderr, "hearts: content error: %s\n", MessageText(what.rfind(dir, 0) == 0 ? what : dir + what).c_str());
    return 2;
  }
  if (!o_.startScene.empty() && !content_->HasScene(o_.startScene)) {
    std::fprintf(stderr, "hearts: --start: no scene named '%s'\n", o_.startScene.c_str());
    return 2;
  }
  return -1;
}

GameOptions DesktopApp::StartOptions() const {
  GameOptions g;
  g.contentDir = o_.contentDir.empty() ? DefaultContentDir() : o_.contentDir;
  g.dataDir = o_.dataDir;
  g.seed = o_.seed;
  g.echoLog = !o_.quiet;
  return g;
}

std::unique_ptr<Runtime> DesktopApp::StartGame() {
  // The first start takes the runtime made while the window opened; a restart makes its own.
  std::unique_ptr<Runtime> rt =
      startup_ && startup_->hasRuntime() ? startup_->TakeRuntime() : CreateGameRuntime(StartOptions(), content_);
  startup_.reset();
  rt->LoadSceneNow(o_.startScene.empty() ? content_->bootScene() : o_.startScene);
  if (!recordNext_.empty()) {
    const bool started = recordNumbered_ ? recorder_.StartNumbered(recordNext_, *rt, o_.seed, o_.startScene)
                                         : recorder_.Start(recordNext_, *rt, o_.seed, o_.startScene);
    if (!started) recordingLost_ = true;
    if (started && !o_.quiet) std::fprintf(stderr, "hearts: recording into %s\n", recorder_.file().string().c_str());
    recordNext_.clear();
    recordNumbered_ = false;
  }
  return rt;
}

int DesktopApp::RunScripts() {
  sim::RunnerOptions r;
  r.dataDir = o_.dataDir.empty() ? DefaultDataDir() : o_.dataDir;
  r.contentDir = o_.contentDir;
  r.startScene = o_.startScene;
  r.seed = o_.seed;
  r.quiet = o_.quiet;
  r.scripts = o_.scripts;
  r.afterFrame = [this] {
    if (!AfterFrame(Runtime::Current())) throw Quit{};
  };
  r.beforeFrame = [this](double dt) {
    Runtime& rt = Runtime::Current();
    if (!o_.record.empty() && !recordTried_) {
      recordTried_ = true;  // a file that cannot be written is said once, not every frame
      std::uint64_t seed = o_.seed;
      if (!recorder_.Start(o_.record, rt, seed, rt.sceneName())) recordingLost_ = true;
    }
    recorder_.BeforeFrame(rt, dt);
  };
  sim::ScenarioRunner runner(r);
  // Whatever happens, the desktop ends the recording and lets go of the runner's runtime before the
  // runner ends it.
  struct DetachAtEnd {
    DesktopApp& app;
    sim::ScenarioRunner& runner;
    ~DetachAtEnd() {
      if (app.recorder_.recording()) app.StopRecording(runner.runtime());
      app.Detach();
    }
  } detach{*this, runner};
  try {
    runner.Run();
  } catch (const Quit&) {
    return exitCode_;
  } catch (const sim::ExpectationFailed& e) {
    std::fprintf(stderr, "hearts: FAILED %s\n", MessageText(e.what()).c_str());
    return 1;
  } catch (const sim::ScriptError& e) {
    std::fprintf(stderr, "hearts: %s\n", MessageText(e.what()).c_str());
    return 2;
  }
  Runtime& rt = runner.runtime();
  if (!o_.screenshot.empty() && !o_.at) {
    // The picture of the state the scripts left: draw the last frame again and write it.
    Render(rt);
    return TakeScreenshot(rt, o_.screenshot, true) ? 0 : 2;
  }
  if (!o_.quiet && !o_.offscreen()) std::fprintf(stderr, "hearts: the scripts are done; playing on\n");
  return RunLoop(rt);
}

void DesktopApp::Detach() {
  if (!attached_) return;
  // Takes back the pointer to urls_, which belongs to this object.
  if (auto* device = attached_->GetSubsystem<Device>()) device->SetUrlOpener(nullptr);
  attached_ = nullptr;
}

int DesktopApp::RunLoop(Runtime& rt) {
  WallClock::time_point last = WallClock::now();
  while (!quit_) {
    WallClock::time_point now = WallClock::now();
    double elapsed = std::chrono::duration<double>(now - last).count();
    last = now;
    if (!Frame(rt, elapsed)) break;
  }
  rt.SendApplicationQuit();  // the game saves what it saves on quit (the main menu's store save)
  return exitCode_;
}

bool DesktopApp::Frame(Runtime& rt, double elapsed) {
  if (quit_) return false;
  if (background_ || (!o_.offscreen() && (SDL_GetWindowFlags(window_->sdl()) & SDL_WINDOW_MINIMIZED))) {
    // Minimised is the app in the background: no frame runs and game time stands still, while
    // wall-clock time (the SDKs' timers, ad expiry) goes on. Restoring brings the frames back.
    rt.PassRealTime(elapsed);
    recorder_.PassRealTime(elapsed);
    PumpEvents(rt);
    if (!background_) SDL_WaitEventTimeout(nullptr, 100);
    return !quit_;
  }
  double dt = o_.offscreen() ? kFixedFrame : std::min(kMaxFrame, elapsed);
  WallClock::time_point t0 = WallClock::now();
  recorder_.BeforeFrame(rt, dt);
  rt.Step(dt);
  stepMs_ = MsBetween(t0, WallClock::now());
  return AfterFrame(rt);
}

void DesktopApp::SetBackground(Runtime& rt, bool background) {
  auto* device = rt.GetSubsystem<Device>();
  if (!device || background == background_) return;
  background_ = background;
  if (Input* input = rt.GetSubsystem<Input>()) input_.ReleaseAll(*input);
  device->SetAppPaused(background);
  recorder_.Line(background ? "app background" : "app foreground");
}

void DesktopApp::Attach(Runtime& rt) {
  attached_ = &rt;
  if (auto* device = rt.GetSubsystem<Device>()) device->SetUrlOpener(&urls_);
  // The callback reads attached_ when it is called instead of keeping rt, so after Detach it adds
  // no rows and touches no dead runtime.
  debug_->SetAdRows([this](std::vector<AdUnitRow>& out) {
    if (attached_) AdOverlay::Rows(*attached_, out);
  });
  // Pacing starts afresh, so time spent before the runtime was attached is not treated as being
  // late.
  nextFrame_ = WallClock::now();
}

bool DesktopApp::AfterFrame(Runtime& rt) {
  WallClock::time_point renderStart = WallClock::now();
  if (attached_ != &rt) Attach(rt);
  if (auto* device = rt.GetSubsystem<Device>()) shake_.Update(device->vibrations(), rt.clock().time);
  switch (haptics_.Update(HapticCues::Read(rt))) {
    case HapticPulse::Light: shake_.Pulse(ScreenShake::kLight, rt.clock().time); break;
    case HapticPulse::Strong: shake_.Pulse(1.0f, rt.clock().time); break;
    case HapticPulse::None: break;
  }
  audio_->Update(rt);
  urls_.Reap();
  PumpEvents(rt);
  Render(rt);

  bool shotDue = !o_.screenshot.empty() && o_.at && rt.clock().time >= *o_.at - 1e-9;
  if (shotDue) {
    if (!TakeScreenshot(rt, o_.screenshot, true)) exitCode_ = 2;
    done_ = true;
  } else if (!o_.offscreen()) {
    window_->Swap();
    if (o_.coldStart && !coldStartMs_) ReportColdStart();
  } else {
    glFinish();  // a measured frame includes the GPU's work
  }
  WallClock::time_point end = WallClock::now();
  if (!coldStartMs_) {
    coldStartMs_ = MsBetween(processStart_, end);
    if (!o_.quiet) std::fprintf(stderr, "hearts: first frame %.1f ms after start\n", *coldStartMs_);
  }
  double renderMs = MsBetween(renderStart, end);
  double frameMs = frameStart_ == WallClock::time_point{} ? stepMs_ + renderMs : MsBetween(frameStart_, end);
  frameStart_ = end;
  stats_.Add(stepMs_, renderMs, frameMs);
  stepMs_ = 0.0;

  if (o_.measure && rt.clock().time >= *o_.measure - 1e-9) {
    std::printf("hearts measured run: %.2f s of game time in scene %s, %dx%d off-screen\n", rt.clock().time,
                rt.sceneName().c_str(), o_.windowSize.x, o_.windowSize.y);
    std::printf("cold start to first frame: %.1f ms\n%s", *coldStartMs_, stats_.Summary().c_str());
    done_ = true;
  }
  if (done_) quit_ = true;
  if (!quit_) Pace();
  return !quit_;
}

void DesktopApp::ReportColdStart() {
  // The wall clock, so that whoever spawned the process can take its own time from just before the
  // exec; the figure from main leaves out the loader and everything before main.
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::printf("hearts cold start: first frame swapped at %lld.%09ld s (CLOCK_REALTIME), %.1f ms after main\n",
              static_cast<long long>(now.tv_sec), now.tv_nsec, MsBetween(processStart_, WallClock::now()));
  std::fflush(stdout);
  done_ = true;
}

void DesktopApp::Pace() {
  if (o_.offscreen() || o_.fpsCap <= 0) return;
  auto period = std::chrono::duration_cast<WallClock::duration>(std::chrono::duration<double>(1.0 / o_.fpsCap));
  // The deadline moves by whole periods rather than from the present, so small oversleeps do not
  // add up. At a cap of 50 each deadline is 20 ms after the last.
  nextFrame_ += period;
  WallClock::time_point now = WallClock::now();
  // More than one period late drops the debt; otherwise a long stall would be followed by a burst
  // of frames with no wait.
  if (nextFrame_ < now - period) nextFrame_ = now;  // fell behind: do not try to catch up
  if (nextFrame_ > now) std::this_thread::sleep_until(nextFrame_);
}

nlohmann::json DesktopApp::Probe(Runtime& rt, const std::vector<std::string>& paths) const {
  return ProbePicture(rt, paths, Mapping(rt).box, PictureTarget());
}

PictureMapping DesktopApp::Mapping(Runtime& rt) const {
  PictureMapping m;
  m.drawable = PictureTarget();
  m.screenSize = rt.config().screenSize;
  // The box keeps the game's aspect ratio inside the drawable; drawing, pointer input and probes
  // share it, so they agree on where the picture lies.
  m.box = Letterbox::Fit(m.drawable, m.screenSize.x / m.screenSize.y);
  m.pixelRatio = o_.offscreen() ? glm::vec2(1.0f) : window_->pixelRatio();
  return m;
}

glm::ivec2 DesktopApp::PictureTarget() const { return target_ ? target_->size() : window_->drawableSize(); }

void DesktopApp::PumpEvents(Runtime& rt) {
  Input* input = rt.GetSubsystem<Input>();
  PictureMapping map = Mapping(rt);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      quit_ = true;
      continue;
    }
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
      if (e.key.keysym.scancode == SDL_SCANCODE_F1) {
        debug_->Toggle();
        if (input) input_.ReleaseAll(*input);
        continue;
      }
      if (e.key.keysym.scancode == SDL_SCANCODE_F2) {
        ToggleRecording(rt);
        continue;
      }
      if (e.key.keysym.scancode == SDL_SCANCODE_F12) {
        std::filesystem::path dir = rt.config().dataDir / "screenshots";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        glm::ivec2 size = PictureTarget();
        if (target_) target_->Bind();
        else glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glFinish();
        std::filesystem::path shot = WriteNumberedPng(dir, "hearts-", size, ReadFramebuffer({0, 0}, size));
        if (!shot.empty() && !o_.quiet) std::fprintf(stderr, "hearts: wrote %s at %.3f s\n", shot.string().c_str(), rt.clock().time);
        continue;
      }
    }
    if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && input) input_.ReleaseAll(*input);
      // Minimising the window is the phone's home button: the app goes to the background, and
      // coming back brings it to the foreground (where the plugin shows its app-open ad).
      if (auto* device = rt.GetSubsystem<Device>()) {
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          device->SetAppPaused(true);
          recorder_.Line("app background");
        }
        if (e.window.event == SDL_WINDOWEVENT_RESTORED && device->appPaused()) {
          device->SetAppPaused(false);
          recorder_.Line("app foreground");
        }
      }
    }
    if (debug_->Handle(e)) continue;
    if (!input) continue;
    // A press on an ad goes to the ad: a full-screen ad covers the whole game, a banner its own rect.
    bool press = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN;
    if (press) {
      bool inside = false;
      glm::vec2 screen =
          e.type == SDL_MOUSEBUTTONDOWN
              ? map.box.ToScreen(glm::vec2(e.button.x, e.button.y) * map.pixelRatio, map.drawable, map.screenSize, &inside)
              : map.box.ToScreen(glm::vec2(e.tfinger.x, e.tfinger.y) * glm::vec2(map.drawable), map.drawable,
                                 map.screenSize, &inside);
      if (inside) {
        bool adShown = ads_->Covers(rt);
        if (ads_->Press(rt, Canvas::ScreenToCanvas(rt, screen))) {
          if (adShown && !ads_->Covers(rt)) recorder_.Line("ad-close");
          continue;
        }
      }
    }
    input_.Handle(e, map, *input);
  }
}

void DesktopApp::StopRecording(Runtime& rt) {
  if (!recorder_.recording()) return;
  if (recorder_.Stop(rt)) {
    if (!o_.quiet) std::fprintf(stderr, "hearts: recorded %s\n", recorder_.file().string().c_str());
  } else {
    std::fprintf(stderr, "hearts: the recording %s is incomplete\n", recorder_.file().string().c_str());
    recordingLost_ = true;
  }
}

void DesktopApp::ToggleRecording(Runtime& rt) {
  if (recorder_.recording()) {
    StopRecording(rt);
    return;
  }
  if (!o_.scripts.empty()) return;  // a scripted run records with --record from its first frame
  // A replay starts from the first scene with the store as it is, so the recording starts there:
  // the game starts again (the quit saves what it saves) and records from its first frame.
  recordNext_ = rt.config().dataDir / "recordings";
  recordNumbered_ = true;
  restart_ = true;
  quit_ = true;
}

void DesktopApp::Render(Runtime& rt) {
  PictureMapping map = Mapping(rt);
  if (target_) target_->Bind();
  else glBindFramebuffer(GL_FRAMEBUFFER, 0);

  // Clearing obeys the scissor box, so it has to be off for the bars around the picture to turn
  // black as well.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, map.drawable.x, map.drawable.y);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  // The picture, shaken by a haptic pulse: slightly enlarged while it shakes so no edge shows.
  glm::vec2 origin(map.box.origin), size(map.box.size);
  double now = rt.clock().time;
  if (shake_.active(now)) {
    // A width of 1000 becomes 1030 and moves back by 15, so the picture stays centred with 15
    // pixels to spare on each side for the shake.
    glm::vec2 grow = size * 0.03f;
    origin += shake_.Offset(now, size.y) - grow * 0.5f;
    size += grow;
  }
  glEnable(GL_SCISSOR_TEST);
  // The scissor keeps to the resting box, so the enlarged picture does not spill into the bars.
  glScissor(map.box.origin.x, map.box.origin.y, map.box.size.x, map.box.size.y);
  glViewport(static_cast<GLint>(origin.x), static_cast<GLint>(origin.y), static_cast<GLsizei>(size.x),
             static_cast<GLsizei>(size.y));

  scene_->Draw(rt);
  std::optional<glm::vec2> hover;
  // No hover while the overlay is open, so the game's controls do not react to a pointer that is
  // working in the overlay.
  if (auto p = input_.pointer(); p && !debug_->open()) hover = Canvas::ScreenToCanvas(rt, *p);
  ui_->Draw(rt, hover);
  UiBatch& batch = ui_->batch();
  // Ads are drawn in a batch of their own after the UI, so they lie on top of it.
  batch.Begin(rt.config().canvasSize, font_->texture());
  ads_->Draw(rt, batch, *font_, hover);
  // Flushed while the picture's scissor and viewport still hold, since both change right after.
  batch.Flush();
  glDisable(GL_SCISSOR_TEST);

  // The overlay uses the whole drawable, bars included, and is not shaken.
  glViewport(0, 0, map.drawable.x, map.drawable.y);
  debug_->SetRecording(recorder_.recording()
                           ? recorder_.file().string() + "  (" + std::to_string(recorder_.frames()) + " frames; F2 stops)"
                           : std::string());
  debug_->Draw(rt, stats_.lastFrameMs());
}

bool DesktopApp::TakeScreenshot(Runtime& rt, const std::filesystem::path& file, bool withProbes) {
  glm::ivec2 size = PictureTarget();
  if (target_) target_->Bind();
  else glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glFinish();
  std::vector<std::uint8_t> rgb = ReadFramebuffer({0, 0}, size);
  if (!WritePng(file, size, rgb)) return false;
  if (withProbes && !o_.probes.empty()) {
    nlohmann::json j = ProbePicture(rt, o_.probes, Mapping(rt).box, size);
    std::filesystem::path jf = file;
    // The extension is added, not replaced: shot.png gets shot.png.json beside it.
    jf += ".json";
    std::ofstream out(jf);
    // Invalid UTF-8 in a string is replaced; the default handler would throw in the middle of the
    // run.
    out << j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    // Tested after writing, which also catches a file that could not be opened, because such a
    // stream is already in a failed state.
    if (!out) {
      std::fprintf(stderr, "hearts: cannot write %s\n", jf.string().c_str());
      return false;
    }
  }
  if (!o_.quiet) std::fprintf(stderr, "hearts: wrote %s at %.3f s\n", file.string().c_str(), rt.clock().time);
  return true;
}

}  // namespace vh::desktop
