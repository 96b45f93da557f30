#pragma once
// The plugin's own key of the progress store, with its type and the value a read returns on a fresh
// install: the ad manager writes "FirstTime" (the menu reads it too). The game's keys live with the
// game (shell/store_keys.h). Code reads and writes the store through these names only
// (PlayerPrefs::Get(keys::FirstTime)), so a misspelt key is a compile error rather than a silent default.
#include "platform/store/store_key.h"

namespace vh::keys {

inline constexpr IntKey FirstTime{"FirstTime", 0};          // 1 once the app has been opened before

}  // namespace vh::keys
