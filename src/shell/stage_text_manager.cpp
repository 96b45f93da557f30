/*
 * Start reads the stored level and passes it to ShowObjectiveForLevel, which is also registered as
 * a handler and so can be called by name with another level.
 */
#include "shell/stage_text_manager.h"

#include <fmt/format.h>

#include "platform/core/reflection.h"
#include "platform/store/player_prefs.h"
#include "shell/store_keys.h"

namespace vh {

void StageTextManager::Start() {
  int level = PlayerPrefs::Get(keys::CurrentLevel);
  ShowObjectiveForLevel(level);
  // Printed even when the call above refused the level and showed nothing.
  Debug::Logf("Objective{}", level);
}

void StageTextManager::ShowObjectiveForLevel(int level) {
  // With 3 entries, levels 0 to 2 pass and 3 only warns; an empty list refuses every level.
  if (level < 0 || static_cast<std::size_t>(level) >= objectives.size()) {
    Debug::LogWarning("Level number is out of range or objectives not set.");
    return;
  }
  for (std::size_t i = 0; i < objectives.size(); ++i) {
    objectives[i]->SetActive(true);
    Debug::Logf("Objective Value{}", i);
  }
}

void RegisterStageTextManager() {
  auto& r = TypeRegistry::Get();
  r.Register<StageTextManager>("StageTextManager")
      .Field("objectives", &StageTextManager::objectives)
      .Handler("ShowObjectiveForLevel", &StageTextManager::ShowObjectiveForLevel);
}

}  // namespace vh
