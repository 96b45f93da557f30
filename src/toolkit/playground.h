#pragma once
// Scene glue of the playground (content/scenes/Playground.json), not part of the kits.
//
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
class Material;
class LineRenderer;

// The throw range's dotted preview: a small ball on every point of `line` (the throw's aim line,
// itself not drawn), hidden where the line has no point.
class PlaygroundDots : public Component {
 public:
  Ref<LineRenderer> line;
  float dotSize = 0.15f;                     // units
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};   // RGBA 0..1

  void LateUpdate() override;

 private:
  std::vector<Ref<GameObject>> dots_;
  Ref<Material> material_;
};

// The yard's player shows a bullet's hit: its material takes `hitColor` for `flashTime` seconds and
// "Player hit" is logged. The bullet itself raises its OnHit and goes away.
class PlaygroundHitFlash : public Component {
 public:
  Ref<Material> material;
  glm::vec4 hitColor{1.0f, 0.25f, 0.25f, 1.0f};  // RGBA 0..1
  float flashTime = 0.2f;                         // s
  int hits = 0;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(Collider2D& other) override;

 private:
  glm::vec4 normal_{1.0f};
  float until_ = -1.0f;  // s of game time the flash ends
};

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

// Registers PlaygroundCorners, PlaygroundBallReset, PlaygroundDots and PlaygroundHitFlash with the type registry.
void RegisterPlayground();

}  // namespace vh
