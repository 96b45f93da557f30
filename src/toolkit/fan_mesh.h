#pragma once
// A flat fan drawn once: the watcher's view in the levels whose view is a fixed shape (the scene's
// cone of the watched kiss, the father's triangle). points[0] is the apex, the others the rim from
// left to right, in the object's local space; when the object is first enabled they become the
// MeshFilter's own mesh, one triangle (apex, i, i + 1) for each pair of rim points. Nothing is
// rebuilt afterwards.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/runtime.h"

namespace vh {

class FanMesh : public Component {
 public:
  std::vector<glm::vec3> points;  // local units; apex first, then the rim

  void Awake() override;
};

}  // namespace vh
