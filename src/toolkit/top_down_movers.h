#pragma once
// The top-down kit's movers, in the x–y plane and turning about z.
//
// PlayerController: the arrows (axes "Horizontal", "Vertical") move its 2D body at movementSpeed; it
// turns toward the cursor (a world point of the main camera) only while the cursor is more than
// 0.5 units away, so it does not spin when the cursor sits on it. Input is read every frame, the
// body moves in the physics steps.
//
// EyeRays: a point-seeking patrol mover on a 3D body. While nextPatrolPoint is set it approaches the
// point at movementSpeed, z held at 0, and (with `rotate`) turns its right axis toward it. A scene may
// set nextPatrolPoint itself; with patrolPoints listed the mover walks them: it starts at
// patrolPoints[index] and, on reaching a point, takes the next one. Past the last point `loop` starts
// again from the first, else `backtrack` walks the list back (and forth again at the first point),
// else it stops (nextPatrolPoint none). PatrolMechanic is an empty marker.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/runtime.h"

namespace vh {

class Camera;
class Rigidbody;
class Rigidbody2D;

class PlayerController : public Component {
 public:
  static constexpr float kTurnDeadZone = 0.5f;  // units between cursor and player before it turns

  float movementSpeed = 5.0f;   // units/s
  float rotationSpeed = 10.0f;  // slerp factor per second toward the cursor
  Ref<Camera> mainCamera;       // the main camera when empty at start
  Ref<Rigidbody2D> body;        // its 2D body, taken at creation
  glm::vec2 moveDirection{0.0f};  // axes, each -1..1
  glm::vec2 mousePosition{0.0f};  // units, from the player to the cursor
  float angle = 0.0f;             // degrees about z toward the cursor

  void Awake() override;
  void Start() override;
  void Update() override { CaptureInput(); }
  void FixedUpdate() override;
  void CaptureInput();
};

class EyeRays : public Component {
 public:
  float movementSpeed = 2.0f;   // units/s
  float rotationSpeed = 10.0f;  // slerp factor per second toward the point
  bool rotate = true;
  bool backtrack = true;
  bool loop = false;
  Ref<Rigidbody> body;          // its 3D body, taken at creation
  std::vector<Ref<Transform>> patrolPoints;
  Ref<Transform> nextPatrolPoint;  // none: the mover stands still
  int index = 0;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override { PatrolLogic(); }
  void PatrolLogic();
  // For scenes that share the mover with a chaser: switch the patrol off while a player is spotted.
  void StopPatrol() { SetEnabled(false); }
  void ResumePatrol() { SetEnabled(true); }

 private:
  void Advance();
  int direction_ = 1;  // +1 forward through patrolPoints, -1 walking back
};

class PatrolMechanic : public Component {};

// Registers PlayerController, EyeRays and PatrolMechanic with the type registry.
void RegisterTopDownMovers();

}  // namespace vh
