#pragma once
// Shows a level's stage texts when it starts. The level number only decides whether the list is
// shown at all, not which entry: every entry goes on.
#include <vector>

#include "platform/core/runtime.h"

namespace vh {

class StageTextManager : public Component {
 public:
  std::vector<Ref<GameObject>> objectives;

  void Start() override;

  // With level inside 0..size-1 switches every entry on, in index order; otherwise only a warning.
  void ShowObjectiveForLevel(int level);
};

// Registers StageTextManager with the type registry.
void RegisterStageTextManager();

}  // namespace vh
