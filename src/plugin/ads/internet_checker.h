#pragma once
// The connectivity test every ad load runs first. It reads the device's reachability state and sends
// no request.
#include "plugin/base/singelton.h"

namespace vh::VelmoraPlugin {

class InternetChecker final : public Singelton<InternetChecker> {
 public:
  bool debug = false;  // turns the log lines on

  [[nodiscard]] bool IsInternetAvailable();
  void Log(std::string_view message) const;
};

void RegisterInternetChecker();

}  // namespace vh::VelmoraPlugin
