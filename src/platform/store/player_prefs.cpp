/*
 * Forwards each access to one process-wide current store, held in a pointer that Bind replaces.
 * The accessors reach it through Store(), which fills in the in-memory fallback when the pointer
 * is null. Rebinding switches to another store's values and copies nothing.
 */
#include "platform/store/player_prefs.h"

#include "platform/store/progress_store.h"

namespace vh {

namespace {

ProgressStore* g_bound = nullptr;

ProgressStore& InMemoryStore() {
  // Lives until the process ends, so values written here are found again after another store was
  // bound and unbound. It is opened on first use, and again if it has been closed since.
  static ProgressStore store;
  if (!store.IsOpen()) store.OpenInMemory();
  return store;
}

}  // namespace

ProgressStore& PlayerPrefs::Store() {
  // The fallback is remembered, so after even a plain read Bound() no longer returns nullptr.
  if (g_bound == nullptr) g_bound = &InMemoryStore();
  return *g_bound;
}

void PlayerPrefs::Bind(ProgressStore* store) { g_bound = store; }
ProgressStore* PlayerPrefs::Bound() { return g_bound; }

std::int32_t PlayerPrefs::GetInt(std::string_view key) { return Store().GetInt(key); }
std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
  return Store().GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key) { return Store().GetFloat(key); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
std::string PlayerPrefs::GetString(std::string_view key) { return Store().GetString(key); }
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}
bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) { Store().SetInt(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
void PlayerPrefs::Save() { Store().Save(); }

}  // namespace vh
