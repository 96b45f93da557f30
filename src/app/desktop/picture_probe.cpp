/*
 * Reports where named objects land in a screenshot, as JSON. ProbePicture finds each path in the
 * runtime and RectOf projects the object, through the canvas for UI or the active camera for
 * meshes; the letterbox then turns both into image pixels. The image size must be the one the
 * letterbox was fitted to.
 */
#include "app/desktop/picture_probe.h"

#include <algorithm>

#include "platform/core/runtime.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"

namespace vh::desktop {
namespace {

// Screen pixels (origin bottom-left) to image pixels (origin top-left).
glm::vec2 ToImage(glm::vec2 screen, const Runtime& rt, const Letterbox& box, glm::ivec2 image) {
  return box.FromScreen(screen, image, rt.config().screenSize);
}

// On false, lo and hi may be unset or half computed, so the caller must not use them.
bool RectOf(Runtime& rt, GameObject& go, const Letterbox& box, glm::ivec2 image, glm::vec2& lo, glm::vec2& hi) {
  if (RectTransform* r = go.rectTransform()) {
    Rect w = r->WorldRect();
    glm::vec2 a = ToImage(Canvas::CanvasToScreen(rt, w.min), rt, box, image);
    glm::vec2 b = ToImage(Canvas::CanvasToScreen(rt, w.max()), rt, box, image);
    // The vertical flip swaps which corner has the smaller y, so the bounds are sorted again.
    lo = glm::min(a, b);
    hi = glm::max(a, b);
    return true;
  }
  Camera* cam = Camera::active();
  auto* filter = go.GetComponent<MeshFilter>();
  if (!cam || !filter || !filter->sharedMesh) return false;
  glm::vec3 mn = filter->sharedMesh->boundsMin(), mx = filter->sharedMesh->boundsMax();
  glm::mat4 m = go.transform().localToWorldMatrix();
  lo = glm::vec2(1e9f);
  hi = glm::vec2(-1e9f);
  for (int k = 0; k < 8; ++k) {
    // The bits of k pick the corner: k = 5 takes max x, min y and max z. All eight are needed
    // because rotation and perspective can make any of them the outermost.
    glm::vec3 c((k & 1) ? mx.x : mn.x, (k & 2) ? mx.y : mn.y, (k & 4) ? mx.z : mn.z);
    glm::vec3 s = cam->WorldToScreenPoint(glm::vec3(m * glm::vec4(c, 1.0f)));
    if (s.z <= 0.0f) return false;  // behind the camera
    glm::vec2 p = ToImage(glm::vec2(s), rt, box, image);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return true;
}

}  // namespace

nlohmann::json ProbePicture(Runtime& rt, const std::vector<std::string>& paths, const Letterbox& box, glm::ivec2 image) {
  nlohmann::json j;
  j["image"] = {{"width", image.x}, {"height", image.y}};
  // The y origin moves from bottom to top: image height 961, origin 0 and height 960 give y = 1.
  j["picture"] = {{"x", box.origin.x}, {"y", image.y - box.origin.y - box.size.y}, {"width", box.size.x},
                  {"height", box.size.y}};
  j["time"] = rt.clock().time;
  j["scene"] = rt.sceneName();
  nlohmann::json objects = nlohmann::json::object();
  for (const std::string& path : paths) {
    nlohmann::json o;
    GameObject* go = rt.FindByPath(path);
    o["found"] = go != nullptr;
    o["active"] = go && go->activeInHierarchy();
    glm::vec2 lo, hi;
    if (go && RectOf(rt, *go, box, image, lo, hi)) o["rect"] = {lo.x, lo.y, hi.x, hi.y};
    objects[path] = o;
  }
  j["objects"] = objects;
  return j;
}

}  // namespace vh::desktop
