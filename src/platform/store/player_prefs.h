#pragma once
// Engine-style static access to the player's saved progress, as the game scripts use it:
//   PlayerPrefs::SetInt("Hearts", hearts); PlayerPrefs::GetFloat("Volume", 0.75f);
// Calls go to the ProgressStore bound with Bind (the runtime binds the one on the data directory at
// start-up). With nothing bound, the first call binds a process-wide in-memory store, so game code
// can be unit-tested without a data directory. Main thread only, like the store itself.
#include <cstdint>
#include <string>
#include <string_view>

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

  // Routes the calls to `store` (not owned; it must outlive the binding). nullptr unbinds, and the
  // next call falls back to the process-wide in-memory store.
  static void Bind(ProgressStore* store);
  // The store calls go to, or nullptr while nothing is bound and no call has been made yet.
  static ProgressStore* Bound();

 private:
  static ProgressStore& Store();
};

}  // namespace vh
