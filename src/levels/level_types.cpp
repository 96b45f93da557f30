/*
 * Gathers the level registrations into one call; order counts, because a Ref field takes its
 * target type's name as it stands at that moment.
 */
#include "levels/level_types.h"

#include "levels/boy_hang_kiss.h"
#include "levels/camera_transform_manager.h"
#include "levels/girl_animation_event_reciever.h"
#include "levels/kiss_controller.h"

namespace vh {

void RegisterLevelTypes() {
  RegisterKissController();
  RegisterCameraTransformManager();
  RegisterGirlAnimationEventReciever();
  RegisterBoyHangKiss();
  RegisterKissFamilyTypes();
  RegisterWatcherFamilyTypes();
  RegisterStoryFamilyTypes();
  RegisterMotionFamilyTypes();
}

}  // namespace vh
