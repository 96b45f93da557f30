#include "app/common/store_subsystem.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/codec.h"
#include "platform/store/player_prefs.h"

namespace vh {

StoreSubsystem::StoreSubsystem(const std::filesystem::path& dataDir) {
  // A store that cannot use its file still works in memory for the session (it has logged why).
  if (dataDir.empty()) store_.OpenInMemory();
  else store_.Open(dataDir);
  previous_ = PlayerPrefs::Bound();
  PlayerPrefs::Bind(&store_);
}

StoreSubsystem::~StoreSubsystem() {
  if (PlayerPrefs::Bound() == &store_) PlayerPrefs::Bind(previous_);
  store_.Close();
}

void StoreSubsystem::Report(nlohmann::json& out) const { out["store"] = StoreAsJson(store_); }

nlohmann::json StoreAsJson(const ProgressStore& store) {
  nlohmann::json j = nlohmann::json::object();
  for (const std::string& key : store.Keys()) {
    switch (*store.TypeOf(key)) {
      case PrefType::Int:
        j[key] = store.GetInt(key);
        break;
      case PrefType::Float: {
        float f = store.GetFloat(key);
        // 0.2f as 0.2, not 0.20000000298: the float's shortest text, read back as a double.
        if (std::isfinite(f)) j[key] = ParseNumber(FormatFloat(f));
        else j[key] = FormatFloat(f);  // JSON has no NaN or infinity
        break;
      }
      case PrefType::String:
        j[key] = store.GetString(key);
        break;
    }
  }
  return j;
}

}  // namespace vh
