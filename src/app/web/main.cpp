// hearts in a browser tab: the desktop front end (renderers, input mapping, overlays, audio) hosted
// by the page. The host owns only the loop, the canvas and where saves live: the browser calls one
// frame per animation frame, a hidden tab is the app in the background, and the data directory is
// in memory, with the progress store copied to IndexedDB within a second of a write (page/persist.js).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/desktop/desktop_app.h"
#include "app/desktop/desktop_options.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/sim/ad_network_hub.h"
#include "platform/store/player_prefs.h"
#include "shell/store_keys.h"

EM_JS(void, vh_page_ended, (int code), { if (Module.vhEnded) Module.vhEnded(code); });
EM_JS(void, vh_page_mount_saves, (), { Module.vhMountSaves(); });

namespace {

struct Host {
  std::unique_ptr<vh::desktop::DesktopApp> app;
  std::unique_ptr<vh::Runtime> rt;
  double lastMs = 0.0;  // performance.now() of the last pass
  bool hidden = false;
  bool running = false;
};
Host* host = nullptr;

double TakeElapsed() {
  double now = emscripten_get_now();
  double elapsed = (now - host->lastMs) / 1000.0;
  host->lastMs = now;
  return elapsed > 0.0 ? elapsed : 0.0;
}

void Tick() {
  if (!host->app->Frame(*host->rt, TakeElapsed())) {
    emscripten_cancel_main_loop();
    host->running = false;
    host->rt->SendApplicationQuit();
    vh_page_ended(host->app->exitCode());
  }
}

// A hidden tab gets no animation frames: the app is in the background, as a phone's app behind the
// home screen, and the time it spent there passes as wall time when it comes back.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (!host || !host->running || static_cast<bool>(e->hidden) == host->hidden) return EM_FALSE;
  host->hidden = e->hidden;
  if (e->hidden) {
    host->app->Frame(*host->rt, TakeElapsed());
    host->app->SetBackground(*host->rt, true);
  } else {
    host->app->Frame(*host->rt, TakeElapsed());  // in the background still: wall time only
    host->app->SetBackground(*host->rt, false);
  }
  return EM_FALSE;
}

}  // namespace

extern "C" {

// Called by the page once the saved data directory is back from IndexedDB.
EMSCRIPTEN_KEEPALIVE int vh_web_start() {
  std::vector<std::string> args = {"hearts", "--content", "/content", "--data-dir", "/data", "--size", "540x960"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  vh::desktop::DesktopOptions options =
      vh::desktop::ParseDesktopOptions(static_cast<int>(argv.size()), argv.data());
  options.fpsCap = 0;  // the browser paces the frames
  host->app = std::make_unique<vh::desktop::DesktopApp>(std::move(options), vh::desktop::WallClock::now());
  if (int code = host->app->Open(); code >= 0) return code;
  host->rt = host->app->StartGame();
  host->lastMs = emscripten_get_now();
  host->running = true;
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  emscripten_set_main_loop(Tick, 0, 0);
  return 0;
}

// A small hook for the page's tests: the scene, game time, whether a full-screen ad is up, and the
// stored progress; with paths, where those objects are on the picture (drawable pixels).
EMSCRIPTEN_KEEPALIVE const char* vh_web_state(const char* pathsJson) {
  static std::string out;
  nlohmann::json j;
  if (!host || !host->rt) return "{}";
  vh::Runtime& rt = *host->rt;
  j["scene"] = rt.sceneName();
  j["time"] = rt.clock().time;
  auto* hub = vh::sim::AdNetworkHub::Find(rt);
  j["adOnScreen"] = hub && hub->OnScreen();
  j["store"] = {{"CurrentLevel", vh::PlayerPrefs::Get(vh::keys::CurrentLevel)},
                {"Cash", vh::PlayerPrefs::Get(vh::keys::Cash)},
                {"ImageFillValue", vh::PlayerPrefs::Get(vh::keys::ImageFillValue)}};
  std::vector<std::string> paths;
  if (pathsJson && *pathsJson) {
    nlohmann::json p = nlohmann::json::parse(pathsJson, nullptr, false);
    if (p.is_array())
      for (auto& s : p)
        if (s.is_string()) paths.push_back(s.get<std::string>());
  }
  j["probe"] = host->app->Probe(rt, paths);
  out = j.dump();
  return out.c_str();
}

// One line in the game's log from the page (a save IndexedDB refused).
EMSCRIPTEN_KEEPALIVE void vh_web_note(const char* text) { vh::Debug::LogWarning(text ? text : ""); }

}  // extern "C"

int main() {
  host = new Host;
  // The page mounts the saves and calls vh_web_start when they are in (page/persist.js).
  vh_page_mount_saves();
  return 0;
}
