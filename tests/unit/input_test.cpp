// Input: edges that last exactly one frame, one edge per device a frame, touch phases and deltas,
// the first finger as the primary pointer, axes, and the pointer reaching a button.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_types.h"

#include "../support/log_capture.h"

namespace vh {
namespace {

// What the game code sees in each Update.
struct Seen {
  // down and up are edges, true for a single frame; held is the state between them.
  bool down = false, held = false, up = false;
  glm::vec2 mouse{0.0f};
  int touches = 0;
  // Keeps its default values in a frame without touches.
  Touch first;
};

// Records from inside Update because edges and pointer movement are gone again once the step has
// ended. Each step appends one entry.
class InputProbe : public Component {
 public:
  std::vector<Seen> frames;
  void Update() override {
    // Filled by position, so the order here has to follow the order of Seen's fields.
    Seen s{Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
           glm::vec2(Input::mousePosition()), Input::touchCount(), {}};
    if (s.touches > 0) s.first = Input::GetTouch(0);
    frames.push_back(s);
  }
};

class InputTest : public ::testing::Test {
 protected:
  // Members are set up in the order they are declared, so rt_ exists before Input::Current() is
  // asked and before the probe is created in it. Moving rt_ below the other two would break this.
  InputTest() : in_(Input::Current()), probe_(*rt_.CreateObject("Probe").AddComponent<InputProbe>()) {}

  // The result refers into the probe's vector, which may reallocate on the next step. Tests that
  // keep a frame therefore copy it into a Seen before they step again.
  const Seen& Frame() {
    rt_.Step(1.0 / 60.0);
    return probe_.frames.back();
  }

