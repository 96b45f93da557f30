#include "levels/cinema_ticket_controller.h"
#include "levels/level14_hangout_management.h"
#include "levels/level3_manager.h"
#include "levels/level_types.h"

namespace vh {

// Registers the phone chat, hangout chat and cinema ticket levels.
void RegisterStoryFamilyTypes() {
  RegisterLevel3Manager();
  RegisterLevel14HangoutManagement();
  RegisterCinemaTicketController();
}

}  // namespace vh
