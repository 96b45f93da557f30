#include <cmath>
#include <string>

#include <fmt/format.h>

#include "app/sim/autoplay_bots.h"
#include "platform/store/player_prefs.h"
#include "shell/store_keys.h"

namespace vh::sim {

namespace {

// The car is bought first when the store says it is not owned: the purchase button, then the
// rewarded video watched to the end.
std::string BuyCarIfNeeded(const std::string& r) {
  if (PlayerPrefs::Get(keys::Car) == 1) return "";
  return "wait 1\ntap " + r + "/PurchaseCanvas/CarUI/GetCar\nad-reward\nad-close\nwait 0.2\n";
}

// Start, wait for the hold button, hold it until the meter is full (2 s at 50 %/s).
std::string DriveAndKiss(const std::string& r) {
  return BuyCarIfNeeded(r) + "tap " + r + "/Canvas/TapToStart\nwait 1.7\npress " + r + "/Canvas/HoldButton\nwait 2.5\n";
}

// A mouse steer: "Mouse X" held at `x` for `frames` frames with the button down.
std::string MouseSteer(float x, int frames) {
  return fmt::format("mouse down 540 300\naxis \"Mouse X\" {}\nframes {}\naxis \"Mouse X\" 0\nmouse up 540 300\n", x,
                     frames);
}

// A finger's swipe along the bottom of the screen, from x0 to x1 in `moves` even moves a frame,
// as a person's quick swipe: the flower walk steers by the fraction of the width it moved.
std::string Swipe(int x0, int x1, int moves) {
  std::string s = fmt::format("touch began {} 300\nframes 1\n", x0);
  for (int i = 1; i <= moves; ++i) s += fmt::format("touch moved {} 300\nframes 1\n", x0 + (x1 - x0) * i / moves);
  return s + fmt::format("touch ended {} 300\nframes 1\n", x1);
}

// The gift level's top-down camera: a table point (x, z) at screen pixels.
std::string Px(float x, float z) {
  return fmt::format("{} {}", std::lround(540.0f + 184.8f * x), std::lround(960.0f + 184.8f * z));
}

std::string Drag(float x0, float z0, float x1, float z1) {
  return fmt::format("touch began {}\nframes 1\ntouch moved {}\nframes 1\ntouch ended {}\nframes 1\n", Px(x0, z0),
                     Px(x1, z1), Px(x1, z1));
}

}  // namespace

void AddMotionFamilyBots(BotTable& bots) {
  // The night drive: buy the car if needed, start, kiss as soon as the button is there.
  bots["CarShaker"] = [](int level) { return DriveAndKiss(Root(level)); };
  // The special date's car level (not a regular level; played when the date is declined).
  bots["KissInCar"] = [](int) { return DriveAndKiss("Date0/CarLevel"); };
  // The paper plane: send the letter, fly straight for 6 s, then steer right into her hands.
  bots["KissPaper"] = [](int level) {
    const std::string r = Root(level);
    return "mouse move 540 300\nframes 1\ntap " + r + "/Canvas/TapToStart\nwait 10.6\n" + MouseSteer(1.0f, 15) +
           "wait 3\n";
  };
  // The flower walk: the first flower, right round the passer-by to the second flower, back to the
  // middle past the banana peel, and the flowers handed over at the girl.
  bots["PlayerWalkGettingFlowers"] = [](int level) {
    const std::string r = Root(level);
    // Each swipe is two thirds of the width: one unit sideways.
    return "mouse move 540 300\nframes 1\ntap " + r + "/Canvas/StartButton\nwait 4\n" + Swipe(180, 900, 3) +
           "wait 7.4\n" + Swipe(900, 180, 3) + "wait 4\n";
  };
  // The gift box: start packing, then drag each of the five gifts into the box.
  bots["Level08LevelCompleteScenerio"] = [](int level) {
    std::string s = "tap " + Root(level) + "/Canvas/StartButton\nframes 1\n";
    const float from[5] = {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f};
    const float to[5][2] = {{-0.6f, 2.0f}, {0.6f, 2.0f}, {0.0f, 2.5f}, {-0.6f, 3.0f}, {0.6f, 3.0f}};
    for (int i = 0; i < 5; ++i) s += Drag(from[i], -2.5f, to[i][0], to[i][1]);
    return s + "wait 1\n";
  };
}

void AddMotionFamilyFailBots(BotTable& bots) {
  // The night drive: started and never kissed, so the countdown runs out.
  bots["CarShaker"] = [](int level) {
    const std::string r = Root(level);
    return BuyCarIfNeeded(r) + "tap " + r + "/Canvas/TapToStart\n";
  };
  // The paper plane steered down onto the roofs.
  bots["KissPaper"] = [](int level) {
    return "mouse move 540 960\nframes 1\ntap " + Root(level) +
           "/Canvas/TapToStart\nwait 5\nmouse down 540 960\naxis \"Mouse Y\" -1\nwait 0.35\naxis \"Mouse Y\" 0\n"
           "mouse up 540 960\n";
  };
  // The flower walk straight ahead: the passer-by knocks the flower out and the banana peel, with
  // empty hands, fails.
  bots["PlayerWalkGettingFlowers"] = [](int level) {
    return "mouse move 540 300\nframes 1\ntap " + Root(level) + "/Canvas/StartButton\n";
  };
  // The date's car is not lost on purpose: a failed date is gone (the retry plays the regular level).
}

}  // namespace vh::sim
