// The front ends' own haptics: a light tick every half second while a button is held, a strong
// pulse as a result panel comes up, nothing while vibration is switched off.
#include <gtest/gtest.h>

#include <vector>

#include "app/common/haptic_cues.h"

namespace vh {
namespace {

using Frame = HapticCues::Frame;

struct Step {
  Frame frame;
  HapticPulse expected;
};

void Play(const std::vector<Step>& steps) {
  HapticCues cues;
  for (std::size_t i = 0; i < steps.size(); ++i)
    EXPECT_EQ(cues.Update(steps[i].frame), steps[i].expected) << "step " << i << " at " << steps[i].frame.time << " s";
}

TEST(HapticCuesTest, AHoldTicksLightlyEveryHalfSecondAndStopsWithTheRelease) {
  auto held = [](double t) { return Frame{t, true, true, 0.0f, 0.0f}; };
  Play({{held(0.0), HapticPulse::Light},
        {held(0.25), HapticPulse::None},
        {held(0.5), HapticPulse::Light},
        {held(0.75), HapticPulse::None},
        {Frame{0.8, true, false, 0.0f, 0.0f}, HapticPulse::None},
        {held(0.9), HapticPulse::Light}});  // a new hold ticks at once
}

TEST(HapticCuesTest, AResultPanelPulsesStronglyOnceAsItComesUp) {
  Play({{Frame{0.0, true, false, 0.2f, 0.0f}, HapticPulse::None},
        {Frame{0.1, true, false, 0.6f, 0.0f}, HapticPulse::Strong},
        {Frame{0.2, true, false, 1.0f, 0.0f}, HapticPulse::None},
        {Frame{0.3, true, true, 1.0f, 0.0f}, HapticPulse::Light},  // a press on the panel is a tick
        {Frame{1.0, true, false, 0.0f, 0.0f}, HapticPulse::None},
        {Frame{1.1, true, false, 0.0f, 0.7f}, HapticPulse::Strong},  // the catch
        {Frame{1.2, true, false, 0.0f, 1.0f}, HapticPulse::None}});
}

TEST(HapticCuesTest, NothingWhileVibrationIsOffNotEvenAStaleEdgeWhenItComesBackOn) {
  Play({{Frame{0.0, false, true, 0.0f, 0.0f}, HapticPulse::None},
        {Frame{0.1, false, true, 0.0f, 0.9f}, HapticPulse::None},
        {Frame{0.2, true, true, 0.0f, 1.0f}, HapticPulse::None},     // the panel came up while off
        {Frame{0.5, true, true, 0.0f, 1.0f}, HapticPulse::Light}});  // the hold ticks on
}

}  // namespace
}  // namespace vh
