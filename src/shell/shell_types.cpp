/*
 * Calls the registration function of each shell component in turn, so a caller needs one call and
 * none of the component headers. Each function lives with its own component and decides the names
 * it registers; a component left out of this list is not registered here.
 */
#include "shell/shell_types.h"

#include "shell/ads_initializer_load.h"
#include "shell/date_intro.h"
#include "shell/date_scenario.h"
#include "shell/game_play_manager.h"
#include "shell/level_complete_ui.h"
#include "shell/level_fail_ui.h"
#include "shell/level_manager.h"
#include "shell/main_menu_manager.h"
#include "shell/menu_polish.h"
#include "shell/objective_ending_events.h"
#include "shell/objective_manager.h"
#include "shell/stage_text_manager.h"
#include "shell/task_manager.h"

namespace vh {

void RegisterShellTypes() {
  RegisterAdsInitializerLoad();
  RegisterGamePlayManager();
  RegisterLevelManager();
  RegisterLevelCompleteUI();
  RegisterLevelFailUI();
  RegisterMainMenuManager();
  RegisterObjectiveManager();
  RegisterStageTextManager();
  RegisterTaskManager();
  RegisterObjectiveEndingEvents();
  RegisterSpecialDateIntro();
  RegisterSpecialDateScenario();
  RegisterMenuPolishTypes();
}

}  // namespace vh
