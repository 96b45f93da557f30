// The kiss meter piece: the rise to exactly 100 with victory in that frame, the drain, the text's
// rounding of halves to even, the effect images and the heart hide, and the per-level styles.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/common/game_setup.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "toolkit/kiss_meter.h"

#include "../support/log_capture.h"

namespace vh {
namespace {

// A controller that records what the meter calls, as "victory@FRAME", "hide@FRAME", "anim@FRAME".
class MeterHost : public Component, public KissMeterHost {
 public:
  KissMeter meter;
  std::vector<std::string> calls;
  // The fixture raises this before each meter update, so a recorded call carries the number of the
  // step that caused it.
  int frame = 0;

  // The same object is passed twice, since it is both the component and the KissMeterHost that
  // receives the meter's calls.
  MeterHost() { meter.Bind(*this, *this); }
  void Victory() override { calls.push_back("victory@" + std::to_string(frame)); }
  void HideHeart() override { calls.push_back("hide@" + std::to_string(frame)); }
  void PlayVictoryAnimation() override { calls.push_back("anim@" + std::to_string(frame)); }
  int Count(const std::string& what) const {
    int n = 0;
    // rfind with start position 0 can match only at the front, which makes this a prefix test. The
    // added "@" keeps a name from matching a longer one that begins the same way.
    for (auto& c : calls) n += c.rfind(what + "@", 0) == 0;
    return n;
  }
};

class KissMeterTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;  // s, the runner's frame

  KissMeterTest() {
    RegisterAllTypes();
    LogSink::Get().SetEchoToStderr(false);
    GameObject& hud = rt.CreateObject("Hud", nullptr, true);
    host = hud.AddComponent<MeterHost>();
    KissMeter& m = host->meter;
    m.HeartFilller = rt.CreateObject("Filler", &hud.transform(), true).AddComponent<Image>();
    m.percentageText = rt.CreateObject("Percent", &hud.transform(), true).AddComponent<Text>();
    m.HeartAnimationImage = rt.CreateObject("Heart", &hud.transform(), true).AddComponent<Image>();
    for (int i = 0; i < 4; ++i) {
      GameObject& img = rt.CreateObject("Effect" + std::to_string(i), &hud.transform(), true);
      // The effect images start switched off, so an image found on later was switched on by the
      // meter.
      img.SetActive(false);
      m.ParticleImg.emplace_back(&img);
    }
  }
  KissMeter& meter() { return host->meter; }
  // One meter step of dt, numbered from 1.
  void Step(float dt = kFrame) {
    // Raised before the update, because the host's callbacks run inside it and read this number.
    ++host->frame;
    // Only the meter advances here. The runtime is not stepped, so tweens started by the meter
    // stand still unless a test calls rt.Step itself.
    meter().Update(dt);
  }
  std::vector<bool> Effects() {
    std::vector<bool> on;
    for (auto& img : meter().ParticleImg) on.push_back(img->activeSelf());
    return on;
  }

