#pragma once

namespace vh {
// Registers the runtime's own component types (Transform, RectTransform). Idempotent.
void RegisterCoreTypes();
}  // namespace vh
