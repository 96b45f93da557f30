// The celebration's reward step in its six variants, against the level complete panel: what is
// logged and in which order with the controller's own steps, what "Cash" and "ImageFillValue" become,
// what the panel shows, and whether the dialog follows. Also the heart progress clamp at a full heart.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/common/game_setup.h"
#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"
#include "platform/store/player_prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "toolkit/celebration_sequence.h"

#include "../support/log_capture.h"
#include "../support/frame_time.h"

namespace vh {
namespace {

// A controller that writes its own steps into the log, as "hook HudCleanUp".
class CelebrationHostComponent : public Component, public CelebrationHost {
 public:
  CelebrationSequence celebration;
  bool victoryNow = false;  // schedules the success heart in the next frame's Update, as Victory() does
  CelebrationHostComponent() { celebration.Bind(*this, this); }
  void Update() override {
    if (!victoryNow) return;
    victoryNow = false;
    celebration.ScheduleSuccessHeart();
  }
  void OnCelebrationStep(CelebrationHook hook) override {
    static constexpr const char* kNames[] = {"ShowingSuccessHeart", "PanelShown",   "HudCleanUp",
                                             "HoldFillerOff",       "SneakCleanUp", "LevelCompleteDialog"};
    Debug::Log(std::string("hook ") + kNames[static_cast<int>(hook)]);
  }
};


struct CelebrationScene {
  CelebrationScene() {
    RegisterAllTypes();
    auto b = TypeRegistry::Get().Register<CelebrationHostComponent>("CelebrationHostComponent");
    AddCelebrationMembers(b, [](CelebrationHostComponent& h) -> CelebrationSequence& { return h.celebration; });
    LogSink::Get().SetEchoToStderr(false);

    GameObject& panel = rt.CreateObject("Panel", nullptr, true);
    panel.AddComponent<CanvasGroup>()->SetAlpha(0.0f);
    ui = panel.AddComponent<LevelCompleteUI>();
    ui->HeartImageFiller = rt.CreateObject("Filler", &panel.transform(), true).AddComponent<Image>();
    ui->LevelCompleteCash = rt.CreateObject("Cash", &panel.transform(), true).AddComponent<Text>();
    ui->cashParticles = rt.CreateObject("Coins", &panel.transform(), true).AddComponent<ParticleImage>();
    ui->Rewards2x = rt.CreateObject("Rewards2x", &panel.transform(), true).AddComponent<Button>();

    host = rt.CreateObject("Level").AddComponent<CelebrationHostComponent>();
    CelebrationSequence& c = host->celebration;
    c.levelCompleteUI = ui;
    c.Successimage = rt.CreateObject("SuccessHeart", nullptr, true).AddComponent<Image>();
    c.Successimage->gameObject().SetActive(false);
    c.SuccessSound = rt.CreateObject("Jingle").AddComponent<AudioSource>();
    c.SuccessSound->clip = AudioClip("jingle");
    c.SuccessParticles = rt.CreateObject("Particles", nullptr, true).AddComponent<ParticleImage>();
    c.LevelComplete = &rt.CreateObject("LevelComplete");
    c.LevelComplete->SetActive(false);
    c.ambience = rt.CreateObject("Ambience").AddComponent<AudioSource>();
    c.ambience->clip = AudioClip("ambience");
    rt.Step(kFrame);  // the panel's Start
  }
  // Runs the frames of the next `seconds`.
  void Run(double seconds) {
    for (long n = std::lround(seconds / kFrame); n > 0; --n) rt.Step(kFrame);
  }
  // The captured lines that start with one of the prefixes.
  static std::vector<std::string> Lines(const test::LogCapture& log, const std::vector<std::string>& prefixes) {
    std::vector<std::string> out;
    for (const std::string& line : log.Lines())
      for (auto& p : prefixes)
        if (line.rfind(p, 0) == 0) out.push_back(line);
    return out;
  }