  // The runtime owns the objects. host and the references in the meter point into it, so they must
  // not be used after it is gone.
  Runtime rt{RuntimeConfig{}};
  MeterHost* host = nullptr;
};

TEST_F(KissMeterTest, HoldingAtRate50ReachesExactly100AfterTwoSecondsAndWinsInThatFrame) {
  // At 50 % a second one step adds 50 / 60 = 0.833 %, so 120 steps make 100. The comparison with
  // exactly 100.0f in the loop works because the meter clamps to it.
  meter().held = true;
  int full = 0;
  for (int f = 1; f <= 150 && full == 0; ++f) {
    Step();
    if (meter().percentage == 100.0f) full = f;
  }
  // 120 frames of 1/60 s is 2 s; float sums may need one frame more, never more than that.
  ASSERT_GE(full, 120);
  ASSERT_LE(full, 121);
  const std::string at = std::to_string(full);
  EXPECT_EQ(host->calls, (std::vector<std::string>{"anim@" + at, "victory@" + at, "hide@" + at}))
      << "the frame that crosses 100 clamps to it, plays Victory, wins, and then hides the heart";
  EXPECT_TRUE(meter().VictoryBool);
  EXPECT_TRUE(meter().KissCompleted);
  EXPECT_EQ(meter().percentageText->text, "100%");
  EXPECT_FLOAT_EQ(meter().HeartFilller->fillAmount(), 1.0f);
  EXPECT_EQ(Effects(), (std::vector<bool>{true, true, true, true}));

  // The crossing step played the animation once and these 30 held steps add one each, which gives
  // 31. Victory and the heart hide must stay at one call over the same steps.
  for (int f = 0; f < 30; ++f) Step();
  EXPECT_EQ(host->Count("victory"), 1) << "victory fires once";
  EXPECT_EQ(host->Count("hide"), 1) << "the heart hide starts once";
  EXPECT_EQ(host->Count("anim"), 31) << "the Victory state is played again on every held frame at 100";
}

TEST_F(KissMeterTest, ReleasedAt60TheMeterDrainsToZeroInTwelveSecondsAndKeepsItsImages) {
  meter().held = true;
  while (meter().percentage < 60.0f) Step(0.1f);
  // The climb in steps of 5 % ends at a float sum near 60. Setting the value exactly gives the
  // drain a known start, while the images for 25 and 50 have already come on.
  meter().percentage = 60.0f;
  meter().held = false;
  int zeroAt = 0;
  // The drain should end near step 720. The remaining steps of the 800 check that the value then
  // rests at 0 instead of going below it.
  for (int f = 1; f <= 800; ++f) {
    Step();
    // A leading minus would show up for a negative value and also for one that rounds to "-0%",
    // which the check on the value alone could miss.
    ASSERT_NE(meter().percentageText->text.front(), '-') << "frame " << f;
    ASSERT_GE(meter().percentage, 0.0f);
    if (zeroAt == 0 && meter().percentage == 0.0f) zeroAt = f;
  }
  EXPECT_GE(zeroAt, 719);
  EXPECT_LE(zeroAt, 721) << "60 / 5 = 12 s = 720 frames";
  EXPECT_EQ(meter().percentageText->text, "0%");
  EXPECT_FLOAT_EQ(meter().HeartFilller->fillAmount(), 0.0f);
  EXPECT_EQ(Effects(), (std::vector<bool>{true, true, false, false})) << "the meter never switches an image off";
  EXPECT_TRUE(host->calls.empty());
}

TEST_F(KissMeterTest, TheTextRoundsHalvesToTheEvenNeighbour) {
  struct Case {
    float value;
    const char* text;
  };
  // 12.5 lies midway between 12 and 13 and goes to the even 12, while 13.5 goes to 14. For the
  // same reason 99.5 already reads "100%" although the meter is not full.
  const Case cases[] = {{12.5f, "12%"}, {13.5f, "14%"}, {0.5f, "0%"}, {1.5f, "2%"}, {12.4f, "12%"},
                        {12.6f, "13%"}, {99.5f, "100%"}, {98.5f, "98%"}, {100.0f, "100%"}, {0.0f, "0%"}};
  for (const Case& c : cases) {
    // The old content shows that FormatPercent replaces the string instead of appending to it.
    std::string s = "stale";
    KissMeter::FormatPercent(c.value, s);
    EXPECT_EQ(s, c.text) << c.value;
    meter().percentage = c.value;
    meter().WriteText();
    EXPECT_EQ(meter().percentageText->text, c.text) << "written by the meter, " << c.value;
  }
}

TEST_F(KissMeterTest, EffectImagesComeOnAtTheirThresholds) {
  struct Case {
    float value;
    // False lets an image come on at its threshold or above, true only above it. That is why 25
    // lights the first image in one mode and none in the other.
    bool strict;
    std::vector<bool> on;
  };
  const Case cases[] = {
      {24.99f, false, {false, false, false, false}}, {25.0f, false, {true, false, false, false}},
      {50.0f, false, {true, true, false, false}},    {74.9f, false, {true, true, false, false}},
      {75.0f, false, {true, true, true, false}},     {100.0f, false, {true, true, true, true}},
      // The stairs level tests strictly above each step.
      {25.0f, true, {false, false, false, false}},   {25.01f, true, {true, false, false, false}},
      {100.0f, true, {true, true, true, false}},
  };
  for (const Case& c : cases) {
    // The meter does not switch images off, so without this reset a case would inherit the images
    // lit by the one before.
    for (auto& img : meter().ParticleImg) img->SetActive(false);
    meter().percentage = c.value;
    meter().ShowEffects(c.strict);
    EXPECT_EQ(Effects(), c.on) << c.value << (c.strict ? " strict" : "");
  }
}

TEST_F(KissMeterTest, EffectWordsAreLoggedOnEveryFrameAboveTheirStep) {
  // The capture must exist before ShowEffects runs, or the words would be logged unseen.
  test::LogCapture log;
  meter().percentage = 80.0f;
  for (int frame = 0; frame < 3; ++frame) meter().ShowEffects(false);
  // Counting by line lets unrelated log lines pass without harm, and a word that was never logged
  // simply reads as 0.
  std::map<std::string, int> words;
  for (const std::string& line : log.Lines()) ++words[line];
  EXPECT_EQ(words["Sweet"], 3);
  EXPECT_EQ(words["Romantic"], 3);
  EXPECT_EQ(words["Lovely"], 3);
}

// The deviations later controllers configure, each against the standard behaviour it changes.
TEST_F(KissMeterTest, StylesExpressTheLevelsDeviations) {
  using Display = KissMeterStyle::Display;
  using HeartHide = KissMeterStyle::HeartHide;

  // The display written before the change lags one frame (FOVkiss).
  meter().style.display = Display::BeforeChange;
  // Half a second at 50 % a second adds 25. The first step writes the old 0 and then rises to 25;
  // the second writes 25 and then rises to 50.
  meter().held = true;
  Step(0.5f);
  EXPECT_FLOAT_EQ(meter().percentage, 25.0f);
  EXPECT_EQ(meter().percentageText->text, "0%");
  EXPECT_FLOAT_EQ(meter().HeartFilller->fillAmount(), 0.0f);
  Step(0.5f);
  EXPECT_EQ(meter().percentageText->text, "25%");

  // No drain: the value stays while released (GrabHandLevel), and the heart is hidden on every held
  // frame at 100, not once.
  meter().style = KissMeterStyle{.drains = false, .effectImages = false, .heartHide = HeartHide::EveryFrameWhileHeld};
  // 99 + 0.1 × 50 = 104 is clamped to 100 in the first step, so all three steps end at 100 while
  // held and each asks for the hide.
  meter().percentage = 99.0f;
  host->calls.clear();
  Step(0.1f);
  Step(0.1f);
  Step(0.1f);
  EXPECT_EQ(host->Count("hide"), 3);
  EXPECT_FALSE(meter().ParticleImg[3]->activeSelf()) << "no effect images in this style";
  meter().held = false;
  Step(1.0f);
  EXPECT_FLOAT_EQ(meter().percentage, 100.0f);
  EXPECT_EQ(host->Count("hide"), 3) << "released: no hide";

  // No text (SneakController): the text is left alone, the fill still follows.
  meter().style = KissMeterStyle{.writesText = false, .heartHide = HeartHide::None};
  meter().percentageText->text = "untouched";
  // 40 + 0.2 × 50 = 50, hence the fill of 0.5 below.
  meter().percentage = 40.0f;
  meter().held = true;
  Step(0.2f);
  EXPECT_EQ(meter().percentageText->text, "untouched");
  EXPECT_FLOAT_EQ(meter().HeartFilller->fillAmount(), 0.5f);
}

TEST_F(KissMeterTest, TheHeartHideStopsTheBeatAndSwitchesTheIconOffAfterItsTweens) {
  meter().StartHeartBeatAnimation();
  ASSERT_TRUE(meter().heartBeating());
  GameObject& icon = meter().HeartAnimationImage->gameObject();
  meter().HideHeartIcon();
  EXPECT_FALSE(meter().heartBeating());
  // The scale is back at 1 as soon as the hide begins, so the pop starts from the normal size and
  // not from the middle of a beat.
  EXPECT_FLOAT_EQ(icon.transform().localScale().x, 1.0f);
  // 0.1 s delay + 0.1 s pop to 1.15, then 0.5 s shrink to 0, then the object goes off.
  rt.Step(0.0);
  // The tweens move with the runtime's clock, not with the meter's Update. These 0.2 s cover the
  // delay and the pop, and the 0.5 s further down covers the shrink.
  for (int i = 0; i < 20; ++i) rt.Step(0.01);
  EXPECT_NEAR(icon.transform().localScale().x, 1.15f, 1e-4f);
  EXPECT_TRUE(icon.activeSelf());
  for (int i = 0; i < 50; ++i) rt.Step(0.01);
  EXPECT_NEAR(icon.transform().localScale().x, 0.0f, 1e-4f);
  EXPECT_FALSE(icon.activeSelf());
}

}  // namespace
}  // namespace vh
