/*
 * Drives two movers from the physics step, both turning a little about z each time. The player's
 * direction is stored by CaptureInput and used by a later FixedUpdate, which also works out the
 * turn toward the cursor. The patrol keeps its place in index and direction_: PatrolLogic
 * approaches the current point, and Advance picks the next one on arrival.
 */
#include "toolkit/top_down_movers.h"

#include <cmath>

#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/camera.h"

namespace vh {

// ---- player -------------------------------------------------------------------------------------

void PlayerController::Awake() { body = GetComponent<Rigidbody2D>(); }

void PlayerController::Start() {
  if (!mainCamera) mainCamera = Camera::main();
}

void PlayerController::CaptureInput() {
  moveDirection = {math::Clamp(Input::GetAxis("Horizontal"), -1.0f, 1.0f),
                   math::Clamp(Input::GetAxis("Vertical"), -1.0f, 1.0f)};
}

void PlayerController::FixedUpdate() {
  Rigidbody2D* b = body.get();
  if (!b) return;
  const float dt = Time::fixedDeltaTime();
  b->MovePosition(b->position() + moveDirection * movementSpeed * dt);
  Camera* cam = mainCamera.get();
  if (!cam) return;
  const glm::vec3 cursor = cam->ScreenToWorldPoint(Input::mousePosition());
  const glm::vec2 own(transform().position());
  // Dropping z keeps the camera's depth out of the distance test below.
  const glm::vec2 d = glm::vec2(cursor) - own;
  // Movement has already been requested by now; mousePosition and angle keep their last values.
  if (glm::length(d) <= kTurnDeadZone) return;
  mousePosition = d;
  angle = std::atan2(d.y, d.x) * math::kRad2Deg;
  const glm::quat current = math::AngleAxis(b->rotation(), glm::vec3(0, 0, 1));
  const glm::quat goal = math::AngleAxis(angle, glm::vec3(0, 0, 1));
  // The factor is a share of the remaining turn: at speed 10 and a 0.02 s step it is 0.2, so the
  // turn slows as it nears the goal.
  b->MoveRotation(math::Slerp(current, goal, rotationSpeed * dt));
}

// ---- patrol -------------------------------------------------------------------------------------

void EyeRays::Awake() { body = GetComponent<Rigidbody>(); }

void EyeRays::Start() {
  // A point that is already set wins, and index is then left unclamped. Otherwise, with 3 points,
  // an index of 7 becomes 2 and -1 becomes 0.
  if (!nextPatrolPoint && !patrolPoints.empty()) {
    index = math::Clamp(index, 0, static_cast<int>(patrolPoints.size()) - 1);
    nextPatrolPoint = patrolPoints[static_cast<std::size_t>(index)].get();
  }
}

void EyeRays::PatrolLogic() {
  Transform* point = nextPatrolPoint.get();
  if (!point) return;
  const float dt = Time::fixedDeltaTime();
  const glm::vec3 own = body ? body->position() : transform().position();
  const glm::vec3 goal = point->position();
  const glm::vec2 xy = math::MoveTowards(glm::vec2(own), glm::vec2(goal), movementSpeed * dt);
  if (Rigidbody* b = body.get()) b->MovePosition(glm::vec3(xy, 0.0f));
  else transform().SetPosition(glm::vec3(xy, 0.0f));
  if (rotate) {
    const glm::vec3 d = goal - own;
    const float a = std::atan2(d.y, d.x) * math::kRad2Deg;
    const glm::quat current = body ? body->rotation() : transform().rotation();
    const glm::quat next = math::Slerp(current, math::AngleAxis(a, glm::vec3(0, 0, 1)), rotationSpeed * dt);
    if (Rigidbody* b = body.get()) b->MoveRotation(next);
    else transform().SetRotation(next);
  }
  // The exact comparison relies on MoveTowards ending on the goal itself instead of stepping past
  // it. The goal's z plays no part.
  if (xy == glm::vec2(goal)) Advance();
}

void EyeRays::Advance() {
  const int n = static_cast<int>(patrolPoints.size());
  if (n == 0) return;  // the scene drives the point
  // With 3 points, going forward from index 2 gives 3: loop makes that 0, backtrack makes it 1.
  int next = index + direction_;
  if (next >= n || next < 0) {
    if (loop) {
      // Resetting the direction matters if loop is switched on during a walk back.
      direction_ = 1;
      next = 0;
    } else if (backtrack && n > 1) {
      // A single point has no neighbour, so reversing there would still leave the list; hence the
      // n > 1 test.
      direction_ = -direction_;
      next = index + direction_;
    } else {
      nextPatrolPoint = Ref<Transform>{};
      return;
    }
  }
  index = next;
  // An empty entry leaves no point, so PatrolLogic returns early and the walk halts there.
  nextPatrolPoint = patrolPoints[static_cast<std::size_t>(index)].get();
}

void RegisterTopDownMovers() {
  auto& r = TypeRegistry::Get();
  r.Register<PlayerController>("PlayerController")
      .Field("movementSpeed", &PlayerController::movementSpeed)
      .Field("rotationSpeed", &PlayerController::rotationSpeed)
      .Field("mainCamera", &PlayerController::mainCamera)
      .Field("body", &PlayerController::body)
      .Field("moveDirection", &PlayerController::moveDirection)
      .Field("mousePosition", &PlayerController::mousePosition)
      .Field("angle", &PlayerController::angle)
      .Handler("CaptureInput", &PlayerController::CaptureInput);

  r.Register<EyeRays>("EyeRays")
      .Field("movementSpeed", &EyeRays::movementSpeed)
      .Field("rotationSpeed", &EyeRays::rotationSpeed)
      .Field("rotate", &EyeRays::rotate)
      .Field("backtrack", &EyeRays::backtrack)
      .Field("loop", &EyeRays::loop)
      .Field("body", &EyeRays::body)
      .Field("patrolPoints", &EyeRays::patrolPoints)
      .Field("nextPatrolPoint", &EyeRays::nextPatrolPoint)
      .Field("index", &EyeRays::index)
      .Handler("PatrolLogic", &EyeRays::PatrolLogic)
      .Handler("StopPatrol", &EyeRays::StopPatrol)
      .Handler("ResumePatrol", &EyeRays::ResumePatrol);

  r.Register<PatrolMechanic>("PatrolMechanic");

}

}  // namespace vh
