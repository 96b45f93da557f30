#pragma once
// A named key of the progress store with its value type and the value a read returns when the key is
// missing. The game's keys are declared once (shell/store_keys.h; the plugin's own in plugin/base/store_keys.h); PlayerPrefs takes them
// directly, so a key is spelled in one place and read only under the type it is written with.
#include <cstdint>
#include <string_view>

namespace vh {

template <class T>
struct StoreKey {
  std::string_view name;
  T fallback{};  // what a read returns on a fresh install
};

using IntKey = StoreKey<std::int32_t>;
using FloatKey = StoreKey<float>;
using StringKey = StoreKey<std::string_view>;

}  // namespace vh
