#pragma once
// Installs the simulated ad networks in a runtime: the shared hub (outcomes, delivery, screen), then
// AdMob and MAX. The plugin finds them through sdk::admob::Current() and sdk::max::Current().
namespace vh {
class Runtime;
}

namespace vh::sim {

// Throws ContentError when content/sim/ad_networks.json is malformed.
void AttachAdNetworkSimulations(Runtime& rt);

}  // namespace vh::sim
