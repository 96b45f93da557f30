// Eases against their formulas, loops, delays, completion steps and killing.
#include <gtest/gtest.h>

#include <cmath>

#include "app/common/game_setup.h"
#include "platform/core/runtime.h"

namespace vh {
namespace {

TEST(EaseTest, ValuesAtChosenPointsMatchTheFormulas) {
  struct Case {
    Ease ease;
    float x;
    float expected;
  };
  const float d = 2.75f;
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::OutQuad, 0.5f, 0.75f},  // -x(x-2)
      {Ease::OutQuad, 0.25f, 0.4375f},
      {Ease::OutBounce, 0.2f, 7.5625f * 0.2f * 0.2f},
      {Ease::OutBounce, 0.5f, 7.5625f * (0.5f - 1.5f / d) * (0.5f - 1.5f / d) + 0.75f},
      {Ease::OutBounce, 0.85f, 7.5625f * (0.85f - 2.25f / d) * (0.85f - 2.25f / d) + 0.9375f},
      {Ease::OutBounce, 0.95f, 7.5625f * (0.95f - 2.625f / d) * (0.95f - 2.625f / d) + 0.984375f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::OutFlash, 0.5f, 0.75f},  // one flash: ends on the end value
      {Ease::OutFlash, 1.0f, 1.0f},
      {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Evaluate(c.ease, c.x), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.x;
}

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
  for (int e = 0; e <= static_cast<int>(Ease::InOutFlash); ++e) {
    EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(e), 0.0f), 0.0f) << EaseName(static_cast<Ease>(e));
    EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(e), 1.0f), 1.0f) << EaseName(static_cast<Ease>(e));
    Ease parsed;
    ASSERT_TRUE(ParseEase(EaseName(static_cast<Ease>(e)), parsed));
    EXPECT_EQ(parsed, static_cast<Ease>(e));
  }
}

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    LogSink::Get().SetEchoToStderr(false);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Step(0.1);  // round numbers: 10 frames a second
  }
  Runtime rt{RuntimeConfig{}};
  GameObject& go = rt.CreateObject("Target");
};

