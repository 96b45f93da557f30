/*
 * Publishes the render components to the TypeRegistry under the names that content uses. Field
 * ties a key to a member, given as a member pointer or, for the material asset, as a lambda that
 * returns a wrapper; Property exposes a value worked out by a method, and Handler a method to
 * call. The strings are separate from the C++ names, so a member can be renamed freely, while a
 * changed string no longer matches existing content.
 */
#include "platform/render/render_types.h"

#include <nlohmann/json.hpp>

#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace vh {

void RegisterRenderTypes() {
  auto& r = TypeRegistry::Get();
  r.Register<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("depth", &Camera::depth)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor);
  // The key "mesh" fills sharedMesh, so "Cube" becomes the built-in shape that other filters
  // share; MeshFilter::mesh() copies it before an edit.
  r.Register<MeshFilter>("MeshFilter").Field("mesh", &MeshFilter::sharedMesh);
  r.Register<MeshRenderer>("MeshRenderer").Field("material", &MeshRenderer::material);
  // Content applies fields in key order, so "asset" comes before the fields that refine it.
  r.Register<Material>("Material")
      .Field("asset", [](Material& m) { return MaterialAssetField{m}; })
      .Field("shader", &Material::shader)
      .Field("color", &Material::color)
      .Field("properties", &Material::properties);
  r.Register<LineRenderer>("LineRenderer")
      .Field("positions", &LineRenderer::positions)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("widthMultiplier", &LineRenderer::widthMultiplier)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop)
      .Field("material", &LineRenderer::material)
      .Property("positionCount", [](LineRenderer& l) { return l.positionCount(); });
  // PlayAll and StopAll are bound because a pointer to Play or Stop would not carry their default
  // arguments. Both act on child systems too, and Stop leaves live particles to die out, so
  // particleCount can stay above 0 after isPlaying turns false.
  r.Register<ParticleSystem>("ParticleSystem")
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("looping", &ParticleSystem::looping)
      .Field("duration", &ParticleSystem::duration)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("shapeAngle", &ParticleSystem::shapeAngle)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("randomSeed", &ParticleSystem::randomSeed)
      .Property("isPlaying", [](ParticleSystem& p) { return p.isPlaying(); })
      .Property("particleCount", [](ParticleSystem& p) { return p.particleCount(); })
      .Handler("Play", &ParticleSystem::PlayAll)
      .Handler("Stop", &ParticleSystem::StopAll);
}

}  // namespace vh
