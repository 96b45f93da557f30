#pragma once
// Opens a URL with the desktop's handler: xdg-open started directly (posix_spawnp) with the URL as
// its only argument, so no shell ever reads it. Device::OpenURL has already accepted the URL.
#include <sys/types.h>

#include <vector>

#include "platform/device/device.h"

namespace vh::desktop {

#ifdef __EMSCRIPTEN__
// In the browser: the URL opens in a new tab (window.open, without a handle back to this page).
class PageUrlOpener final : public UrlOpener {
 public:
  bool Open(const std::string& url) override;
  void Reap() {}
};
using HostUrlOpener = PageUrlOpener;
#else
class XdgUrlOpener final : public UrlOpener {
 public:
  ~XdgUrlOpener() override { Reap(); }
  bool Open(const std::string& url) override;
  // Collects openers that have finished (they are not waited for when started).
  void Reap();

 private:
  std::vector<pid_t> children_;
};
using HostUrlOpener = XdgUrlOpener;
#endif

}  // namespace vh::desktop
