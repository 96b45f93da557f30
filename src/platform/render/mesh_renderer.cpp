/*
 * Gives a filter a mesh of its own to edit, copying a shared one on demand, and picks the material
 * a renderer draws with.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/reflection.h"

namespace vh {

Mesh& MeshFilter::mesh() {
  // Assigning sharedMesh directly makes it differ from own_, so the next call copies the new mesh
  // and leaves the shared one unedited.
  if (!own_ || sharedMesh != own_) {
    if (sharedMesh) (void)sharedMesh->version();  // a pending fill first: the copy takes the filled mesh
    own_ = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
    if (own_->name.empty()) own_->name = gameObject().name;
    sharedMesh = own_;
  }
  return *own_;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> m) {
  own_ = std::move(m);
  sharedMesh = own_;
}

Material* MeshRenderer::sharedMaterial() const {
  if (Material* m = material.get()) return m;
  return GetComponent<Material>();
}

void RegisterMeshRenderer() {
  auto& r = TypeRegistry::Get();
  r.Register<MeshFilter>("MeshFilter").Field("mesh", &MeshFilter::sharedMesh);

  r.Register<MeshRenderer>("MeshRenderer").Field("material", &MeshRenderer::material);
}

}  // namespace vh
