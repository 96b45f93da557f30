#pragma once
// Registers the component types of the services layer (remote config, analytics, attribution).

namespace vh {

void RegisterServicesTypes();

}  // namespace vh
