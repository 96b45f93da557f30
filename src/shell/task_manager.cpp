/*
 * Each enable starts its own timed routine, which ends by deactivating StartCutscene.
 */
#include "shell/task_manager.h"

namespace vh {

void TaskManager::OnEnable() { StartCoroutine(CloseCutsceneLater()); }

Routine TaskManager::CloseCutsceneLater() {
  co_await Wait(kCutsceneSeconds);
  StartCutscene->SetActive(false);
}

}  // namespace vh
