/*
 * Turns pointer strokes into world-space paths and moves objects along a path, toward a target or
 * onto a screen point. The drawer collects ray hits in a list; the mover polls that list, copies
 * it once the pointer is up and plays the copy back in a routine spread over frames. Working on a
 * copy keeps a new stroke from changing the run under way. The walker and the screen tracker are
 * independent of that pair and read their target's position anew in Update.
 */
#include "toolkit/path_followers.h"

#include "platform/animation/animator.h"
#include "platform/core/reflection.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"

namespace vh {

// ---- drawing ------------------------------------------------------------------------------------

void PatchCreator::Update() {
  // The press is handled before the held test, so the old stroke is emptied first and the press
  // frame can already record the new stroke's first point.
  if (Input::GetMouseButtonDown(0)) {
    isDrawing = true;
    points.clear();
    if (LineRenderer* line = lineRenderer.get()) line->SetPositionCount(0);
  }
  if (isDrawing && Input::GetMouseButton(0)) {
    if (Camera* cam = mainCamera.get()) {
      const Ray ray = cam->ScreenPointToRay(glm::vec2(Input::mousePosition()));
      RaycastHit hit;
      // The empty test comes first because back() needs an element. With the last point at x = 2,
      // a hit at 2.05 is skipped and one at 2.2 is kept.
      if (Physics::Raycast(ray, hit) && (points.empty() || glm::distance(hit.point, points.back()) > kMinSpacing)) {
        points.push_back(hit.point);
        if (LineRenderer* line = lineRenderer.get()) line->SetPositions(points);
      }
    }
  }
  if (Input::GetMouseButtonUp(0)) isDrawing = false;
}

// ---- following ----------------------------------------------------------------------------------

void ObjectMover::Update() {
  if (isMoving) return;
  PatchCreator* drawer = pathCreator.get();
  if (!drawer || drawer->GetPathPoints().empty() || Input::GetMouseButton(0)) return;
  pathPoints = drawer->GetPathPoints();
  transform().SetPosition(pathPoints[0]);
  targetIndex = 1;
  Debug::Log("Object is moving---");
  StartCoroutine(MoveAlongPath());
}

// Needs at least one point in pathPoints, since back() is read after the loop. isMoving stays true
// across the waits and so keeps Update from starting a second run.
Routine ObjectMover::MoveAlongPath() {
  isMoving = true;
  while (targetIndex < static_cast<int>(pathPoints.size())) {
    const glm::vec3 goal = pathPoints[static_cast<std::size_t>(targetIndex)];
    // Once within 0.1 of a waypoint the next goal is taken without waiting a frame, so closely
    // spaced points cost no extra time.
    while (glm::distance(transform().position(), goal) > kArriveDistance) {
      transform().SetPosition(math::MoveTowards(transform().position(), goal, speed * Time::deltaTime()));
      co_await NextFrame();
    }
    ++targetIndex;
  }
  // Closes the gap of up to 0.1 that the arrival test leaves at the last point.
  transform().SetPosition(pathPoints.back());
  isMoving = false;
  Debug::Log("Object reached the end of the path");
  pathPoints.clear();
}

// ---- walking to a target ------------------------------------------------------------------------

void MoveTowardsBoy::Update() {
  if (!shouldMove || !target) return;
  if (Animator* a = Girl.get()) a->Play("Walk");
  Transform& self = transform();
  const glm::vec3 d = target->position() - self.position();
  const float l = glm::length(d);
  // The length guard avoids a division by zero when both stand on one spot. At speed 0.2 and a
  // 0.02 s frame the step is 0.004 units.
  if (l >= kMinDirection) self.SetPosition(self.position() + d / l * speed * Time::deltaTime());
  if (glm::distance(self.position(), target->position()) < kArriveDistance) {
    shouldMove = false;
    if (Animator* a = Girl.get()) a->Play("TurnLeft");
    Debug::Log("Reached");
  }
}

// ---- screen tracking ----------------------------------------------------------------------------

void HandMovement::OnEnable() {
  if (!camera) camera = Camera::main();
}

void HandMovement::Update() {
  if (!target) return;
  Camera* cam = camera.get();
  if (!cam) return;
  const glm::vec3 screen = cam->WorldToScreenPoint(target->position() + offset);
  if (RectTransform* rect = gameObject().rectTransform()) {
    // On the screen-space canvas: the pivot goes on the point, the screen mapped onto the canvas
    // (anchors taken as one point of the canvas).
    const RuntimeConfig& cfg = runtime().config();
    const glm::vec2 onCanvas = glm::vec2(screen) * (cfg.canvasSize / cfg.screenSize);
    // anchoredPosition counts from the anchor, so the anchor's own place is subtracted. Canvas 500
    // wide, screen 1000, anchor 0.5: pixel 600 maps to 300, and 300 - 250 gives 50.
    rect->anchoredPosition = onCanvas - rect->anchorMin * cfg.canvasSize;
  } else {
    transform().SetPosition(screen);
  }
}

void RegisterPathFollowers() {
  auto& r = TypeRegistry::Get();
  r.Register<PatchCreator>("PatchCreator")
      .Field("lineRenderer", &PatchCreator::lineRenderer)
      .Field("mainCamera", &PatchCreator::mainCamera)
      .Field("points", &PatchCreator::points)
      .Field("isDrawing", &PatchCreator::isDrawing)
      .Property("GetPathPoints", [](PatchCreator& p) { return p.GetPathPoints(); });

  r.Register<ObjectMover>("ObjectMover")
      .Field("pathCreator", &ObjectMover::pathCreator)
      .Field("speed", &ObjectMover::speed)
      .Field("pathPoints", &ObjectMover::pathPoints)
      .Field("targetIndex", &ObjectMover::targetIndex)
      .Field("isMoving", &ObjectMover::isMoving)
      .HandlerFn("MoveAlongPath", [](ObjectMover& m) { m.StartCoroutine(m.MoveAlongPath()); });

  r.Register<MoveTowardsBoy>("MoveTowardsBoy")
      .Field("target", &MoveTowardsBoy::target)
      .Field("speed", &MoveTowardsBoy::speed)
      .Field("shouldMove", &MoveTowardsBoy::shouldMove)
      .Field("Girl", &MoveTowardsBoy::Girl)
      .Handler("OnMoveButtonPressed", &MoveTowardsBoy::OnMoveButtonPressed);

  r.Register<HandMovement>("HandMovement")
      .Field("target", &HandMovement::target)
      .Field("offset", &HandMovement::offset)
      .Field("camera", &HandMovement::camera);
}

}  // namespace vh
