#include "toolkit/kit_types.h"

#include "toolkit/fov_mechanic.h"
#include "toolkit/path_followers.h"
#include "toolkit/playground.h"
#include "toolkit/projectile_character.h"
#include "toolkit/shooting_mechanic.h"
#include "toolkit/top_down_movers.h"

namespace vh {

void RegisterKitTypes() {
  // The top-down spotting and shooter kit.
  RegisterFOVMechanic();
  RegisterShootingMechanic();
  RegisterTopDownMovers();
  // The charged throw, the drawn path and pointer followers, the playground.
  RegisterProjectileCharacter();
  RegisterPathFollowers();
  RegisterPlayground();
}

}  // namespace vh
