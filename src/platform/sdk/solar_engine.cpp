#include "platform/sdk/solar_engine.h"

namespace vh::sdk {
namespace {

// Stands in while no SDK is injected: accepts everything, calls back nothing, records nothing.
class InertSolarEngine final : public SolarEngine {
 public:
  void PreInitSeSDK(const std::string&) override {}
  void Initialize(const std::string&, const SEConfig&) override {}
  void TrackAdImpression(const AdImpressionAttributes&) override {}
};

SolarEngine* g_injected = nullptr;

}  // namespace

SolarEngine& SolarEngineSdk() {
  static InertSolarEngine inert;
  return g_injected ? *g_injected : inert;
}

void SetSolarEngineSdk(SolarEngine* sdk) { g_injected = sdk; }
SolarEngine* InjectedSolarEngineSdk() { return g_injected; }

}  // namespace vh::sdk
