#pragma once
// Registers the level controllers and their scene utilities with the type registry, under the
// game's class names, with every field and handler the levels list.
namespace vh {

void RegisterLevelTypes();

}  // namespace vh
