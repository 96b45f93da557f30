#pragma once
// Every key of the progress store that the game owns: its persistent state, each with its type and
// the value a read returns on a fresh install. Code reads and writes the store through these names
// only (PlayerPrefs::Get(keys::Cash)), so a misspelt key is a compile error rather than a silent
// default. The plugin's own key ("FirstTime") is declared below the game, in plugin/base, and is
// reachable through this header too.
#include "platform/store/store_key.h"
#include "plugin/base/store_keys.h"

namespace vh::keys {

inline constexpr IntKey CurrentLevel{"CurrentLevel", 0};    // regular level Gameplay plays next, 0..14
inline constexpr IntKey Cash{"Cash", 0};                    // coin balance
inline constexpr FloatKey ImageFillValue{"ImageFillValue", 0.0f};  // heart progress, 0..1 (+0.2 a win)
inline constexpr IntKey Isdate{"Isdate", 0};                // 1 while a date is due
inline constexpr IntKey DateLevel{"DateLevel", 0};          // date counter
inline constexpr IntKey FriendStatus{"FriendStatus", 0};    // full hearts reached so far
inline constexpr StringKey Friend{"Friend", ""};            // relationship status name
inline constexpr IntKey GirlUnlocked{"GirlUnlocked", 0};    // girl most recently bought, 1..3
inline constexpr IntKey GirlFriend{"GirlFriend", 0};        // girlfriend chosen, 1..4
inline constexpr IntKey Girl{"Girl", 0};                    // makes the buy buttons clickable
inline constexpr FloatKey Volume{"Volume", 0.0f};           // menu music, 0..1 (the menu reads 0.75 when missing)
inline constexpr IntKey SessionStart{"SessionStart", 0};    // 1 once "Session_Start" was logged
inline constexpr IntKey Vibration{"Vibration", 1};          // haptics: 1 on, 0 off; written only by the settings switch
inline constexpr IntKey Car{"Car", 0};                      // 1 once the car is unlocked (both car levels)
inline constexpr IntKey Mobile{"Mobile", 0};                // 1 once the phone is unlocked
inline constexpr IntKey Movie{"Movie", 0};                  // movie picked: 1 romantic, 2 thriller
inline constexpr IntKey Flowers{"Flowers", 0};              // flowers carried; kept between plays
inline constexpr IntKey Object{"Object", 0};                // gift items packed into the box
// The gift items' own states: 1 = not yet packed, 2 = packed. An item's tag names its key.
inline constexpr IntKey Letter{"Letter", 0};
inline constexpr IntKey Heart{"Heart", 0};
inline constexpr IntKey Cake1{"Cake1", 0};
inline constexpr IntKey Cake2{"Cake2", 0};
inline constexpr IntKey Chocolate{"Chocolate", 0};

}  // namespace vh::keys
