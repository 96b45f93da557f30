// The desktop's pieces that need no window: the letterbox mapping, window input into the runtime's
// Input, the haptic shake, the clip synthesizer, the session recorder and the mediation panel's copy.
#include <SDL.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <variant>

#include "app/common/game_setup.h"
#include "app/desktop/clip_synth.h"
#include "app/desktop/desktop_options.h"
#include "app/desktop/input_mapper.h"
#include "app/desktop/letterbox.h"
#include "app/desktop/mip_chain.h"
#include "app/desktop/mediation_panel.h"
#include "app/desktop/screen_shake.h"
#include "app/desktop/session_recorder.h"
#include "app/common/store_subsystem.h"
#include "app/sim/runner.h"
#include "platform/store/progress_store.h"
#include "plugin/ads/abstract_ad.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/content.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"

namespace vh::desktop {
namespace {

// Portrait 9:16, a width-to-height ratio of 0.5625; the letterbox numbers below all follow from
// it.
constexpr glm::vec2 kScreen{1080.0f, 1920.0f};

// The font atlas's mipmaps: box averages, rounded, with odd edges repeating their last pixel, so a
// glyph keeps its weight as it shrinks and nothing reads past the image.
TEST(MipChain, EachLevelIsTheRoundedBoxAverageDownToOnePixel) {
  MipLevel base{3, 2, {0, 255, 10, 1, 2, 20}};  // rows bottom-up: (0 255 10) (1 2 20)
  MipLevel half = HalfLevel(base);
  ASSERT_EQ(half.width, 1);
  ASSERT_EQ(half.height, 1);
  // The four pixels sum to 258; adding 2 before the integer division rounds 64.5 up to 65, where
  // plain division would give 64. The third column (10, 20) does not enter the sum.
  EXPECT_EQ(half.pixels[0], (0 + 255 + 1 + 2 + 2) / 4);  // 65

  MipLevel wide{8, 4, std::vector<std::uint8_t>(32, 200)};
  // The second argument caps the number of levels, and the base image is not among them: 10 allows
  // more than the three that exist, while 1 below keeps only the 4x2 level.
  std::vector<MipLevel> chain = MipChain(wide, 10);
  ASSERT_EQ(chain.size(), 3u);  // 4x2, 2x1, 1x1: stops at one pixel
  EXPECT_EQ(chain[0].width, 4);
  EXPECT_EQ(chain[1].height, 1);
  EXPECT_EQ(chain[2].pixels, std::vector<std::uint8_t>{200});
  EXPECT_EQ(MipChain(wide, 1).size(), 1u);
}

// One command line and its expected outcome. The error is matched as a substring, so the parser
// may add details such as the folder's name around it.
struct OptionCase {
  const char* name;
  std::vector<std::string> args;
  const char* error;  // nullptr: accepted
};

TEST(DesktopOptions, ScreenshotRunsThatCouldNotEndOrWriteAreRefused) {
  const std::string tmp = std::filesystem::temp_directory_path().string();
  const OptionCase cases[] = {
      {"a screenshot with no moment", {"--screenshot", tmp + "/a.png"}, "--screenshot needs --at SECONDS or a --script"},
      {"a screenshot at a time", {"--screenshot", tmp + "/a.png", "--at", "1"}, nullptr},
      {"a screenshot when the scripts end", {"--screenshot", tmp + "/a.png", "--script", "x.scn"}, nullptr},
      {"a screenshot in the working folder", {"--screenshot", "a.png", "--at", "0"}, nullptr},
      {"a screenshot into a missing folder", {"--screenshot", tmp + "/vh-no-such-folder/a.png", "--at", "1"},
       "--screenshot: there is no folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The parser skips the program name, so the words start with one. argv points into these
    // strings, so the vector has to be complete before the pointers are taken and must outlive the
    // call.
    std::vector<std::string> words{"hearts"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    std::string error;
    try {
      ParseDesktopOptions(static_cast<int>(argv.size()), argv.data());
    } catch (const std::invalid_argument& e) {
      // Only std::invalid_argument counts as a refusal; another exception type escapes and fails
      // the test. An accepted command line leaves the text empty.
      error = e.what();
    }
    if (c.error) EXPECT_NE(error.find(c.error), std::string::npos) << error;
    else EXPECT_EQ(error, "");
  }
  // Refusing the missing folder must not have created it as a side effect.
  EXPECT_FALSE(std::filesystem::exists(tmp + "/vh-no-such-folder"));
}

// The height limits the picture: 960 · 0.5625 = 540 wide, and the remaining 460 pixels split into
// two bars of 230.
TEST(Letterbox, WideWindowGetsBarsLeftAndRight) {
  Letterbox b = Letterbox::Fit({1000, 960}, kScreen.x / kScreen.y);
  EXPECT_EQ(b.size, glm::ivec2(540, 960));
  EXPECT_EQ(b.origin, glm::ivec2(230, 0));
}

// The width limits the picture here: 540 / 0.5625 = 960 high, and the remaining 240 pixels split
// into two bars of 120.
TEST(Letterbox, TallWindowGetsBarsTopAndBottom) {
  Letterbox b = Letterbox::Fit({540, 1200}, kScreen.x / kScreen.y);
  EXPECT_EQ(b.size, glm::ivec2(540, 960));
  EXPECT_EQ(b.origin, glm::ivec2(0, 120));
}

TEST(Letterbox, WindowPixelsMapOntoTheScreenWithTheOriginBottomLeft) {
  glm::ivec2 drawable(1000, 960);
  Letterbox b = Letterbox::Fit(drawable, kScreen.x / kScreen.y);
  bool inside = false;
  // Across, (500 − 230) / 540 · 1080 = 540. Down, the axis flips: (960 − 480) / 960 · 1920 = 960.
  // FromScreen below has to undo both steps, including the bar's offset.
  glm::vec2 centre = b.ToScreen({500.0f, 480.0f}, drawable, kScreen, &inside);
  EXPECT_TRUE(inside);
  EXPECT_NEAR(centre.x, 540.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 960.0f, 1e-3f);
  // The picture's top-left corner (window origin is top-left) is the screen's (0, 1920).
  glm::vec2 corner = b.ToScreen({230.0f, 0.0f}, drawable, kScreen, &inside);
  EXPECT_NEAR(corner.x, 0.0f, 1e-3f);
  EXPECT_NEAR(corner.y, 1920.0f, 1e-3f);
  (void)b.ToScreen({10.0f, 480.0f}, drawable, kScreen, &inside);
  EXPECT_FALSE(inside) << "a point on the bar is outside the picture";
  glm::vec2 back = b.FromScreen(centre, drawable, kScreen);
  EXPECT_NEAR(back.x, 500.0f, 1e-3f);
  EXPECT_NEAR(back.y, 480.0f, 1e-3f);
}

// Feeds hand-made SDL events through the mapper into a real Input, with no window. The picture is
// the 540x960 box from the wide-window test, so window x from 230 to 770 lies inside it and one
// window pixel equals two screen units.
class InputMapping : public ::testing::Test {
 protected:
  InputMapping() : rt_(RuntimeConfig{}) {
    // The runtime owns the Input; input_ only borrows it and is valid as long as rt_ lives.
    input_ = &rt_.AddSubsystem(std::make_unique<Input>(rt_));
    map_.drawable = {1000, 960};
    map_.box = Letterbox::Fit(map_.drawable, kScreen.x / kScreen.y);
  }
  void Feed(const SDL_Event& e) { mapper_.Handle(e, map_, *input_); }
  // Closes the current frame before opening the next, so events fed beforehand show up in the new
  // frame and one-frame states such as Began or GetMouseButtonDown from the old one are left
  // behind.
  void Frame() {
    input_->OnFrameEnd();
    input_->OnFrameBegin();
  }
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so the coordinates have to go into the member that matches the type.
    // The button argument is ignored for motion.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = button;
    }
    return e;
  }
  static SDL_Event Key(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    // Only the scancode is filled in. It names the key's physical position, so W, A, S and D stay
    // in place on other keyboard layouts.
    e.key.keysym.scancode = code;
    return e;
  }

  Runtime rt_;
  Input* input_ = nullptr;
  PictureMapping map_;
  InputMapper mapper_;
};

TEST_F(InputMapping, TheLeftButtonIsAFingerFromPressToRelease) {
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, 500, 480));
  Frame();
  ASSERT_EQ(input_->touches().size(), 1u);
  EXPECT_EQ(input_->touches()[0].phase, TouchPhase::Began);
  EXPECT_NEAR(input_->touches()[0].position.x, 540.0f, 0.5f);
  EXPECT_NEAR(input_->touches()[0].position.y, 960.0f, 0.5f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "the first finger drives the primary pointer";

  // 100 window pixels to the right are 200 screen units, still inside the picture (600 < 770).
  Feed(Mouse(SDL_MOUSEMOTION, 600, 480));
  Frame();
  ASSERT_EQ(input_->touches().size(), 1u);
  EXPECT_EQ(input_->touches()[0].phase, TouchPhase::Moved);
  EXPECT_GT(input_->touches()[0].deltaPosition.x, 0.0f);

  // A frame without events must not end the touch: SDL reports changes, so the held state has to
  // be carried over from the frame before.
  Frame();
  EXPECT_TRUE(Input::GetMouseButton(0)) << "held while no event comes";

  Feed(Mouse(SDL_MOUSEBUTTONUP, 600, 480));
  Frame();
  // The lifted finger stays in the list for the frame in which it ends, so that game code can see
  // the Ended phase.
  ASSERT_EQ(input_->touches().size(), 1u);
  EXPECT_EQ(input_->touches()[0].phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

// x = 20 lies on the left bar, which is 230 wide. The release is fed as well, to show that it does
// not produce a touch of its own.
TEST_F(InputMapping, APressOnTheBarsIsIgnored) {
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, 20, 480));
  Feed(Mouse(SDL_MOUSEBUTTONUP, 20, 480));
  Frame();
  Frame();
  EXPECT_TRUE(input_->touches().empty());
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputMapping, ArrowKeysAndWasdSetTheAxes) {
  Feed(Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
  Feed(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
  Frame();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  EXPECT_EQ(Input::GetAxis("Vertical"), 1.0f);
  // The release and the opposite press arrive in the same frame, and the axis must read exactly −1
  // at once: no smoothing from +1, and no leftover from the right key.
  Feed(Key(SDL_KEYUP, SDL_SCANCODE_RIGHT));
  Feed(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
  Frame();
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);
}

TEST_F(InputMapping, MouseMotionMovesThePointerAndFeedsTheMouseAxes) {
  // The first motion gives the pointer a known position; the second is then a step of 10 pixels
  // right and 10 up, since window y grows downwards and 470 is above 480.
  Feed(Mouse(SDL_MOUSEMOTION, 500, 480));
  Frame();
  Feed(Mouse(SDL_MOUSEMOTION, 510, 470));
  Frame();
  EXPECT_GT(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_GT(Input::GetAxis("Mouse Y"), 0.0f) << "up the window is up the screen";
  ASSERT_TRUE(mapper_.pointer().has_value());
}

// The first argument of Update is the pulse count and the second the time in seconds: 0 starts
// nothing, and the change to 1 starts a shake at 2.0. The checks need kDuration to be longer than
// 0.05 s and no longer than 1 s, as the offset has to be exactly zero at 3.0.
TEST(ScreenShake, APulseShakesBrieflyThenStops) {
  ScreenShake s;
  s.Update(0, 1.0);
  EXPECT_FALSE(s.active(1.0));
  s.Update(1, 2.0);
  EXPECT_TRUE(s.active(2.05));
  EXPECT_GT(glm::length(s.Offset(2.05, 960.0f)), 0.0f);
  EXPECT_FALSE(s.active(2.0 + ScreenShake::kDuration + 0.01));
  EXPECT_EQ(s.Offset(3.0, 960.0f), glm::vec2(0.0f));
}

TEST(ClipSynth, EveryClipOfTheGameIsAudibleAndBounded) {
  std::filesystem::path file = DefaultContentDir() / AudioClipTable::kFile;
  std::ifstream in(file);
  ASSERT_TRUE(in) << file;
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto table = AudioClipTable::FromJson(ParseJsonWithComments(text, file.string()), file.string());
  // Without this, an empty table would let the loop below pass without checking a clip.
  ASSERT_FALSE(table->empty());
  for (const AudioClipInfo& info : table->clips()) {
    ClipSynth synth(info);
    double energy = 0.0, peak = 0.0;
    int n = 0;
    // Samples the whole clip at 8 kHz. n counts the samples, for the mean below.
    for (double t = 0.0; t < info.length; t += 1.0 / 8000.0, ++n) {
      float s = synth.Sample(t);
      // This has to come before the peak: std::max(peak, NaN) returns peak, so a NaN would go
      // unnoticed there.
      ASSERT_TRUE(std::isfinite(s)) << info.name;
      peak = std::max(peak, static_cast<double>(std::fabs(s)));
      energy += static_cast<double>(s) * s;
    }
    // Mean square above 1e-6, an RMS level above 0.001. A clip of zero length gives 0 / 0, a NaN,
    // which fails this comparison too.
    EXPECT_GT(energy / n, 1e-6) << info.name << " is silent";
    EXPECT_LE(peak, 1.5) << info.name << " is too loud";
  }
}

// ---------------------------------------------------------------------------------------------
// The session recorder and the mediation panel's copy, with a game runtime and no window

class ScratchDir {
 public:
  ScratchDir() {
    std::random_device rd;
    // Two random numbers in the name keep test processes running at the same time out of each
    // other's folders.
    path_ = std::filesystem::temp_directory_path() / ("vh-desktop-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ec;
    // The error_code overload reports failure without throwing a filesystem error, which would end
    // the process if it left a destructor.
    std::filesystem::remove_all(path_, ec);
  }
  // Not copyable: each copy's destructor would delete the same folder, the first one while the
  // other was still in use.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Reads in binary, so bytes that are not UTF-8 and line endings arrive unchanged. A file that
// cannot be opened gives an empty string, which makes the callers' searches for text fail.
std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A full game runtime with its saved data in dataDir, so each test starts from the store in its
// own scratch folder.
std::unique_ptr<Runtime> GameRuntime(const std::filesystem::path& dataDir) {
  RegisterAllTypes();
  GameOptions o;
  o.dataDir = dataDir;
  o.echoLog = false;
  return CreateGameRuntime(o, LoadGameContent(DefaultContentDir()));
}

using StoredValue = std::variant<std::int32_t, float, std::string>;

// Keys and values a replay got wrong: a backslash ended the quoted text, a space split the key, a
// NaN came back as a string, a seed above 1e8 was refused.
TEST(SessionRecorder, TheStoreAsFoundReplaysToTheSameTypesAndBytes) {
  const std::vector<std::pair<std::string, StoredValue>> values{
      {"InstallDir", std::string("C:\\games\\")},
      {"a key with spaces", 3},
      {"quote\"and\\slash", std::string("say \"hi\" \\ bye")},
      {"#not a comment", std::numeric_limits<std::int32_t>::min()},
      {"Latin\xe9", std::string("caf\xe9")},
      {"Volume", std::bit_cast<float>(std::uint32_t{0x7fc00123})},  // a NaN with a payload
      {"Neg", -std::numeric_limits<float>::infinity()},
      {"Zero", -0.0f},
      {"Tiny", std::numeric_limits<float>::denorm_min()},
      {"Tenth", 0.1f},
      {"Max", std::numeric_limits<float>::max()},
  };
  // Separate folders: the replay starts without the played values, so what is found there
  // afterwards came through the script.
  ScratchDir played, replayed;
  std::filesystem::path file = played.path() / "rec.scn";
  {
    auto rt = GameRuntime(played.path());
    ProgressStore& store = rt->GetSubsystem<StoreSubsystem>()->store();
    for (const auto& [key, v] : values) {
      if (const auto* i = std::get_if<std::int32_t>(&v)) store.SetInt(key, *i);
      else if (const auto* f = std::get_if<float>(&v)) store.SetFloat(key, *f);
      else store.SetString(key, std::get<std::string>(v));
    }
    store.SetString("Two lines", "a\nb");  // the script syntax cannot carry it: a note, not a wrong value
    SessionRecorder rec;
    // The seed is 2^32 + 60, so it needs more than 32 bits as well as more than 1e8.
    ASSERT_TRUE(rec.Start(file, *rt, 4294967356ull, ""));
    rec.BeforeFrame(*rt, 1.0 / 60.0);
    EXPECT_TRUE(rec.Stop(*rt));
  }
  std::string header;
  std::istringstream lines(Slurp(file));
  // Keeps only the lines that restore the starting state. The recorded steps and the final digest
  // are left out, so the replay does nothing but set the seed and the store.
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("seed ") || line.starts_with("set-store ")) header += line + "\n";
  EXPECT_EQ(header.find("Two lines"), std::string::npos);
  {
    sim::RunnerOptions o;
    o.dataDir = replayed.path();
    o.quiet = true;
    sim::ScenarioRunner runner(o);
    ASSERT_NO_THROW(runner.RunText(header, "rec.scn")) << header;
  }
  // The runner is gone by now, so this opens what it left on disk and not values still held in
  // memory.
  ProgressStore back;
  ASSERT_TRUE(back.Open(replayed.path()));
  for (const auto& [key, v] : values) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(back.HasKey(key)) << header;
    // Relies on PrefType numbering its types from 1 in the order of StoredValue's alternatives:
    // int32 has index 0 and must read back as type 1. Reordering the variant breaks this check.
    ASSERT_EQ(back.TypeOf(key), static_cast<PrefType>(v.index() + 1));
    if (const auto* i = std::get_if<std::int32_t>(&v)) EXPECT_EQ(back.GetInt(key), *i);
    else if (const auto* f = std::get_if<float>(&v))
      EXPECT_EQ(std::bit_cast<std::uint32_t>(back.GetFloat(key)), std::bit_cast<std::uint32_t>(*f));
    else EXPECT_EQ(back.GetString(key), std::get<std::string>(v));
  }
}

// A recording that cannot be written says so once (not once a frame) and does not report success;
// a numbered one never writes through a name that exists in any form.
TEST(SessionRecorder, AFailedWriteIsSaidOnceAndNumberedFilesAreCreatedExclusively) {
  ScratchDir data;
  auto rt = GameRuntime(data.path());
  {
    SessionRecorder rec;
    testing::internal::CaptureStderr();
    // On Linux /dev/full opens normally but fails each write as if the disk were full, so Start
    // succeeds and the failure only shows up later.
    ASSERT_TRUE(rec.Start("/dev/full", *rt, 1, ""));
    for (int i = 0; i < 200; ++i) {
      rec.Line("axis \"Horizontal\" 1");
      rec.BeforeFrame(*rt, 1.0 / 60.0);
    }
    EXPECT_FALSE(rec.Stop(*rt));
    const std::string err = testing::internal::GetCapturedStderr();
    std::size_t said = 0;
    // Counts the occurrences by resuming the search one character after each match; find returns
    // npos when none is left.
    for (std::size_t at = 0; (at = err.find("cannot write the recording", at)) != std::string::npos; ++at) ++said;
    EXPECT_EQ(said, 1u) << err;
  }
  {
    const std::filesystem::path dir = data.path() / "recordings";
    std::filesystem::create_directories(dir);
    // exists() follows links and reports a dangling one as missing, so choosing a free name that
    // way would pick play-1 and create the link's target. Exclusive creation fails on the link
    // itself, and the recorder moves on to play-2.
    std::filesystem::create_symlink(data.path() / "planted-target", dir / "play-1.scn");  // dangling
    SessionRecorder rec;
    ASSERT_TRUE(rec.StartNumbered(dir, *rt, 1, ""));
    EXPECT_EQ(rec.file(), dir / "play-2.scn");
    rec.BeforeFrame(*rt, 1.0 / 60.0);
    EXPECT_TRUE(rec.Stop(*rt));
    EXPECT_FALSE(std::filesystem::exists(data.path() / "planted-target"));
    // The digest line shows that Stop finished the recording under the new name.
    EXPECT_NE(Slurp(dir / "play-2.scn").find("expect-digest "), std::string::npos);
  }
}

// Every frame's lines reach the file as the frame starts, so a recording cut off by a kill keeps
// whole lines up to the last second.
TEST(SessionRecorder, EachFramesLinesAreInTheFileBeforeTheNextFrame) {
  ScratchDir data;
  auto rt = GameRuntime(data.path());
  SessionRecorder rec;
  const std::filesystem::path file = data.path() / "rec.scn";
  ASSERT_TRUE(rec.Start(file, *rt, 1, ""));
  rec.BeforeFrame(*rt, 1.0 / 60.0);
  rec.Line("app background");
  rec.BeforeFrame(*rt, 1.0 / 60.0);
  // Read while the recorder is still running, so the line must already have left its buffers
  // without the help of Stop.
  EXPECT_NE(Slurp(file).find("app background\n"), std::string::npos);
  // Equal steps are gathered into one line, at most kStepsPerLine of them. The new step length
  // begins a fresh run, and the one extra frame pushes the full line out.
  for (std::uint64_t i = 0; i < SessionRecorder::kStepsPerLine + 1; ++i) rec.BeforeFrame(*rt, 1.0 / 30.0);
  const std::string text = Slurp(file);
  // 17 significant digits are enough to read a double back exactly, so the replay steps by the
  // same time.
  EXPECT_NE(text.find(fmt::format("step {:.17g} {}\n", 1.0 / 30.0, SessionRecorder::kStepsPerLine)), std::string::npos)
      << text;
  rec.Stop(*rt);
}

// An ad id with a byte that is not UTF-8 (an id file keeps any 16-byte line) ended the game when the
// report was copied; and the copy never writes through a planted link.
TEST(MediationPanel, CopyWritesNonUtf8IdsAsReplacementsIntoAFreshFile) {
  ScratchDir data;
  auto rt = GameRuntime(data.path());
  rt->LoadSceneNow("Ads_Initializer");
  // One frame lets the loaded scene start before its ad objects are searched.
  rt->Step(1.0 / 60.0);
  auto units = rt->FindObjectsOfType<VelmoraPlugin::AbstractAd>(true);
  ASSERT_FALSE(units.empty());
  // 15 ASCII characters and the byte 0xE9 make the 16 bytes an id file accepts, but 0xE9 opens a
  // multi-byte UTF-8 sequence that nothing completes.
  units.front()->adIds.push_back("a1b2c3d4e5f6071\xe9");
  std::filesystem::create_symlink(data.path() / "planted-target", data.path() / "ad-debug-1.json");
  MediationPanel panel;
  ASSERT_NO_THROW(panel.Copy(*rt));
  // The link occupies the first name, so the copy must take the next number and leave the link's
  // target uncreated.
  EXPECT_EQ(panel.copied(), "wrote " + (data.path() / "ad-debug-2.json").string());
  EXPECT_FALSE(std::filesystem::exists(data.path() / "planted-target"));
  // EF BF BD is the UTF-8 form of U+FFFD, the replacement character; the rest of the id must
  // survive unchanged.
  EXPECT_NE(Slurp(data.path() / "ad-debug-2.json").find("a1b2c3d4e5f6071\xEF\xBF\xBD"), std::string::npos);
}

}  // namespace
}  // namespace vh::desktop
