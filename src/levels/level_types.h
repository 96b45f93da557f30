#pragma once
// Registers the level controllers and their scene utilities with the type registry, under the
// game's class names, with every field and handler the levels list.
namespace vh {

void RegisterLevelTypes();

// One registration a family of levels, each in its own file (levels/<family>_types.cpp).
void RegisterKissFamilyTypes();  // the rig-posed, stairs, tower, grab-hand, heart-drop and gift-choice levels and the scene utilities
void RegisterWatcherFamilyTypes();  // the sneak, watched-kiss and father's-view levels
void RegisterStoryFamilyTypes();  // the phone chat, hangout chat and cinema ticket levels
void RegisterMotionFamilyTypes();  // the car, paper plane, flower walk and gift packing levels

}  // namespace vh
