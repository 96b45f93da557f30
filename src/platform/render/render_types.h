#pragma once
// Registers the rendering components (Camera, MeshFilter, MeshRenderer, Material, LineRenderer,
// ParticleSystem) with their fields and handlers, so that content can create and configure them.
namespace vh {

void RegisterRenderTypes();

}  // namespace vh
