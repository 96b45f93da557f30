/*
 * Runs the render components' separate registration functions one after another behind a single
 * call; nothing is discovered automatically, so a new component's function must be called
 * explicitly.
 */
#include "platform/render/render_types.h"

#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace vh {

void RegisterRenderTypes() {
  RegisterCamera();
  RegisterMeshRenderer();
  RegisterMaterial();
  RegisterLineRenderer();
  RegisterParticleSystem();
}

}  // namespace vh
