#pragma once
// Registers the ad plugin's component types: the sixteen units, both managers, the buttons and the
// in-game hooks.
namespace vh {

void RegisterAdsTypes();

}  // namespace vh
