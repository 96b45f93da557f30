// Audio sources (play, pause, resume, stop, one-shots, looping, volume), the audio system's voices
// and play record, and the clip table in content.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content_subset.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/audio_types.h"

namespace vh {
namespace {

// No content: every clip lasts AudioClipTable::kUnknownLength (1 s).
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterAudioTypes(); }
  // Makes a new object with one source per call. The default clip "music" lasts 1 s here; an empty
  // clip name gives a source that is used for one-shots alone.
  AudioSource& Source(const char* name, const char* clip = "music") {
    GameObject& go = rt.CreateObject(name);
    auto* s = go.AddComponent<AudioSource>();
    s->clip = clip;
    return *s;
  }
  // Must stay above audio: members initialise in declaration order, and the audio system is built
  // from rt and handed over to it, so audio refers to an object that lives inside rt.
  Runtime rt{RuntimeConfig{}};
  AudioSystem& audio = rt.AddSubsystem(std::make_unique<AudioSystem>(rt));
};

TEST_F(AudioTest, PlayRestartsPauseHoldsAndPlayOnAPausedSourceResumes) {
  AudioSource& s = Source("FunnySound");
  s.loop = true;
  EXPECT_FALSE(s.isPlaying());
  s.Play();
  // The tests move a source's clock by calling Advance themselves instead of stepping the runtime,
  // so the expected times are exact.
  s.Advance(0.25f);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.time(), 0.25f);
  s.Pause();
  EXPECT_FALSE(s.isPlaying());
  s.Advance(0.5f);
  EXPECT_FLOAT_EQ(s.time(), 0.25f) << "paused time stands";
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.time(), 0.25f) << "Play on a paused source resumes";
  // Moves the clip on to 0.5 s first, so that the 0 expected below can come from a restart and not
  // from a resume.
  s.Advance(0.25f);
  s.Play();
  EXPECT_FLOAT_EQ(s.time(), 0.0f) << "Play on a playing source restarts";
  s.Pause();
  s.UnPause();
  EXPECT_TRUE(s.isPlaying());
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.time(), 0.0f);
}

TEST_F(AudioTest, ClipEndsAtItsLengthUnlessItLoops) {
  // The clip position is seconds times pitch. Looping for 2.5 s at pitch 0.5 covers 1.25 s of clip
  // and wraps to 0.25. Without a loop the source stops and its time returns to 0; 0.5 s at pitch 2
  // lands exactly on 1 s, so reaching the length already counts as the end.
  struct Case {
    bool loop;
    float pitch;
    float seconds;
    bool playing;
    float time;
  } cases[] = {
      {false, 1.0f, 0.75f, true, 0.75f}, {false, 1.0f, 1.25f, false, 0.0f},
      {true, 1.0f, 1.25f, true, 0.25f},  {false, 2.0f, 0.5f, false, 0.0f},
      {true, 0.5f, 2.5f, true, 0.25f},
  };
  for (const Case& c : cases) {
    AudioSource& s = Source("Sound");
    s.loop = c.loop;
    s.pitch = c.pitch;
    s.Play();
    // Four equal steps, so the end is met part-way through a run: 1.25 s goes 0.3125, 0.625,
    // 0.9375 and then past 1 s in the last step.
    for (int i = 0; i < 4; ++i) s.Advance(c.seconds / 4.0f);
    EXPECT_EQ(s.isPlaying(), c.playing) << "loop " << c.loop << " pitch " << c.pitch << " for " << c.seconds;
    EXPECT_NEAR(s.time(), c.time, 1e-4f);
  }
}

TEST_F(AudioTest, OneShotsLayerPauseWithTheSourceAndStopWithIt) {
  AudioSource& s = Source("RunningAudioSource", "");
  s.PlayOneShot("footstep_1");
  s.Advance(0.5f);
  s.PlayOneShot("footstep_2", 0.5f);
  EXPECT_EQ(s.oneShots().size(), 2u) << "the second step sounds over the first";
  EXPECT_FALSE(s.isPlaying()) << "isPlaying is about the clip only";
  s.Pause();
  s.Advance(5.0f);
  EXPECT_EQ(s.oneShots().size(), 2u) << "pausing the source pauses its one-shots";
  s.UnPause();
  // Sounding time without the pause: the first one-shot is at 0.5 + 0.6 = 1.1 s and is dropped,
  // the second at 0.6 s and stays.
  s.Advance(0.6f);  // the first ends at 1 s
  ASSERT_EQ(s.oneShots().size(), 1u);
  EXPECT_EQ(s.oneShots()[0].clip.name, "footstep_2");
  s.Stop();
  EXPECT_TRUE(s.oneShots().empty());
}

TEST_F(AudioTest, VolumeKeepsToUnitWhereverItIsSetFrom) {
  AudioSource& s = Source("MainMenuSound");
  // A plain assignment is clamped too, so the limit belongs to the field itself and not to a
  // setter that callers might bypass.
  s.volume = 1.5f;
  EXPECT_FLOAT_EQ(s.volume, 1.0f);
  s.volume = -0.2f;
  EXPECT_FLOAT_EQ(s.volume, 0.0f);
  const FieldInfo* f = TypeRegistry::Get().Find("AudioSource")->FindField("volume");
  ASSERT_NE(f, nullptr);
  f->parse(s, "0.75");
  EXPECT_FLOAT_EQ(s.volume, 0.75f);
  // Text input takes the same clamp: 3 is stored as 1 and reads back as "1", with no error raised.
  f->parse(s, "3");
  EXPECT_EQ(f->text(s), "1");
}

