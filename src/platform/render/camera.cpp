/*
 * Selects the camera a runtime looks through and converts points between world, viewport and
 * screen. Enabling a camera puts it on a process-wide list, and disabling or destroying it takes
 * it off; the selection methods scan that list for cameras of the current runtime. Screen
 * conversions go through viewport space, and viewport conversions through camera space, which uses
 * the object's position and rotation. Rays and the renderer's matrices are built from the same
 * fields, so a change to the projection has to be made in both the point conversions and the
 * matrices.
 */
#include "platform/render/camera.h"

#include "platform/core/reflection.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace vh {
namespace {

// Enabled cameras of every runtime in the process; each query keeps those of the running one.
// Never freed: cameras of a runtime destroyed at exit still take themselves off it.
std::vector<Camera*>& Listed() {
  static auto* list = new std::vector<Camera*>();
  return *list;
}
std::uint64_t g_enableCounter = 0;

// True when a ranks below b. Depth decides first; at equal depth, a camera with order 7 beats one
// with order 3.
bool Before(const Camera* a, std::uint64_t orderA, const Camera* b, std::uint64_t orderB) {
  if (a->depth != b->depth) return a->depth < b->depth;
  return orderA < orderB;
}

}  // namespace

Camera::~Camera() {
  // Covers a camera destroyed while still listed, which would leave a dangling pointer for the
  // next scan.
  if (listed_) std::erase(Listed(), this);
}

void Camera::OnEnable() {
  // Renewed on each enable, which moves the camera ahead of others at its depth. The listed_ check
  // below keeps it from being entered twice.
  enabledOrder_ = ++g_enableCounter;
  if (!listed_) {
    Listed().push_back(this);
    listed_ = true;
  }
}

void Camera::OnDisable() {
  if (listed_) {
    std::erase(Listed(), this);
    listed_ = false;
  }
}

Camera* Camera::active() {
  Runtime* rt = Runtime::CurrentOrNull();
  Camera* best = nullptr;
  for (Camera* c : Listed()) {
    // With no current runtime rt is null, nothing matches and the result is null.
    if (&c->runtime() != rt) continue;
    if (!best || Before(best, best->enabledOrder_, c, c->enabledOrder_)) best = c;
  }
  return best;
}

Camera* Camera::main() {
  Runtime* rt = Runtime::CurrentOrNull();
  Camera* best = nullptr;
  for (Camera* c : Listed()) {
    if (&c->runtime() != rt || !c->gameObject().CompareTag(kMainCameraTag)) continue;
    if (!best || Before(best, best->enabledOrder_, c, c->enabledOrder_)) best = c;
  }
  return best ? best : active();
}

void Camera::GetAllCameras(std::vector<Camera*>& out) {
  out.clear();
  Runtime* rt = Runtime::CurrentOrNull();
  for (Camera* c : Listed())
    if (&c->runtime() == rt) out.push_back(c);
  // Same ranking as active(), so the last element is the camera active() returns.
  std::stable_sort(out.begin(), out.end(),
                   [](const Camera* a, const Camera* b) { return Before(a, a->enabledOrder_, b, b->enabledOrder_); });
}

glm::vec2 Camera::pixelSize() const { return runtime().config().screenSize; }

float Camera::aspect() const {
  glm::vec2 s = pixelSize();
  // A screen without height gives 1, which keeps the divisions by aspect() finite.
  return s.y > 0.0f ? s.x / s.y : 1.0f;
}

glm::vec3 Camera::ToCamera(const glm::vec3& world) const {
  return glm::inverse(transform().rotation()) * (world - transform().position());
}

glm::vec3 Camera::FromCamera(const glm::vec3& local) const {
  return transform().position() + transform().rotation() * local;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  glm::vec3 c = ToCamera(world);
  glm::vec2 ndc;
  if (orthographic) {
    // The half width is orthographicSize * aspect(): with size 5 and aspect 2, x = 5 gives 0.5
    // here and 0.75 in the viewport.
    ndc = {c.x / (orthographicSize * aspect()), c.y / orthographicSize};
  } else {
    // Half the view's height at distance 1. For 60 degrees it is about 0.577, so at z = 10 a point
    // 5.77 up lies on the top edge.
    float t = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
    // A point in the camera's plane has no projection; the engine returns a point at infinity too.
    float z = c.z != 0.0f ? c.z : 1e-20f;
    // Behind the camera z is negative and the image is mirrored, so x and y may still fall in
    // 0..1. Callers tell such points by the returned z.
    ndc = {c.x / (z * t * aspect()), c.y / (z * t)};
  }
  // Returns the real depth, not the substitute used for dividing, so that ViewportToWorldPoint can
  // reverse the conversion.
  return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, c.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  glm::vec2 ndc{viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f};
  glm::vec3 c;
  if (orthographic) {
    c = {ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, viewport.z};
  } else {
    float t = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
    // Multiplying by the depth undoes the perspective divide; at z = 0 every viewport point lands
    // on the camera's position.
    c = {ndc.x * t * aspect() * viewport.z, ndc.y * t * viewport.z, viewport.z};
  }
  return FromCamera(c);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
  glm::vec2 s = pixelSize();
  return {s.x > 0 ? screen.x / s.x : 0.0f, s.y > 0 ? screen.y / s.y : 0.0f, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
  glm::vec2 s = pixelSize();
  return {viewport.x * s.x, viewport.y * s.y, viewport.z};
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
  Ray r;
  r.origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  if (orthographic) {
    r.direction = transform().forward();
  } else {
    // Perspective rays spread from the camera's position through the near-plane point. With
    // nearClipPlane at 0 the two coincide, and forward replaces a division by zero.
    glm::vec3 d = r.origin - transform().position();
    float len = glm::length(d);
    r.direction = len > 0.0f ? d / len : transform().forward();
  }
  return r;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  // The zero depth is dropped; ViewportPointToRay starts at the near plane.
  glm::vec3 v = ScreenToViewportPoint({screen.x, screen.y, 0.0f});
  return ViewportPointToRay({v.x, v.y});
}

glm::mat4 Camera::viewMatrix() const {
  glm::mat4 worldFromCamera = glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  // The flip is applied after the inverse: a point 10 in front has z = 10 in camera space and -10
  // in the view.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(worldFromCamera);
}

glm::mat4 Camera::projectionMatrix() const {
  if (orthographic) {
    float h = orthographicSize, w = orthographicSize * aspect();
    return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspective(fieldOfView * math::kDeg2Rad, aspect(), nearClipPlane, farClipPlane);
}

void RegisterCamera() {
  auto& r = TypeRegistry::Get();
  r.Register<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("depth", &Camera::depth)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace vh