TEST_F(TweenTest, LinearScaleReachesItsEndAndCompletesOnce) {
  int completed = 0;
  Tweens::Scale(go.transform(), 2.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  // Made before the first frame: it counts from the first frame's time on (a frame passes first).
  Frames(1);
  Frames(5);
  EXPECT_NEAR(go.transform().localScale().x, 1.5f, 1e-5f);
  Frames(5);
  EXPECT_FLOAT_EQ(go.transform().localScale().x, 2.0f);
  EXPECT_EQ(completed, 1);
  Frames(5);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(rt.tweens().activeCount(), 0u);
}

TEST_F(TweenTest, DelayAppliesOnceAndTheStartValueIsReadWhenItEnds) {
  Tweens::LocalMoveY(go.transform(), 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).SetLoops(2, LoopType::Restart);
  Frames(1);  // made between frames: it counts from the next frame's time, as a delayed call does
  Frames(1);
  go.transform().EditLocalPosition().y = 4.0f;  // changed during the delay: the tween starts from here
  Frames(4);
  EXPECT_FLOAT_EQ(go.transform().localPosition().y, 4.0f);
  Frames(5);
  EXPECT_NEAR(go.transform().localPosition().y, 7.0f, 1e-4f);
  Frames(10);  // halfway through the second loop: no second delay
  EXPECT_NEAR(go.transform().localPosition().y, 7.0f, 1e-4f);
  Frames(5);
  EXPECT_FLOAT_EQ(go.transform().localPosition().y, 10.0f);
}

TEST_F(TweenTest, EndlessRestartJumpsBackToTheStartValueAndNeverCompletes) {
  go.transform().SetLocalScale(glm::vec3(1.0f));
  bool completed = false;
  Tweens::Scale(go.transform(), 0.5f, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart).OnComplete([&] {
    completed = true;
  });
  Frames(1);  // made between frames: it counts from the next frame's time, as a delayed call does
  Frames(5);
  EXPECT_NEAR(go.transform().localScale().x, 0.75f, 1e-5f);
  Frames(7);  // 0.2 s into the second cycle: back near the start
  EXPECT_NEAR(go.transform().localScale().x, 0.9f, 1e-5f);
  Frames(100);
  EXPECT_FALSE(completed);
}

TEST_F(TweenTest, YoyoPlaysOddCyclesBackwards) {
  go.transform().SetLocalScale(glm::vec3(1.0f));
  Tweens::Scale(go.transform(), 0.0f, 1.0f).SetEase(Ease::OutQuad).SetLoops(-1, LoopType::Yoyo);
  Frames(1);  // made between frames: it counts from the next frame's time, as a delayed call does
  Frames(3);
  float forward = 1.0f - Evaluate(Ease::OutQuad, 0.3f);
  EXPECT_NEAR(go.transform().localScale().x, forward, 1e-5f);
  Frames(10);  // 1.3 s: 0.3 into the backward cycle, the ease time-reversed
  EXPECT_NEAR(go.transform().localScale().x, 1.0f - Evaluate(Ease::OutQuad, 0.7f), 1e-5f);
}

TEST_F(TweenTest, KillLeavesTheValueAndSkipsCompletion) {
  bool completed = false;
  Tweener t = Tweens::Scale(go.transform(), 3.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
  Frames(1);  // made between frames: it counts from the next frame's time, as a delayed call does
  Frames(5);
  t.Kill();
  Frames(10);
  EXPECT_NEAR(go.transform().localScale().x, 2.0f, 1e-5f);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, TweensDieWithTheirTargetOrTheOwnerOfTheirCompletionStep) {
  GameObject& other = rt.CreateObject("Other");
  GameObject& owner = rt.CreateObject("Owner");
  auto* ownerComponent = owner.AddComponent<Component>();
  bool completed = false;
  Tweens::Scale(go.transform(), 3.0f, 1.0f);
  Tweens::Scale(other.transform(), 3.0f, 1.0f).OnComplete(ownerComponent, [&] { completed = true; });
  Frames(2);
  rt.Destroy(go);
  rt.Destroy(owner);
  Frames(20);
  EXPECT_FALSE(completed);
  EXPECT_EQ(rt.tweens().activeCount(), 0u);
  EXPECT_LT(other.transform().localScale().x, 3.0f);  // stopped where it was
}

TEST_F(TweenTest, KillByTargetAndPause) {
  Tweens::Scale(go.transform(), 3.0f, 1.0f);
  Tweens::LocalMoveX(go.transform(), 3.0f, 1.0f);
  EXPECT_EQ(Tweens::Kill(go.transform()), 2);
  Tweener t = Tweens::LocalMoveX(go.transform(), 1.0f, 1.0f).SetEase(Ease::Linear);
  Frames(1);  // made between frames: it counts from the next frame's time, as a delayed call does
  Frames(2);
  t.Pause();
  Frames(5);
  EXPECT_NEAR(go.transform().localPosition().x, 0.2f, 1e-5f);
  t.Play();
  Frames(4);
  EXPECT_NEAR(go.transform().localPosition().x, 0.6f, 1e-5f);
}

TEST_F(TweenTest, CompletionStepStartingANewTweenChains) {
  // pop to 1.15 over 0.1 s, then to 0 over 0.5 s after a 0.5 s delay: done 1.1 s after the start
  bool done = false;
  Tweens::Scale(go.transform(), 1.15f, 0.1f).OnComplete([&] {
    Tweens::Scale(go.transform(), 0.0f, 0.5f).SetDelay(0.5f).OnComplete([&] { done = true; });
  });
  Frames(1);  // made between frames: it counts from the next frame's time, as a delayed call does
  Frames(1);
  EXPECT_FLOAT_EQ(go.transform().localScale().x, 1.15f);
  Frames(9);
  EXPECT_FALSE(done);
  Frames(1);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(go.transform().localScale().x, 0.0f);
}

}  // namespace
}  // namespace vh