  Runtime rt_{RuntimeConfig{}};
  Input& in_;
  InputProbe& probe_;
};

TEST_F(InputTest, MouseEdgesLastExactlyOneFrame) {
  in_.QueueMouseButton(0, true, {10, 20});
  EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "queued input waits for the next frame";
  const Seen a = Frame();
  EXPECT_TRUE(a.down);
  EXPECT_TRUE(a.held);
  EXPECT_EQ(a.mouse, glm::vec2(10, 20));
  EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "the edge is gone once its frame has ended";
  const Seen b = Frame();
  EXPECT_FALSE(b.down);
  EXPECT_TRUE(b.held);

  in_.QueueMouseButton(0, false, {10, 20});
  const Seen c = Frame();
  EXPECT_TRUE(c.up);
  EXPECT_FALSE(c.held);
  const Seen d = Frame();
  EXPECT_FALSE(d.up);
  EXPECT_FALSE(d.held);
}

// The press ends the first frame's share of the queue, so the pointer reads (5, 5) there. The move
// and the release follow in the second, at (50, 50). A tap shorter than a frame is thus never
// lost.
TEST_F(InputTest, PressAndReleaseQueuedTogetherAreSeenInTwoFrames) {
  in_.QueueMouseButton(0, true, {5, 5});
  in_.QueueMouseMove({50, 50});
  in_.QueueMouseButton(0, false, {50, 50});
  const Seen a = Frame();
  EXPECT_TRUE(a.down);
  EXPECT_FALSE(a.up);
  EXPECT_EQ(a.mouse, glm::vec2(5, 5)) << "what follows an edge waits, in order";
  const Seen b = Frame();
  EXPECT_FALSE(b.down);
  EXPECT_TRUE(b.up);
  EXPECT_EQ(b.mouse, glm::vec2(50, 50));
}

TEST_F(InputTest, TouchPhasesFollowTheFinger) {
  // One row is one frame of the same continuing touch, so the order of the rows matters. Rows with
  // queue false send nothing and leave phase and at unused.
  struct Step {
    const char* what;
    bool queue;
    TouchPhase phase;  // queued, then expected
    glm::vec2 at;
    TouchPhase seen;
    glm::vec2 delta;
    int count;
  };
  const Step steps[] = {
      {"down", true, TouchPhase::Began, {100, 100}, TouchPhase::Began, {0, 0}, 1},
      {"held", false, {}, {}, TouchPhase::Stationary, {0, 0}, 1},
      {"moved", true, TouchPhase::Moved, {130, 90}, TouchPhase::Moved, {30, -10}, 1},
      {"held after the move", false, {}, {}, TouchPhase::Stationary, {0, 0}, 1},
      {"reported still", true, TouchPhase::Stationary, {130, 90}, TouchPhase::Stationary, {0, 0}, 1},
      {"lifted", true, TouchPhase::Ended, {140, 90}, TouchPhase::Ended, {10, 0}, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // The finger's id is 3, yet the probe finds it at index 0: the index counts current touches
    // and is not the id.
    if (s.queue) in_.QueueTouch(s.phase, s.at, 3);
    const Seen f = Frame();
    ASSERT_EQ(f.touches, s.count);
    EXPECT_EQ(f.first.fingerId, 3);
    EXPECT_EQ(f.first.phase, s.seen);
    // The delta is measured from the position in the frame before: (100, 100) to (130, 90) gives
    // (30, -10), and lifting at (140, 90) still gives (10, 0).
    EXPECT_EQ(f.first.deltaPosition, s.delta);
  }
  EXPECT_EQ(Frame().touches, 0) << "an ended touch is gone the frame after";
}

TEST_F(InputTest, MovesInOneFrameMergeButABeginAndEndTakeAFrameEach) {
  in_.QueueTouch(TouchPhase::Began, {0, 0});
  in_.QueueTouch(TouchPhase::Ended, {0, 0});
  EXPECT_EQ(Frame().first.phase, TouchPhase::Began);
  EXPECT_EQ(Frame().first.phase, TouchPhase::Ended);
  EXPECT_EQ(Frame().touches, 0);

  in_.QueueTouch(TouchPhase::Began, {0, 0});
  // Takes the begin in a frame of its own, so that only the two moves are left to merge.
  Frame();
  in_.QueueTouch(TouchPhase::Moved, {10, 0});
  in_.QueueTouch(TouchPhase::Moved, {25, 5});
  const Seen f = Frame();
  EXPECT_EQ(f.first.phase, TouchPhase::Moved);
  EXPECT_EQ(f.first.position, glm::vec2(25, 5));
  // Covers both moves together, from (0, 0) to (25, 5), not just the last one from (10, 0).
  EXPECT_EQ(f.first.deltaPosition, glm::vec2(25, 5));
}

TEST_F(InputTest, FirstFingerDownIsThePrimaryPointer) {
  in_.QueueTouch(TouchPhase::Began, {100, 200}, 0);
  const Seen a = Frame();
  EXPECT_TRUE(a.down);
  EXPECT_TRUE(a.held);
  EXPECT_EQ(a.mouse, glm::vec2(100, 200));

  in_.QueueTouch(TouchPhase::Began, {700, 700}, 1);  // a second finger does not move the pointer
  in_.QueueTouch(TouchPhase::Moved, {110, 190}, 0);
  const Seen b = Frame();
  EXPECT_FALSE(b.down);
  EXPECT_EQ(b.touches, 2);
  EXPECT_EQ(b.mouse, glm::vec2(110, 190));

  // Finger 1 is still down here. The pointer is released all the same and does not pass to it.
  in_.QueueTouch(TouchPhase::Ended, {110, 190}, 0);
  const Seen c = Frame();
  EXPECT_TRUE(c.up);
  EXPECT_FALSE(c.held) << "the second finger never became primary";
  EXPECT_FALSE(Frame().held);
}

TEST_F(InputTest, AxesHoldTheirValueAndMouseAxesAddThePointerMovement) {
  in_.QueueAxis("Horizontal", 2.0f);
  in_.QueueAxis("Vertical", -0.5f);
  in_.QueueAxis("Mouse X", 0.25f);
  // A name that is not a known axis is refused, and the caller learns it from the result.
  EXPECT_FALSE(in_.QueueAxis("Jump", 1.0f));
  in_.QueueMouseMove({0, 0});
  Frame();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f) << "clamped to -1..1";
  EXPECT_EQ(Input::GetAxis("Vertical"), -0.5f);

  // Puts the pointer at (40, -20) in a frame of its own, so the next move to (50, -20) is 10
  // across and 0 up or down.
  in_.QueueMouseMove({40, -20});
  rt_.Step(1.0 / 60.0);
  // Read inside the frame: between frames the movement is gone.
  float mouseX = 0, mouseY = 0;
  in_.QueueMouseMove({50, -20});
  struct AxisProbe : Component {
    float* x = nullptr;
    float* y = nullptr;
    void Update() override {
      *x = Input::GetAxis("Mouse X");
      *y = Input::GetAxis("Mouse Y");
    }
  };
  // Created and given its targets before the step, because Update writes through both pointers and
  // they start out null.
  auto* axes = rt_.CreateObject("Axes").AddComponent<AxisProbe>();
  axes->x = &mouseX;
  axes->y = &mouseY;
  rt_.Step(1.0 / 60.0);
  // The queued axis value plus a tenth of the movement: 0.25 + 10 * 0.1 = 1.25. Vertically nothing
  // was queued or moved, so that axis reads 0.
  EXPECT_FLOAT_EQ(mouseX, 0.25f + 10 * 0.1f);
  EXPECT_FLOAT_EQ(mouseY, 0.0f);
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.25f);
}

TEST_F(InputTest, UnknownAxisReadsZeroAndLogsOnce) {
  test::LogCapture log;
  EXPECT_EQ(Input::GetAxis("Fire1"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Fire1"), 0.0f);
  // Two reads of the same unknown name leave one error, so code that asks in every frame does not
  // flood the log.
  EXPECT_EQ(log.Count(LogLevel::Error, "Fire1"), 1u);
}

TEST_F(InputTest, ThePointerPressesAButtonInTheFrameItGoesDown) {
  RegisterUiTypes();
  GameObject& canvas = rt_.CreateObject("Canvas", nullptr, true);
  canvas.AddComponent<Canvas>();
  GameObject& go = rt_.CreateObject("Kiss", &canvas.transform(), true);  // 100 x 100 at the centre
  auto* button = go.AddComponent<Button>();
  std::vector<std::string> heard;
  // The frame number goes into the log, so the test checks when a callback ran and not only that
  // it did.
  button->onPress.AddListener(&heard, [&heard] { heard.push_back("press " + std::to_string(Time::frameCount())); });
  button->onRelease.AddListener(&heard, [&heard] { heard.push_back("release " + std::to_string(Time::frameCount())); });
  button->onClick.AddListener(&heard, [&heard] { heard.push_back("click " + std::to_string(Time::frameCount())); });

  in_.QueueTouch(TouchPhase::Began, {540, 960});
  Frame();
  // 20 off the centre on both axes is still inside the button's half size of 50, so the release in
  // frame 3 also counts as a click.
  in_.QueueTouch(TouchPhase::Moved, {560, 980});
  Frame();
  in_.QueueTouch(TouchPhase::Ended, {560, 980});
  Frame();
  in_.QueueMouseButton(0, true, {540, 960});
  // Waits for the frame after the press, though queued with it. It lands at (0, 0), outside the
  // button, so frame 5 has a release but no click.
  in_.QueueMouseButton(0, false, {0, 0});
  Frame();
  Frame();
  const std::vector<std::string> want = {"press 1", "release 3", "click 3", "press 4", "release 5"};
  EXPECT_EQ(heard, want);
}

}  // namespace
}  // namespace vh
