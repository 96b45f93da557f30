#pragma once
// Shows the current level's objective when the play button is tapped: one entry per level index.
#include <vector>

#include "platform/core/connection.h"
#include "platform/core/runtime.h"

namespace vh {

class Button;

class ObjectiveManager : public Component {
 public:
  std::vector<Ref<GameObject>> objectives;  // one per level index
  Ref<Button> playButton;
  int currentLevel = 0;  // "CurrentLevel", copied when the script starts

  void Start() override;
  void OnDestroy() override;

  void OnPlayButtonTapped();
  // Switches objectives[level] on and every other entry off; a level outside the list changes
  // nothing but a warning.
  void ShowObjectiveForLevel(int level);

 private:
  Connection play_;  // the play button's click, until the manager goes
};

// Registers ObjectiveManager with the type registry.
void RegisterObjectiveManager();

}  // namespace vh
