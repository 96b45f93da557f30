#pragma once
// Engine-style static access to the player's saved progress, as the game scripts use it:
//   PlayerPrefs::Set(keys::Cash, cash); PlayerPrefs::Get(keys::Volume, 0.75f);  (keys: shell/store_keys.h, plugin/base/store_keys.h)
// Calls go to the ProgressStore bound with Bind (the runtime binds the one on the data directory at
// start-up). With nothing bound, the first call binds a process-wide in-memory store, so game code
// can be unit-tested without a data directory. Main thread only, like the store itself.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/store_key.h"

namespace vh {

class ProgressStore;

class PlayerPrefs {
 public:
  PlayerPrefs() = delete;

  static std::int32_t GetInt(std::string_view key);
  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue);
  static float GetFloat(std::string_view key);
  static float GetFloat(std::string_view key, float defaultValue);
  static std::string GetString(std::string_view key);
  static std::string GetString(std::string_view key, std::string_view defaultValue);
  static bool HasKey(std::string_view key);

  static void SetInt(std::string_view key, std::int32_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static void Save();

  // Typed keys: the key's own fallback, and a compile error when a key is read or written under
  // another type than its own.
  static std::int32_t Get(const IntKey& key) { return GetInt(key.name, key.fallback); }
  static float Get(const FloatKey& key) { return GetFloat(key.name, key.fallback); }
  static float Get(const FloatKey& key, float defaultValue) { return GetFloat(key.name, defaultValue); }
  static std::string Get(const StringKey& key) { return GetString(key.name, key.fallback); }
  static bool Has(const IntKey& key) { return HasKey(key.name); }
  static bool Has(const FloatKey& key) { return HasKey(key.name); }
  static bool Has(const StringKey& key) { return HasKey(key.name); }
  static void Set(const IntKey& key, std::int32_t value) { SetInt(key.name, value); }
  static void Set(const FloatKey& key, float value) { SetFloat(key.name, value); }
  static void Set(const StringKey& key, std::string_view value) { SetString(key.name, value); }

  // Routes the calls to `store` (not owned; it must outlive the binding). nullptr unbinds, and the
  // next call falls back to the process-wide in-memory store.
  static void Bind(ProgressStore* store);
  // The store calls go to, or nullptr while nothing is bound and no call has been made yet.
  static ProgressStore* Bound();

 private:
  static ProgressStore& Store();
};

}  // namespace vh
