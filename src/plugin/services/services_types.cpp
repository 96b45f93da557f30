/*
 * Calls the registration functions of the three service components in turn; a further service adds
 * its own call here.
 */
#include "plugin/services/services_types.h"

#include "plugin/services/firebase_setup.h"
#include "plugin/services/remote_config.h"
#include "plugin/services/solar_engine_setup.h"

namespace vh {

void RegisterServicesTypes() {
  VelmoraPlugin::RegisterRemoteConfig();
  VelmoraPlugin::RegisterFirebaseSetup();
  VelmoraPlugin::RegisterSolarEngineSetup();
}

}  // namespace vh
