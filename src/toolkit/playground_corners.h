#pragma once
// The playground's corner switch: exactly one of `corners` is active at a time, so that each
// corner's pointer handling (aiming in the yard, throwing, drawing) and its camera stand alone.
// Buttons bind ShowCorner with the corner's index, or Next.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/runtime.h"

namespace vh {

class PlaygroundCorners : public Component {
 public:
  std::vector<Ref<GameObject>> corners;
  int current = 0;  // index of the active corner

  void Start() override { ShowCorner(current); }
  // An index outside the list is logged and changes nothing.
  void ShowCorner(int index);
  void Next();
};

class Rigidbody;

// The throw range's ball stand: every pointer press puts the ball back where it stood at the start,
// at rest, so that each charged throw starts from the stand.
class PlaygroundBallReset : public Component {
 public:
  Ref<Rigidbody> ball;

  void Awake() override;
  void Update() override;

 private:
  glm::vec3 home_{0.0f};
};

}  // namespace vh
