/*
 * Connects the play button to a handler that leaves one entry of the objective list active, chosen
 * by the level number read at start.
 */
#include "shell/objective_manager.h"

#include "platform/core/reflection.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/button.h"
#include "shell/store_keys.h"

namespace vh {

void ObjectiveManager::Start() {
  // Read once; later changes to the stored level do not reach this copy.
  currentLevel = PlayerPrefs::Get(keys::CurrentLevel);
  Ref<ObjectiveManager> self(this);
  // The callback holds a Ref and checks it on each click, so it does nothing once the manager no
  // longer resolves.
  play_ = playButton->onClick.Connect([self] {
    if (ObjectiveManager* m = self.get()) m->OnPlayButtonTapped();
  });
}

void ObjectiveManager::OnDestroy() { play_.Disconnect(); }

void ObjectiveManager::OnPlayButtonTapped() { ShowObjectiveForLevel(currentLevel); }

void ObjectiveManager::ShowObjectiveForLevel(int level) {
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (level < 0 || static_cast<std::size_t>(level) >= objectives.size()) {
    Debug::LogWarning("Level number is out of range or objectives not set.");
    return;
  }
  for (std::size_t i = 0; i < objectives.size(); ++i) objectives[i]->SetActive(i == static_cast<std::size_t>(level));
}

void RegisterObjectiveManager() {
  auto& r = TypeRegistry::Get();
  r.Register<ObjectiveManager>("ObjectiveManager")
      .Field("objectives", &ObjectiveManager::objectives)
      .Field("playButton", &ObjectiveManager::playButton)
      .Field("currentLevel", &ObjectiveManager::currentLevel)
      .Handler("OnPlayButtonTapped", &ObjectiveManager::OnPlayButtonTapped)
      .Handler("ShowObjectiveForLevel", &ObjectiveManager::ShowObjectiveForLevel);
}

}  // namespace vh
