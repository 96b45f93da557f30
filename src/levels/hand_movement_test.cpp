/*
 * Eases the object toward a goal near the pointer and lists its tuning values and static instance
 * with the type registry.
 */
#include "levels/hand_movement_test.h"

#include <algorithm>

#include "platform/core/clock.h"
#include "platform/core/reflection.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

namespace vh {

void HandMovementTest::Update() {
  Camera* camera = Camera::main();
  if (!camera) return;
  const glm::vec3 pointer = Input::mousePosition();
  const glm::vec3 w = camera->ScreenToWorldPoint(glm::vec3(pointer.x, pointer.y, zOffset));
  const glm::vec3 goal(w.x, w.y + yOffset, w.z);
  // Clamping prevents overshoot on long frames: speed 200 at 0.016 s gives 3.2, cut to 1, which
  // lands on the goal; speed 10 gives 0.16 of the gap.
  const float f = std::clamp(speed * Time::deltaTime(), 0.0f, 1.0f);
  Transform& t = transform();
  t.SetPosition(t.position() + (goal - t.position()) * f);
}

void RegisterHandMovementTest() {
  auto& r = TypeRegistry::Get();
  r.Register<HandMovementTest>("HandMovementTest")
      .Property("instance", [](HandMovementTest&) { return HandMovementTest::instance; })
      .Field("speed", &HandMovementTest::speed)
      .Field("zOffset", &HandMovementTest::zOffset)
      .Field("yOffset", &HandMovementTest::yOffset);
}

}  // namespace vh
