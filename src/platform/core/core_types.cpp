/*
 * Registers the component type first, then the transform types.
 */
#include "platform/core/core_types.h"

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace vh {

void RegisterCoreTypes() {
  RegisterComponent();
  RegisterTransform();
}

}  // namespace vh