  Runtime rt{RuntimeConfig{}};
  LevelCompleteUI* ui = nullptr;
  CelebrationHostComponent* host = nullptr;
};

TEST(CelebrationTest, EachRewardVariantRunsItsStepsInItsOrder) {
  using V = RewardVariant;
  struct Case {
    V variant;
    CashRule cash;
    std::vector<std::string> lines;  // heart, cash, sneak and hook lines, in order
    int cashAfter;                   // from 250
    const char* panelCash;           // the balance the panel shows
    float heartRightAfter;           // the panel's heart right after the step
    bool dialog;                     // LevelComplete comes on 0.5 s later
  };
  const Case cases[] = {
      {V::R1, CashRule::Add100, {"Heart Image Value----0", "Heart Image Value----0.2"}, 350, "350", 0.0f, true},
      {V::R1, CashRule::Set100, {"Heart Image Value----0", "Heart Image Value----0.2"}, 100, "100", 0.0f, true},
      {V::R2, CashRule::Add100, {"Heart Image Value----0", "Heart Image Value Level 3----0.2"}, 350, "350", 0.0f, false},
      {V::R3, CashRule::Add100,
       {"Total Cash Level 04350", "Heart Image Value----0", "hook HudCleanUp", "Heart Image Value----0.2"},
       350, "350", 0.2f, true},
      {V::R4, CashRule::Add100, {}, 350, "350", 0.0f, true},
      {V::R5, CashRule::Set100,
       {"hook PanelShown", "Heart Image Value----0", "hook HudCleanUp", "Heart Image Value----0.2"},
       100, "250", 0.2f, true},
      {V::R6, CashRule::Add100, {"hook HoldFillerOff", "hook SneakCleanUp", "Sneak Controller Heart Value0.2"}, 350,
       "350", 0.0f, true},
  };
  const std::vector<std::string> prefixes = {"Heart Image Value", "Total Cash", "Sneak Controller", "hook "};
  for (const Case& c : cases) {
    const std::string name = "R" + std::to_string(static_cast<int>(c.variant) + 1);
    CelebrationScene s;
    PlayerPrefs::SetInt("Cash", 250);
    PlayerPrefs::SetFloat("ImageFillValue", 0.0f);
    s.host->celebration.style = CelebrationStyle{c.variant, c.cash};
    s.host->celebration.ambience->Play();
    const test::LogCapture from;
    s.host->celebration.RewardStep();
    EXPECT_EQ(CelebrationScene::Lines(from, prefixes), c.lines) << name;
    EXPECT_EQ(PlayerPrefs::GetInt("Cash"), c.cashAfter) << name;
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("ImageFillValue"), 0.2f) << name;
    EXPECT_EQ(s.ui->LevelCompleteCash->text, c.panelCash) << name;
    EXPECT_FLOAT_EQ(s.ui->HeartImageFiller->fillAmount(), c.heartRightAfter) << name;
    EXPECT_EQ(s.host->celebration.ambience->isPaused(), c.variant == V::R2) << name << ": only R2 pauses the ambience";
    EXPECT_EQ(s.host->celebration.SuccessSound->isPlaying(), c.variant == V::R2) << name << ": R2 plays the jingle again";
    // The step ran between frames, so its 0.5 s end in the 31st frame.
    s.Run(0.5 + kFrame);
    EXPECT_EQ(s.host->celebration.LevelComplete->activeSelf(), c.dialog) << name;
    s.Run(0.5);
    EXPECT_NEAR(s.ui->HeartImageFiller->fillAmount(), 0.2f, 1e-6f) << name << ": the heart has filled up";
    if (c.variant == V::R6) {
      EXPECT_EQ(CelebrationScene::Lines(from, {"hook LevelCompleteDialog"}).size(), 1u) << name;
    }
  }
}

TEST(CelebrationTest, HeartProgressClampsAtAFullHeart) {
  struct Case {
    float before;
    float stored;
  };
  // Five wins from 0 in 32-bit floats end on exactly 1; later wins stay there.
  const Case cases[] = {{0.0f, 0.2f}, {0.2f, 0.4f}, {0.4f, 0.6f}, {0.6f, 0.8f}, {0.8f, 1.0f}, {1.0f, 1.0f}, {1.2f, 1.0f}};
  float chained = 0.0f;
  for (const Case& c : cases) {
    CelebrationScene s;
    PlayerPrefs::SetFloat("ImageFillValue", c.before);
    s.host->celebration.RewardStep();
    EXPECT_EQ(PlayerPrefs::GetFloat("ImageFillValue"), c.stored) << "from " << c.before;
  }
  for (int win = 0; win < 5; ++win) {
    CelebrationScene s;
    PlayerPrefs::SetFloat("ImageFillValue", chained);
    s.host->celebration.RewardStep();
    chained = PlayerPrefs::GetFloat("ImageFillValue");
  }
  EXPECT_EQ(chained, 1.0f) << "exactly 1.0 after five wins";
}

TEST(CelebrationTest, TheSuccessHeartPopsAndShrinksOnItsTimeline) {
  CelebrationScene s;
  PlayerPrefs::SetFloat("ImageFillValue", 0.0f);
  CelebrationSequence& c = s.host->celebration;
  const test::LogCapture from;
  s.host->victoryNow = true;
  s.rt.Step(kFrame);  // the frame of Victory(): time 0 of the timeline
  Transform& heart = c.Successimage->transform();
  struct Step {
    double at;       // s after Victory()
    bool on;         // the heart is shown
    float scale;     // its scale
    bool rewarded;   // the reward step has run
  };
  const Step steps[] = {
      {0.45, false, 1.0f, false}, {0.5, true, 0.3f, false}, {0.8, true, 1.0f, false}, {1.65, true, 1.15f, false},
      {2.6333, true, -1.0f, false}, {2.65, true, 0.0f, true}};
  double now = 0.0;
  for (const Step& st : steps) {
    s.Run(st.at - now);
    now = st.at;
    EXPECT_EQ(c.Successimage->gameObject().activeSelf(), st.on) << st.at;
    if (st.scale >= 0.0f) {
      EXPECT_NEAR(heart.localScale().x, st.scale, 1e-4f) << st.at;
    }
    EXPECT_EQ(!CelebrationScene::Lines(from, {"Heart Image Value----"}).empty(), st.rewarded) << st.at;
  }
  EXPECT_TRUE(c.SuccessParticles->isPlaying());
  s.Run(6.5 - now - kFrame);
  EXPECT_TRUE(c.SuccessParticles->isPlaying()) << "until 6.5 s";
  s.Run(kFrame);
  EXPECT_FALSE(c.SuccessParticles->isPlaying());
  EXPECT_EQ(CelebrationScene::Lines(from, {"Success Particle Stop----"}).size(), 1u);
}

}  // namespace
}  // namespace vh
