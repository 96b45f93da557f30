#pragma once
// Drawn path and pointer followers.
//
// PatchCreator: while the primary pointer is held after a press, a ray from mainCamera through the
// pointer (all layers, no length limit) that hits a collider adds the hit point to `points` when it
// is the first or more than 0.1 from the last one (a still pointer adds nothing); a new press starts
// a new stroke. The line shows the points.
//
// ObjectMover: when no run is in progress, the drawing has points and the pointer is not held, it
// copies the points, puts its object on the first and runs it along them at `speed` in a routine.
// The drawing keeps its points, so the object runs the same path again from its start after every
// run until a new stroke replaces it; a stroke drawn during a run waits for that run to end.
//
// MoveTowardsBoy: after OnMoveButtonPressed it walks toward `target` at `speed`, playing "Walk", and
// stops once within 0.1, playing "TurnLeft" and logging "Reached".
//
// HandMovement: keeps its screen-space object on the camera's screen point of target + offset.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/runtime.h"

namespace vh {

class Animator;
class Camera;
class LineRenderer;

class PatchCreator : public Component {
 public:
  static constexpr float kMinSpacing = 0.1f;  // units between consecutive points

  Ref<LineRenderer> lineRenderer;  // shows the drawn path
  Ref<Camera> mainCamera;          // the pointer is cast through it
  std::vector<glm::vec3> points;   // world, the drawn path (read live by the mover)
  bool isDrawing = false;

  void Update() override;
  [[nodiscard]] const std::vector<glm::vec3>& GetPathPoints() const { return points; }
};

class ObjectMover : public Component {
 public:
  static constexpr float kArriveDistance = 0.1f;  // units

  Ref<PatchCreator> pathCreator;
  float speed = 5.0f;                 // units/s
  std::vector<glm::vec3> pathPoints;  // world, this run's copy
  int targetIndex = 0;
  bool isMoving = false;

  void Update() override;
  Routine MoveAlongPath();
  // A run ended by a switched-off mover starts anew when it is switched on again.
  void OnDisable() override { isMoving = false; }
};

class MoveTowardsBoy : public Component {
 public:
  static constexpr float kArriveDistance = 0.1f;  // units
  static constexpr float kMinDirection = 0.00001f;

  Ref<Transform> target;
  float speed = 0.2f;  // units/s
  bool shouldMove = false;
  Ref<Animator> Girl;  // states "Walk" and "TurnLeft"

  void Update() override;
  void OnMoveButtonPressed() { shouldMove = true; }
};

class HandMovement : public Component {
 public:
  Ref<Transform> target;
  glm::vec3 offset{0.0f};  // world units added to the target's position
  Ref<Camera> camera;      // the main camera when empty, taken when first enabled

  void OnEnable() override;
  void Update() override;
};

// Registers PatchCreator, ObjectMover, MoveTowardsBoy and HandMovement with the type registry.
void RegisterPathFollowers();

}  // namespace vh
