/*
 * Each enable starts a coroutine that waits, then switches StartCutscene off. Nothing here
 * switches it on, so it must already be active to be seen.
 */
#include "shell/task_manager.h"

#include "platform/core/reflection.h"

namespace vh {

void TaskManager::OnEnable() { StartCoroutine(CloseCutsceneLater()); }

Routine TaskManager::CloseCutsceneLater() {
  co_await Wait(kCutsceneSeconds);
  StartCutscene->SetActive(false);
}

void RegisterTaskManager() {
  auto& r = TypeRegistry::Get();
  r.Register<TaskManager>("TaskManager").Field("StartCutscene", &TaskManager::StartCutscene);
}

}  // namespace vh
