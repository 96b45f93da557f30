// The see-through mask: texture and radius go to the material once, the mask follows the first touch
// at the depth of the camera's distance from z = 0, and sits at the world origin with no finger down.
#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "toolkit/player_transparency_control.h"
#include "../support/frame_time.h"

namespace vh {
namespace {


struct MaskScene {
  MaskScene() {
    GameObject& cam = rt.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetLocalPosition({2.0f, 1.0f, -10.0f});
    cam.AddComponent<Camera>();
    GameObject& go = rt.CreateObject("Mask");
    go.SetActive(false);
    material = go.AddComponent<Material>();
    mask = go.AddComponent<PlayerTransparencyControl>();
    mask->maskMaterial = material;
    mask->maskTexture = "circle";
    mask->maskRadius = 0.25f;
    go.SetActive(true);
  }
  Runtime rt{RuntimeConfig{}};
  Material* material = nullptr;
  PlayerTransparencyControl* mask = nullptr;
};

TEST(PlayerTransparencyControl, FollowsTheFirstTouchOnThePlaneOfTheOrigin) {
  MaskScene s;
  EXPECT_EQ(s.material->GetTexture("_MaskTex"), "circle");
  EXPECT_FLOAT_EQ(s.material->GetFloat("_MaskRadius"), 0.25f);

  s.rt.Step(kFrame);
  EXPECT_EQ(s.material->GetVector("_MaskPos"), glm::vec4(0, 0, 0, 1)) << "no touch: the world origin";

  // The screen's centre at a depth of |z| = 10 from the camera at (2, 1, -10) looking along +z.
  const glm::vec2 centre = Camera::main()->pixelSize() / 2.0f;
  Input::Current().QueueTouch(TouchPhase::Began, centre);
  s.rt.Step(kFrame);
  const glm::vec4 p = s.material->GetVector("_MaskPos");
  EXPECT_NEAR(p.x, 2.0f, 1e-4f);
  EXPECT_NEAR(p.y, 1.0f, 1e-4f);
  EXPECT_NEAR(p.z, 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(p.w, 1.0f);

  Input::Current().QueueTouch(TouchPhase::Ended, centre);
  s.rt.Step(kFrame);
  s.rt.Step(kFrame);
  EXPECT_EQ(s.material->GetVector("_MaskPos"), glm::vec4(0, 0, 0, 1)) << "the finger lifted";
}

}  // namespace
}  // namespace vh
