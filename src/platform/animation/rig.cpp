/*
 * Registers the two rig component types by name, each with one field.
 */
#include "platform/animation/rig.h"

#include "platform/core/reflection.h"

namespace vh {

void RegisterRig() {
  auto& r = TypeRegistry::Get();
  r.Register<Rig>("Rig").Field("weight", &Rig::weight);

  r.Register<RigBuilder>("RigBuilder").Field("rigs", &RigBuilder::rigs);
}

}  // namespace vh
