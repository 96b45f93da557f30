/*
 * Gathers the registration of the remote config, Firebase and SolarEngine services into one call,
 * in that order.
 */
#include "services/services_types.h"

#include "services/firebase_setup.h"
#include "services/remote_config.h"
#include "services/solar_engine_setup.h"

namespace vh {

void RegisterServicesTypes() {
  VelmoraPlugin::RegisterRemoteConfig();
  VelmoraPlugin::RegisterFirebaseSetup();
  VelmoraPlugin::RegisterSolarEngineSetup();
}

}  // namespace vh
