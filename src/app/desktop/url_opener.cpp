#include "app/desktop/url_opener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The URL goes to the page as a string argument, never as script text.
EM_JS(void, vh_open_tab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener,noreferrer"); });

namespace vh::desktop {

bool PageUrlOpener::Open(const std::string& url) {
  // With noopener the call returns no handle even when the tab opens: there is no failure to report.
  vh_open_tab(url.c_str());
  return true;
}

}  // namespace vh::desktop
#else
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "platform/core/log.h"

extern char** environ;

namespace vh::desktop {

bool XdgUrlOpener::Open(const std::string& url) {
  Reap();
  // The argument array needs writable char pointers, hence the local copies.
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  // posix_spawnp returns the error number itself, so errno is not consulted.
  if (rc != 0) {
    Debug::LogWarningf("Cannot start xdg-open: {}", std::strerror(rc));
    return false;
  }
  children_.push_back(pid);
  return true;
}

void XdgUrlOpener::Reap() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    // A result of 0 means still running, and the id is kept.
    return waitpid(pid, &status, WNOHANG) != 0;  // finished, or not ours any more
  });
}

}  // namespace vh::desktop
#endif
