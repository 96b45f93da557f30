/*
 * Holds the device state that scripts or a window set and the game reads, creating itself as a
 * subsystem on first use. Pause changes go out to the listeners and then to the runtime, while
 * URLs and vibrations are recorded for Report.
 */
#include "platform/device/device.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/runtime.h"

namespace vh {

Device& Device::Current() {
  Runtime& rt = Runtime::Current();
  if (auto* d = rt.GetSubsystem<Device>()) return *d;
  return rt.AddSubsystem(std::make_unique<Device>(rt));
}

void Device::SetAppPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  // The loop runs over a copy, so a listener may add or remove entries without upsetting the
  // iteration.
  auto listeners = pauseListeners_;
  for (auto& [user, fn] : listeners) fn(user, paused);
  runtime_.SendApplicationPause(paused);
}

void Device::RemovePauseListener(void* user) {
  std::erase_if(pauseListeners_, [user](const auto& l) { return l.first == user; });
}

bool Device::OpenURL(const std::string& url) {
  bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
  // Spaces, control characters and DEL are refused anywhere in the string. The unsigned type keeps
  // bytes above 0x7f from comparing as negative, so they pass.
  bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
  if (!web || !clean) {
    Debug::LogWarningf("OpenURL refused a link that is not a plain http(s) address");
    return false;
  }
  opened_.push_back(url);
  Debug::Logf("OpenURL {}", url);
  // The URL is already recorded at this point, whatever the opener returns; with no opener set the
  // call counts as a success.
  return opener_ ? opener_->Open(url) : true;
}

void Device::Vibrate() {
  if (haptics_) ++vibrations_;
}

void Device::Report(nlohmann::json& out) const {
  out["device"] = {{"reachability", static_cast<int>(reachability_)},
                   {"paused", paused_},
                   {"opened_urls", opened_},
                   {"vibrations", vibrations_},
                   {"haptics", haptics_}};
}

}  // namespace vh
