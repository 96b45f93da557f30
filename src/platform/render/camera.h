#pragma once
// A camera: perspective (vertical field of view) or orthographic, looking along its object's forward
// axis (+z) with +y up, onto the runtime's screen (RuntimeConfig::screenSize, pixels, origin
// bottom-left). The screen/viewport/world conversions follow the engine's conventions:
//   screen point: x, y in pixels, z = distance in front of the camera along its forward axis (units)
//   viewport point: x, y in 0..1 across the screen, z as above
//   ScreenPointToRay: from the near plane through the point, direction of unit length
// Scale of the camera's object is ignored.
//
// Which camera: active() is the enabled camera on an active object with the highest depth (ties go
// to the one enabled last, so switching a camera object on makes it the view); that is what the
// desktop draws. main() is the engine's main camera: the active-most camera tagged "MainCamera", or
// active() when none is tagged.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/math.h"
#include "platform/core/runtime.h"

namespace vh {

class Camera : public Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  float fieldOfView = 60.0f;     // degrees, vertical
  float nearClipPlane = 0.3f;    // units
  float farClipPlane = 1000.0f;  // units
  float depth = 0.0f;            // draw order; higher is drawn later, on top
  bool orthographic = false;
  float orthographicSize = 5.0f;  // units, half the view's height when orthographic
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};  // RGBA 0..1

  ~Camera() override;

  [[nodiscard]] static Camera* main();
  [[nodiscard]] static Camera* active();
  // Every enabled camera on an active object of the running runtime, lowest depth first.
  static void GetAllCameras(std::vector<Camera*>& out);

  [[nodiscard]] glm::vec2 pixelSize() const;  // the screen, pixels
  [[nodiscard]] float aspect() const;         // width / height

  [[nodiscard]] glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  [[nodiscard]] glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  [[nodiscard]] glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  [[nodiscard]] glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  [[nodiscard]] glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
  [[nodiscard]] glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
  [[nodiscard]] Ray ScreenPointToRay(const glm::vec2& screen) const;
  [[nodiscard]] Ray ViewportPointToRay(const glm::vec2& viewport) const;

  // For a renderer (OpenGL conventions): world to a right-handed camera space looking down -z (the
  // engine's worldToCameraMatrix), and the projection to clip space.
  [[nodiscard]] glm::mat4 viewMatrix() const;
  [[nodiscard]] glm::mat4 projectionMatrix() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Camera space: x right, y up, z forward (units).
  [[nodiscard]] glm::vec3 ToCamera(const glm::vec3& world) const;
  [[nodiscard]] glm::vec3 FromCamera(const glm::vec3& local) const;
  std::uint64_t enabledOrder_ = 0;
  bool listed_ = false;
};

// Registers Camera with the type registry.
void RegisterCamera();

}  // namespace vh
