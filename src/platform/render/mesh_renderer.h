#pragma once
// What draws a mesh: a MeshFilter holds the mesh (a built-in shape from content, or one built at run
// time), a MeshRenderer says with which material and whether it is drawn (its enabled flag).
#include <memory>

#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace vh {

class MeshFilter : public Component {
 public:
  MeshPtr sharedMesh;  // what is drawn; may be shared with other filters

  // The filter's own mesh to edit (the engine's .mesh): a shared mesh is copied on first use, an
  // empty filter gets a new mesh. Later calls return the same mesh, so a mesh rebuilt every frame
  // keeps its storage.
  Mesh& mesh();
  void SetMesh(std::shared_ptr<Mesh> m);

 private:
  std::shared_ptr<Mesh> own_;
};

class MeshRenderer : public Component {
 public:
  Ref<Material> material;  // shared with whoever else refers to it; see sharedMaterial()

  // The material drawn with: the one referred to, or else a Material on this object (nullptr: the
  // renderer's default).
  [[nodiscard]] Material* sharedMaterial() const;
};

// Registers MeshFilter and MeshRenderer with the type registry.
void RegisterMeshRenderer();

}  // namespace vh
