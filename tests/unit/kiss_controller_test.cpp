// The first kiss controller and the class-wide heart alert it listens to.
#include <gtest/gtest.h>

#include <memory>

#include "app/common/game_setup.h"
#include "levels/girl_animation_event_reciever.h"
#include "levels/kiss_controller.h"
#include "platform/core/runtime.h"

namespace vh {
namespace {

// The alert is class-wide and outlives every scene; a controller torn down without OnDisable (a
// runtime destroyed at exit or between tests) must not stay subscribed, or the next alert calls a
// destroyed controller.
TEST(KissControllerTest, HeartAlertForgetsAControllerWhoseRuntimeWentAway) {
  RegisterAllTypes();
  LogSink::Get().SetEchoToStderr(false);
  const std::size_t before = GirlAnimationEventReciever::OnHeartAlert.size();
  {
    Runtime rt{RuntimeConfig{}};
    rt.CreateObject("Level0").AddComponent<KissController>();
    EXPECT_EQ(GirlAnimationEventReciever::OnHeartAlert.size(), before + 1) << "subscribed while enabled";
    GameObject& other = rt.CreateObject("Level0b");
    other.AddComponent<KissController>();
    other.SetActive(false);
    EXPECT_EQ(GirlAnimationEventReciever::OnHeartAlert.size(), before + 1) << "a disabled controller is not";
  }
  EXPECT_EQ(GirlAnimationEventReciever::OnHeartAlert.size(), before);

  // With nobody listening, the girl's alert is ignored.
  Runtime rt{RuntimeConfig{}};
  auto* girl = rt.CreateObject("Girl").AddComponent<GirlAnimationEventReciever>();
  girl->HeartAlert();
  EXPECT_EQ(GirlAnimationEventReciever::OnHeartAlert.size(), before);
}

}  // namespace
}  // namespace vh
