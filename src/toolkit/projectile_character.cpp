/*
 * Charges, aims and launches a body from pointer input while previewing its flight. A press resets
 * the charge and stores the start position; later updates turn the drag into a launch velocity,
 * draw the curve for it and raise the charge. The release hands that same velocity to the body and
 * empties the line. launchDirection links aiming to launching, so Aim has to run before
 * LaunchProjectile.
 */
#include "toolkit/projectile_character.h"

#include <cmath>

#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/line_renderer.h"

namespace vh {

namespace {
constexpr float kMinFlightDirection = 0.00001f;
}

void ProjectileCharacter::OnEnable() {
  // Setup runs once. Changing the force limits or the charge time after the first enable does not
  // change chargeSpeed.
  if (setUp_) return;
  setUp_ = true;
  if (referenceObject) body_ = referenceObject->GetComponent<Rigidbody>();
  if (!body_) Debug::LogErrorf("{}: referenceObject has no Rigidbody; nothing is thrown", name());
  SetLinePoints(trajectoryResolution);
  if (LineRenderer* line = aimLine.get()) {
    line->startWidth = kLineWidth;
    line->endWidth = kLineWidth;
  }
  chargeSpeed = (maxLaunchForce - minLaunchForce) / maxChargeTime;
}

void ProjectileCharacter::SetLinePoints(int count) {
  if (LineRenderer* line = aimLine.get()) line->SetPositionCount(count < 0 ? 0 : count);
}

void ProjectileCharacter::Update() {
  const bool down = Input::GetMouseButtonDown(0);
  const bool up = Input::GetMouseButtonUp(0);
  if (isAiming) {
    // Aiming comes before charging, so the first aimed frame uses minLaunchForce and a throw uses
    // the force its last preview was drawn with, without that frame's increase.
    Aim();
    currentLaunchForce = math::Clamp(currentLaunchForce + chargeSpeed * Time::deltaTime(), minLaunchForce, maxLaunchForce);
    // A new press while still aiming also throws, and the press block below then starts the next
    // charge in the same frame.
    if (down || up) {
      LaunchProjectile();
      isAiming = false;
    }
  }
  if (down) {
    currentLaunchForce = minLaunchForce;
    isAiming = true;
    touchStartPos = glm::vec2(Input::mousePosition());
    SetLinePoints(trajectoryResolution);
  }
}

void ProjectileCharacter::Aim() {
  const glm::vec2 m(Input::mousePosition());
  const float h = math::Clamp(m.x - touchStartPos.x, -maxHorizontalAngle, maxHorizontalAngle);
  const float dy = m.y - touchStartPos.y;
  const float D = trajectoryDistance;
  // With D = 20, h = 30 and dy = 40 the root is about 53.9 and the ratio 2.7, clamped to 1, which
  // selects maxLaunchAngle. A negative D gives a negative ratio, clamped to 0, which selects
  // minLaunchAngle.
  float t = math::Clamp(std::sqrt(h * h + dy * dy + D * D) / D, 0.0f, 1.0f);
  if (std::isnan(t)) t = 1.0f;  // trajectoryDistance 0 with no drag: 0/0, taken as the limit
  const float theta = (minLaunchAngle + (maxLaunchAngle - minLaunchAngle) * t) * math::kDeg2Rad;
  const float turn = h * math::kDeg2Rad;
  // Elevation 45 and turn 30 give about (0.35, 0.71, 0.61); at force 10 the velocity is (3.5, 7.1,
  // 6.1).
  glm::vec3 dir{std::cos(theta) * std::sin(turn), std::sin(theta), std::cos(theta) * std::cos(turn)};
  // Matters when maxHorizontalAngle lets the turn pass 90 degrees: the cosine goes negative there,
  // and this keeps the throw on the +z side.
  dir.z = std::fabs(dir.z);
  const float l = glm::length(dir);
  dir = l > kMinFlightDirection ? dir / l : glm::vec3(0.0f);
  launchDirection = dir * currentLaunchForce;
  if (LineRenderer* line = aimLine.get()) {
    const glm::vec3 start = referenceObject ? referenceObject->transform().position() : transform().position();
    CalculateTrajectory(start, launchDirection, preview_);
    line->SetPositions(preview_);
  }
}

void ProjectileCharacter::LaunchProjectile() {
  // Replaces the body's velocity instead of adding to it, so earlier motion does not affect the
  // throw. Without a body the line is still cleared.
  if (Rigidbody* b = body_.get()) b->velocity = launchDirection;
  SetLinePoints(0);
}

void ProjectileCharacter::CalculateTrajectory(const glm::vec3& start, const glm::vec3& v, std::vector<glm::vec3>& out) const {
  out.clear();
  const float g = Physics::gravity().y;
  for (int i = 0; i < trajectoryResolution; ++i) {
    // Point 0 is the start itself, so 30 points reach 2.9 s ahead. With gravity -10 and v.y 10, i
    // = 10 gives t = 1 and a rise of 10 - 5 = 5.
    const float t = kPreviewStep * static_cast<float>(i);
    out.push_back({start.x + v.x * t, start.y + v.y * t + 0.5f * g * t * t, start.z + v.z * t});
  }
}

std::vector<glm::vec3> ProjectileCharacter::CalculateTrajectory(const glm::vec3& start, const glm::vec3& v) const {
  std::vector<glm::vec3> out;
  CalculateTrajectory(start, v, out);
  return out;
}

void RegisterProjectileCharacter() {
  auto& r = TypeRegistry::Get();
  r.Register<ProjectileCharacter>("ProjectileCharacter")
      .Field("minLaunchForce", &ProjectileCharacter::minLaunchForce)
      .Field("maxLaunchForce", &ProjectileCharacter::maxLaunchForce)
      .Field("maxChargeTime", &ProjectileCharacter::maxChargeTime)
      .Field("maxLaunchAngle", &ProjectileCharacter::maxLaunchAngle)
      .Field("minLaunchAngle", &ProjectileCharacter::minLaunchAngle)
      .Field("maxHorizontalAngle", &ProjectileCharacter::maxHorizontalAngle)
      .Field("trajectoryDistance", &ProjectileCharacter::trajectoryDistance)
      .Field("aimLine", &ProjectileCharacter::aimLine)
      .Field("referenceObject", &ProjectileCharacter::referenceObject)
      .Field("trajectoryResolution", &ProjectileCharacter::trajectoryResolution)
      .Field("launchDirection", &ProjectileCharacter::launchDirection)
      .Field("isAiming", &ProjectileCharacter::isAiming)
      .Field("currentLaunchForce", &ProjectileCharacter::currentLaunchForce)
      .Field("chargeSpeed", &ProjectileCharacter::chargeSpeed)
      .Field("touchStartPos", &ProjectileCharacter::touchStartPos)
      .Handler("Aim", &ProjectileCharacter::Aim)
      .Handler("LaunchProjectile", &ProjectileCharacter::LaunchProjectile);

}

}  // namespace vh
