#pragma once
// The runner's --json view of the waterfall ("ads"): per unit its classification, its ids with the
// outcome of every request, Priority, AdReady, LoadingCycleRunning, fills, shows, rewards and
// revenue; and the managers' state.
#include <nlohmann/json.hpp>

#include "platform/core/subsystem.h"

namespace vh {
class Runtime;
}

namespace vh::VelmoraPlugin {

class AdsReport final : public Subsystem {
 public:
  explicit AdsReport(Runtime& rt) : runtime_(rt) {}
  void Report(nlohmann::json& out) const override;

 private:
  Runtime& runtime_;
};

// The units' and managers' state as the report writes it.
nlohmann::json DescribeAds(const Runtime& rt);

void AttachAdsReport(Runtime& rt);

}  // namespace vh::VelmoraPlugin
