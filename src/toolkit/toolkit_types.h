#pragma once
// Registers the toolkit's component types ("VisionConeWatcher") with the type registry. The kiss
// meter, the celebration sequence and the vision cone are pieces that level controllers hold; each
// controller registers their members under its own class name (AddKissMeterMembers,
// AddCelebrationMembers, AddVisionConeMembers).
namespace vh {

void RegisterToolkitTypes();

}  // namespace vh
