#pragma once
// Registers the component types of the game shell: scene flow, result screens, main menu,
// objectives and the special date.

namespace vh {

void RegisterShellTypes();

}  // namespace vh
