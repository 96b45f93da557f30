// hearts: Velmora Hearts in a window (SDL2 + OpenGL 3.3).
//   exit 0: ended normally; 1: a script expectation failed; 2: bad option, script or content;
//   3: no window could be opened (no display, no OpenGL 3.3).
#include <cstdio>
#include <stdexcept>

#include "app/desktop/desktop_app.h"
#include "app/desktop/desktop_options.h"

int main(int argc, char** argv) {
  auto start = vh::desktop::WallClock::now();
  vh::desktop::DesktopOptions options;
  try {
    options = vh::desktop::ParseDesktopOptions(argc, argv);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "hearts: %s\n%s", e.what(), vh::desktop::kDesktopUsage);
    return 2;
  }
  if (options.help) {
    std::fputs(vh::desktop::kDesktopUsage, stdout);
    return 0;
  }
  try {
    vh::desktop::DesktopApp app(std::move(options), start);
    return app.Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hearts: error: %s\n", e.what());
    return 2;
  }
}
