#include "platform/sim/ad_networks.h"

#include "platform/core/runtime.h"
#include "platform/device/device.h"
#include "platform/sim/ad_network_hub.h"
#include "platform/sim/admob_sim.h"
#include "platform/sim/max_sim.h"

namespace vh::sim {

void AttachAdNetworkSimulations(Runtime& rt) {
  Device::Current();  // before the SDKs: AdMob's app-state notifier listens to it
  auto& hub = rt.AddSubsystem(std::make_unique<AdNetworkHub>(rt));
  rt.AddSubsystem(std::make_unique<AdMobSim>(rt, hub));
  rt.AddSubsystem(std::make_unique<MaxSim>(rt, hub));
}

}  // namespace vh::sim
