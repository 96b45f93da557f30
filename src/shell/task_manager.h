#pragma once
// Closes a level's start cutscene 5 s after each enable. Disabling it first stops the wait.
#include "platform/core/runtime.h"

namespace vh {

class TaskManager : public Component {
 public:
  static constexpr float kCutsceneSeconds = 5.0f;  // s

  Ref<GameObject> StartCutscene;

  void OnEnable() override;

 private:
  Routine CloseCutsceneLater();
};

// Registers TaskManager with the type registry.
void RegisterTaskManager();

}  // namespace vh
