#pragma once
// The charged throw: press, drag and release the primary pointer to throw referenceObject.
//
// While the pointer is held the speed charges from minLaunchForce at chargeSpeed (7.5 /s with the
// defaults: 5 to 20 in 2 s), the horizontal drag in pixels turns the throw that many degrees (at most
// maxHorizontalAngle), and aimLine shows the predicted flight: trajectoryResolution points 0.1 s
// apart under the vertical gravity. The release frame still aims and charges once, then throws: the
// thrown body's velocity becomes launchDirection. The elevation is maxLaunchAngle whenever
// trajectoryDistance is positive (the ratio in its formula is never below 1), so vertical drag
// changes nothing. The throw goes toward world +z whatever way the thrower faces.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/runtime.h"

namespace vh {

class LineRenderer;
class Rigidbody;

class ProjectileCharacter : public Component {
 public:
  static constexpr float kPreviewStep = 0.1f;  // s between preview points
  static constexpr float kLineWidth = 0.1f;    // units, at both ends

  float minLaunchForce = 5.0f;       // units/s at the start of the charge
  float maxLaunchForce = 20.0f;      // units/s, cap of the charge
  float maxChargeTime = 2.0f;        // s from minimum to maximum
  float maxLaunchAngle = 45.0f;      // degrees of elevation
  float minLaunchAngle = 10.0f;      // degrees of elevation
  float maxHorizontalAngle = 30.0f;  // pixels of drag, used as degrees of turn
  float trajectoryDistance = 20.0f;  // reference length of the elevation formula
  Ref<LineRenderer> aimLine;         // the preview polyline
  Ref<GameObject> referenceObject;   // the thrown object, with a Rigidbody
  int trajectoryResolution = 30;     // preview points
  glm::vec3 launchDirection{0.0f};   // units/s, the velocity being aimed
  bool isAiming = false;
  float currentLaunchForce = 0.0f;   // units/s
  float chargeSpeed = 0.0f;          // units/s per second, set up when first enabled
  glm::vec2 touchStartPos{0.0f};     // screen pixels where the press began

  void OnEnable() override;
  void Update() override;

  void Aim();
  void LaunchProjectile();
  // Preview points from startPoint for an initial velocity (only gravity's y component is used).
  [[nodiscard]] std::vector<glm::vec3> CalculateTrajectory(const glm::vec3& startPoint, const glm::vec3& initialVelocity) const;
  // The same into a caller's vector (cleared first), so the preview allocates nothing a frame.
  void CalculateTrajectory(const glm::vec3& startPoint, const glm::vec3& initialVelocity, std::vector<glm::vec3>& out) const;

 private:
  void SetLinePoints(int count);
  bool setUp_ = false;
  Ref<Rigidbody> body_;
  std::vector<glm::vec3> preview_;
};

// Registers ProjectileCharacter with the type registry.
void RegisterProjectileCharacter();

}  // namespace vh