TEST_F(AudioTest, SystemListsTheVoicesSoundingNowAndRecordsWhatPlayed) {
  AudioSource& music = Source("MainMenuSound", "music_menu");
  music.loop = true;
  music.volume = 0.5f;
  music.transform().SetLocalPosition({1, 2, 3});
  AudioSource& clicks = Source("Click", "click");
  music.Play();
  clicks.PlayOneShot("click", 0.5f);
  // Scales both voices on top of their own factors: 0.5 x 0.5 for the music, and 1 x 0.5 x 0.5 for
  // the click.
  AudioListener::SetVolume(0.5f);
  std::vector<AudioVoice> voices;
  audio.GetVoices(voices);
  ASSERT_EQ(voices.size(), 2u);
  EXPECT_EQ(*voices[0].clip, "music_menu");
  EXPECT_FLOAT_EQ(voices[0].volume, 0.25f) << "source x listener";
  EXPECT_EQ(voices[0].position, glm::vec3(1, 2, 3));
  EXPECT_TRUE(voices[0].loop);
  EXPECT_TRUE(voices[1].oneShot);
  EXPECT_FLOAT_EQ(voices[1].volume, 0.25f) << "source x scale x listener";
  music.mute = true;
  music.Pause();
  // The same vector is passed again and must shrink from two voices to one, so GetVoices has to
  // replace the contents, not append to them.
  audio.GetVoices(voices);
  EXPECT_EQ(voices.size(), 1u) << "a paused source is silent";

  clicks.gameObject().SetActive(false);  // stops it and takes it off the list
  music.UnPause();
  audio.GetVoices(voices);
  // Mute and pause differ here: a paused source has no voice, while a muted one keeps its voice at
  // volume 0.
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_FLOAT_EQ(voices[0].volume, 0.0f) << "muted";

  std::vector<std::string> kinds;
  // The record is in call order. The "stop" entry comes from deactivating the Click object, and
  // setting mute leaves no entry.
  for (const AudioPlayEvent& e : audio.recent()) kinds.push_back(e.kind + " " + e.clip + " " + e.source);
  EXPECT_EQ(kinds, (std::vector<std::string>{"play music_menu MainMenuSound", "oneshot click Click",
                                             "pause music_menu MainMenuSound", "stop click Click",
                                             "unpause music_menu MainMenuSound"}));
  nlohmann::json report;
  audio.Report(report);
  EXPECT_EQ(report["audio"]["recent"].size(), 5u);
  EXPECT_EQ(report["audio"]["playing"].size(), 1u);
}

TEST_F(AudioTest, PlayOnAwakePlaysEachTimeTheSourceIsEnabled) {
  GameObject& go = rt.CreateObject("GameplaySound");
  // Inactive while the component is added and set up, so that clip and playOnAwake are in place
  // before the first enable.
  go.SetActive(false);
  auto* s = go.AddComponent<AudioSource>();
  s->clip = "music_gameplay";
  s->loop = true;
  s->playOnAwake = true;
  EXPECT_FALSE(s->isPlaying());
  go.SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  s->SetEnabled(false);
  EXPECT_FALSE(s->isPlaying());
  s->SetEnabled(true);
  EXPECT_TRUE(s->isPlaying());
}

// The least a codec needs to decode a single value outside a scene: no objects to refer to, and a
// fixed place for error messages.
class NoContext final : public LoadContext {
 public:
  GameObject* FindObject(std::string_view) override { return nullptr; }
  // No later phase exists in which to resolve references, so the fix-up runs at once.
  void Defer(std::function<void()> fix) override { fix(); }
  [[nodiscard]] std::string Place() const override { return "/clip"; }
};

TEST(AudioClipTableTest, ClipsInContentHaveTheirLengthsAndUnknownNamesAreContentErrors) {
  RegisterAudioTypes();
  // Declared before content and rt, so the temporary folder is removed after both are gone.
  test::ContentSubset subset(VH_CONTENT_DIR, {"audio"});
  auto content = subset.Load();
  Runtime rt(RuntimeConfig{}, content);
  auto table = AudioClipTable::For(*content);
  ASSERT_FALSE(table->empty());
  for (const AudioClipInfo& c : table->clips()) {
    EXPECT_GT(c.length, 0.0f) << c.name;
    EXPECT_FALSE(c.synth.empty()) << c.name;
  }
  NoContext ctx;
  AudioClip clip;
  Codec<AudioClip>::Load(clip, "jingle", ctx);
  EXPECT_FLOAT_EQ(clip.Length(), table->Find("jingle")->length);
  // With a clip table loaded an unknown name is refused, unlike in the fixture above, where
  // made-up names play for the default length.
  EXPECT_THROW(Codec<AudioClip>::Load(clip, "no_such_clip", ctx), ContentError);
  // This entry has a synth but no length, which is refused when the table is read.
  EXPECT_THROW(AudioClipTable::FromJson(nlohmann::json::parse(R"({"clips": {"x": {"synth": "click"}}})"), "t.json"),
               ContentError);

  GameObject& go = rt.CreateObject("SuccessSound");
  auto* s = go.AddComponent<AudioSource>();
  s->clip = "click";
  s->Play();
  s->Advance(s->clip.Length() + 0.01f);
  EXPECT_FALSE(s->isPlaying()) << "a short clip ends at its own length";
}

}  // namespace
}  // namespace vh
