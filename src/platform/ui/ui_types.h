#pragma once
// Registers the UI component types with the type registry: "Canvas", "Image", "Text", "Button",
// "Slider", "CanvasGroup", "ParticleImage", and their bases "Graphic" and "Selectable".
namespace vh {

void RegisterUiTypes();

}  // namespace vh
