// Animator state machine (triggers, conditions, exit times, play-by-name, cross-fades, layers,
// disable), animation events, poses, the example controller in content, and rig weights.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/common/game_setup.h"
#include "app/examples/example_components.h"
#include "platform/animation/animation_types.h"
#include "platform/animation/animator.h"
#include "platform/animation/multi_aim_constraint.h"
#include "platform/animation/rig.h"
#include "platform/core/math.h"

namespace vh {
namespace {

// Counts the animation events it receives.
class EventReceiver : public Component {
 public:
  int heartAlerts = 0;
  int blinks = 0;
  std::vector<int> tagged;
  // Runs inside the handler, so while Animator::Advance is still working through the frame's
  // events. A test uses it to change the animator from within an event.
  std::function<void()> onHeartAlert;
  void HeartAlert() {
    ++heartAlerts;
    // An empty std::function throws std::bad_function_call when called, and the tests that only
    // count alerts leave this one empty.
    if (onHeartAlert) onHeartAlert();
  }
  void Blink() { ++blinks; }
  void Tagged(int n) { tagged.push_back(n); }
};

// A component with none of the handlers, to show it is skipped.
class Bystander : public Component {};

// The handler names must match the "handler" strings in the controllers' JSON, since that text is
// the only link between an event and its method. Both fixtures call this from SetUp, so within one
// test process it runs again with the same names.
void RegisterTestTypes() {
  RegisterAnimationTypes();
  TypeRegistry::Get()
      .Register<EventReceiver>("AnimTestReceiver")
      .Handler("HeartAlert", &EventReceiver::HeartAlert)
      .Handler("Blink", &EventReceiver::Blink)
      .Handler("Tagged", &EventReceiver::Tagged);
  TypeRegistry::Get().Register<Bystander>("AnimTestBystander");
}

// Faults in the JSON syntax leave here as nlohmann's own exception, faults in the controller as
// ContentError. The last argument is the name that stands at the front of a ContentError's text,
// which the bad-controller test compares.
AnimatorControllerPtr Controller(const char* json) {
  return AnimatorController::FromJson(nlohmann::json::parse(json), "test", "test.json");
}

// Two states that each go to the other on the same trigger, and bool/float/int driven ones.
const char* kStateMachine = R"({
  "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Other", "type": "trigger"},
                 {"name": "Flag", "type": "bool"}, {"name": "Level", "type": "float"},
                 {"name": "Count", "type": "int"}],
  "defaultState": "A",
  "states": [{"name": "A", "duration": 1, "loop": true}, {"name": "B", "duration": 1, "loop": true},
             {"name": "Flagged", "duration": 1}, {"name": "High", "duration": 1}, {"name": "Low", "duration": 1},
             {"name": "Three", "duration": 1}, {"name": "NotFlagged", "duration": 1}],
  "transitions": [
    {"from": "A", "to": "B", "conditions": ["Go"]},
    {"from": "B", "to": "A", "conditions": ["Go"]},
    {"from": "B", "to": "A", "conditions": ["Other"]},
    {"from": "A", "to": "Flagged", "conditions": [{"parameter": "Flag", "mode": "If"}]},
    {"from": "A", "to": "High", "conditions": [{"parameter": "Level", "mode": "Greater", "threshold": 0.5}]},
    {"from": "A", "to": "Low", "conditions": [{"parameter": "Level", "mode": "Less", "threshold": -0.5}]},
    {"from": "A", "to": "Three", "conditions": [{"parameter": "Count", "mode": "Equals", "threshold": 3}]},
    {"from": "Flagged", "to": "NotFlagged", "conditions": [{"parameter": "Flag", "mode": "IfNot"}]}
  ]})";

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestTypes(); }

  // Each call creates a new object, so a test that loops over cases starts every case from the
  // default state with fresh parameters. Pass `out` when the test also needs the object, to add
  // receivers or to move it. The runtime keeps the object and its animator; the caller only
  // borrows the reference.
  Animator& MakeAnimator(AnimatorControllerPtr c, GameObject** out = nullptr) {
    GameObject& go = rt.CreateObject("Girl");
    if (out) *out = &go;
    auto* a = go.AddComponent<Animator>();
    a->SetController(std::move(c));
    return *a;
  }
  // Advances this one animator directly and not the runtime, so nothing else takes a frame. The
  // default step of 0.25 is exact in binary: four frames make exactly 1.0, and the tests on exit
  // times and events compare against such exact sums. A step like 0.1 would drift off those edges.
  void Frames(Animator& a, int n, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) a.Advance(dt);
  }

  Runtime rt{RuntimeConfig{}};
};

// Go leads from A to B and also from B to A, so a trigger that counted its sets would show up as a
// bounce: A to B in the first frame, back to A in one of the next five.
TEST_F(AnimatorTest, TriggerSetTwiceBeforeATransitionFiresOneTransition) {
  Animator& a = MakeAnimator(Controller(kStateMachine));
  a.SetTrigger("Go");
  a.SetTrigger("Go");
  Frames(a, 1);
  EXPECT_TRUE(a.IsInState("B"));
  EXPECT_FALSE(a.GetTrigger("Go")) << "the transition consumes the trigger";
  Frames(a, 5);
  EXPECT_TRUE(a.IsInState("B")) << "a second Set before consumption must not carry over (B -> A also listens to Go)";
}

TEST_F(AnimatorTest, UnusedTriggerStaysSetUntilATransitionConsumesItOrItIsReset) {
  Animator& a = MakeAnimator(Controller(kStateMachine));
  a.SetTrigger("Other");  // nothing leaves A on "Other"
  Frames(a, 8);
  EXPECT_TRUE(a.GetTrigger("Other"));
  EXPECT_TRUE(a.IsInState("A"));
  a.SetTrigger("Go");
  // Both Go and the older Other are set now. This frame may only take A to B; if a second
  // transition followed within the same frame, Other would already have led back to A and the
  // ASSERT below would fail.
  Frames(a, 1);
  ASSERT_TRUE(a.IsInState("B"));
  Frames(a, 1);
  EXPECT_TRUE(a.IsInState("A")) << "the stale trigger is taken as soon as B can use it";
  EXPECT_FALSE(a.GetTrigger("Other"));

  // The animator is in A again here, with both triggers consumed. Other is set and withdrawn
  // before any frame runs, so B finds nothing to leave on during the two frames after it is
  // entered.
  a.SetTrigger("Other");
  a.ResetTrigger("Other");
  a.SetTrigger("Go");
  Frames(a, 3);
  EXPECT_TRUE(a.IsInState("B")) << "a reset trigger sends nobody back";
}

// The thresholds are strict: Level needs more than 0.5 for High and less than -0.5 for Low. The
// value 0.5 is exact in a float, so the case at the threshold really tests equality and not a
// rounding error.
TEST_F(AnimatorTest, ConditionsOnBoolsFloatsAndInts) {
  struct Case {
    const char* what;
    std::function<void(Animator&)> set;
    const char* expected;
  } cases[] = {
      {"bool true", [](Animator& a) { a.SetBool("Flag", true); }, "Flagged"},
      {"float above", [](Animator& a) { a.SetFloat("Level", 0.6f); }, "High"},
      {"float at threshold is not above", [](Animator& a) { a.SetFloat("Level", 0.5f); }, "A"},
      {"float below", [](Animator& a) { a.SetFloat("Level", -0.7f); }, "Low"},
      {"int equal", [](Animator& a) { a.SetInteger("Count", 3); }, "Three"},
      {"int other", [](Animator& a) { a.SetInteger("Count", 2); }, "A"},
      {"unknown parameter changes nothing", [](Animator& a) { a.SetBool("Nope", true); }, "A"},
  };
  for (const Case& c : cases) {
    Animator& a = MakeAnimator(Controller(kStateMachine));
    c.set(a);
    // The second frame shows that the state reached is also kept. Flagged, for one, has a way out,
    // but only once Flag is false.
    Frames(a, 2);
    EXPECT_EQ(a.GetCurrentStateName(), c.expected) << c.what;
  }
  Animator& a = MakeAnimator(Controller(kStateMachine));
  a.SetBool("Flag", true);
  // NotFlagged can only be reached through Flagged, so Flag has to be true for one frame before it
  // is cleared.
  Frames(a, 1);
  a.SetBool("Flag", false);
  Frames(a, 1);
  EXPECT_TRUE(a.IsInState("NotFlagged")) << "IfNot";
}

TEST_F(AnimatorTest, ExitTimeOnOneShotAndLoopingStates) {
  auto c = Controller(R"({
    "parameters": [{"name": "Ready", "type": "bool"}],
    "defaultState": "Once",
    "states": [{"name": "Once", "duration": 1}, {"name": "Loop", "duration": 1, "loop": true},
               {"name": "After", "duration": 1}],
    "transitions": [{"from": "Once", "to": "Loop", "exitTime": 1},
                    {"from": "Loop", "to": "After", "exitTime": 0.5, "conditions": [{"parameter": "Ready", "mode": "If"}]}]})");
  // A frame that ends exactly on an exit time takes it: the fourth frame ends at 1.0 and leaves
  // Once. Animation events differ, since one lying exactly on a frame's end waits for the next
  // frame. Loop then starts its own clock at 0, which is what the times noted below count from.
  Animator& a = MakeAnimator(c);
  Frames(a, 3);  // 0.75 s
  EXPECT_TRUE(a.IsInState("Once"));
  Frames(a, 1);  // 1.0 s: exit time reached
  EXPECT_TRUE(a.IsInState("Loop"));
  Frames(a, 3);  // Loop at 0.75: crossed 0.5 without Ready
  a.SetBool("Ready", true);
  Frames(a, 2);  // 1.25: the condition holds, but this loop's 0.5 is past
  EXPECT_TRUE(a.IsInState("Loop")) << "a looping exit time is a point in each loop, not a threshold";
  Frames(a, 1);  // 1.5: the next loop's exit point
  EXPECT_TRUE(a.IsInState("After"));
}

// Time in a state's clock at which events fire: [a, b) per frame, once per loop.
TEST_F(AnimatorTest, AnimationEventFiresOncePerPassOfItsTime) {
  // Worked through for the looping cases: one frame of 2.5 covers [0, 2.5) and passes 0.25, 1.25
  // and 2.25, so three events. Nine frames of 0.25 cover [0, 2.25) and pass an event at 0 at times
  // 0, 1 and 2, again three. In the spanning one-shot case the second frame covers [0.375, 0.75)
  // and so holds 0.5.
  struct Case {
    const char* what;
    bool loop;
    float eventTime;
    std::vector<float> frames;
    int expected;
  } cases[] = {
      {"one-shot state, small frames", false, 0.5f, std::vector<float>(8, 0.125f), 1},
      {"one-shot state, a frame spanning the event", false, 0.5f, {0.375f, 0.375f, 0.5f}, 1},
      {"one-shot state run far past its end", false, 0.5f, std::vector<float>(40, 0.25f), 1},
      {"event at the end of a one-shot state", false, 1.0f, std::vector<float>(8, 0.25f), 1},
      {"event at the start fires on the first frame", false, 0.0f, {0.25f}, 1},
      {"frame ending exactly on the event waits for the next", false, 0.5f, {0.5f}, 0},
      {"looping state over three loops", true, 0.25f, std::vector<float>(12, 0.25f), 3},
      {"looping state, one frame spanning two and a half loops", true, 0.25f, {2.5f}, 3},
      {"looping state, event at 0 each loop", true, 0.0f, std::vector<float>(9, 0.25f), 3},
  };
  for (const Case& c : cases) {
    // No default state is named; with a single state the animator starts in that one.
    nlohmann::json j = nlohmann::json::parse(R"({"states": [{"name": "S", "duration": 1}]})");
    j["states"][0]["loop"] = c.loop;
    // The braces matter: each inner pair that begins with a string becomes a key and its value,
    // the pairs together become one object, and the outermost level makes the array that "events"
    // has to be.
    j["states"][0]["events"] = {{{"time", c.eventTime}, {"handler", "HeartAlert"}}};
    GameObject* go = nullptr;
    Animator& a = MakeAnimator(AnimatorController::FromJson(j, "t", "t.json"), &go);
    auto* r = go->AddComponent<EventReceiver>();
    for (float dt : c.frames) a.Advance(dt);
    EXPECT_EQ(r->heartAlerts, c.expected) << c.what;
  }
}

TEST_F(AnimatorTest, EventReachesEveryComponentOfItsOwnObjectThatHasTheHandler) {
  auto c = Controller(R"({"states": [{"name": "S", "duration": 1,
      "events": [{"time": 0.1, "handler": "HeartAlert"}, {"time": 0.2, "handler": "Tagged", "arg": 7}]}]})");
  GameObject* go = nullptr;
  Animator& a = MakeAnimator(c, &go);
  auto* first = go->AddComponent<EventReceiver>();
  // Placed between the two receivers, so the test also shows that a component without the handler
  // does not end the delivery to those after it.
  go->AddComponent<Bystander>();
  auto* second = go->AddComponent<EventReceiver>();
  second->SetEnabled(false);  // a disabled component still receives, as the engine's messages do
  GameObject& other = rt.CreateObject("Boy");
  auto* elsewhere = other.AddComponent<EventReceiver>();
  // One frame covering [0, 0.5) holds both events, at 0.1 and 0.2. The second carries its "arg" of
  // 7 into the handler's int parameter.
  a.Advance(0.5f);
  EXPECT_EQ(first->heartAlerts, 1);
  EXPECT_EQ(second->heartAlerts, 1);
  EXPECT_EQ(elsewhere->heartAlerts, 0);
  EXPECT_EQ(first->tagged, std::vector<int>{7});
}

TEST_F(AnimatorTest, HandlerThatRestartsTheStateEndsThatFramesEvents) {
  auto c = Controller(R"({"states": [{"name": "S", "duration": 1, "loop": true,
      "events": [{"time": 0.25, "handler": "HeartAlert"}, {"time": 0.5, "handler": "Blink"}]}]})");
  GameObject* go = nullptr;
  Animator& a = MakeAnimator(c, &go);
  auto* r = go->AddComponent<EventReceiver>();
  // Play with an explicit time of 0 restarts the state from inside its own event. The frame covers
  // [0, 0.75), so Blink at 0.5 was due in the same call. The part of the frame left after the
  // restart is dropped too, which is why the clock reads 0 afterwards and not 0.5.
  r->onHeartAlert = [&] { a.Play("S", 0, 0.0f); };
  a.Advance(0.75f);
  EXPECT_EQ(r->heartAlerts, 1);
  EXPECT_EQ(r->blinks, 0) << "the restart left the events of the old pass behind";
  EXPECT_FLOAT_EQ(a.GetNormalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, PlayByNameKeepsARunningStateAndZeroRestartsIt) {
  auto c = Controller(R"({"defaultState": "Idle", "states": [{"name": "Idle", "duration": 1, "loop": true},
      {"name": "Victory", "duration": 2, "events": [{"time": 0.5, "handler": "HeartAlert"}]}]})");
  GameObject* go = nullptr;
  Animator& a = MakeAnimator(c, &go);
  auto* r = go->AddComponent<EventReceiver>();
  a.Play("Victory");
  Frames(a, 4);  // 1 s
  // Normalized time is the clock divided by the duration: 1 s of a 2 s state gives 0.5.
  EXPECT_FLOAT_EQ(a.GetNormalizedTime(), 0.5f);
  for (int i = 0; i < 4; ++i) {
    a.Play("Victory");  // every frame, as the kiss levels do at 100 percent
    a.Advance(0.25f);
  }
  EXPECT_FLOAT_EQ(a.GetNormalizedTime(), 1.0f) << "Play without a time must not restart a playing state";
  EXPECT_EQ(r->heartAlerts, 1);
  a.Play("Victory", 0, 0.0f);
  EXPECT_FLOAT_EQ(a.GetNormalizedTime(), 0.0f);
  // Event times are seconds, not fractions of the state. These four frames cover [0, 1) s and pass
  // the event at 0.5 s; read as a fraction it would lie at 1 s and still be waiting.
  Frames(a, 4);
  EXPECT_EQ(r->heartAlerts, 2) << "a restart passes the event again";
  a.Play("Missing");
  EXPECT_TRUE(a.IsInState("Victory"));
}

TEST_F(AnimatorTest, DisablingResetsStateAndParametersUnlessToldToKeepThem) {
  for (bool keep : {false, true}) {
    Animator& a = MakeAnimator(Controller(kStateMachine));
    a.keepAnimatorStateOnDisable = keep;
    a.SetTrigger("Go");
    Frames(a, 1);
    // Set only after B is reached, because A has a transition of its own on Flag. No frame may run
    // between here and the disabling either: B would take Other, consume it and go back to A, and
    // nothing would be left to keep or reset.
    a.SetBool("Flag", true);
    a.SetFloat("Level", 0.25f);
    a.SetTrigger("Other");
    a.SetEnabled(false);
    a.SetEnabled(true);
    EXPECT_EQ(a.GetCurrentStateName(), keep ? "B" : "A") << "keep=" << keep;
    EXPECT_EQ(a.GetBool("Flag"), keep);
    EXPECT_FLOAT_EQ(a.GetFloat("Level"), keep ? 0.25f : 0.0f);
    EXPECT_EQ(a.GetTrigger("Other"), keep);
  }
}

TEST_F(AnimatorTest, DeactivatedObjectStopsAdvancingAndResets) {
  GameObject* go = nullptr;
  Animator& a = MakeAnimator(Controller(kStateMachine), &go);
  // Uses the runtime's step and not Frames, because the point is that the runtime passes over an
  // inactive object; a direct Advance would not show that.
  rt.Step(0.25);
  a.SetTrigger("Go");
  rt.Step(0.25);  // the trigger set between frames is taken in the animator's pass
  ASSERT_TRUE(a.IsInState("B"));
  // The reset happens within this call, not at the next step: the state is already A on the
  // following line. The time is read after the reset, so the comparison below only tests that the
  // clock stands still.
  go->SetActive(false);
  EXPECT_TRUE(a.IsInState("A"));
  float before = a.GetNormalizedTime();
  rt.Step(0.25);
  EXPECT_FLOAT_EQ(a.GetNormalizedTime(), before);
}

// Four frames make 1 s of a 2 s state, so speed 1 ends at 0.5. Speed 2 counts 2 s and ends exactly
// at 1.0, which can be read as such because the state does not loop.
TEST_F(AnimatorTest, SpeedScalesTheClockAndZeroFreezesIt) {
  struct Case {
    float speed;
    float expected;
  } cases[] = {{1.0f, 0.5f}, {2.0f, 1.0f}, {0.0f, 0.0f}};
  for (const Case& c : cases) {
    Animator& a = MakeAnimator(Controller(R"({"states": [{"name": "S", "duration": 2}]})"));
    a.speed = c.speed;
    Frames(a, 4);
    EXPECT_FLOAT_EQ(a.GetNormalizedTime(), c.expected) << "speed " << c.speed;
  }
}

class PoseTest : public AnimatorTest {
 protected:
  // Girl/Head, driven by a controller.
  Animator& Rigged(const char* json) {
    // The child's name is what the "pose" entries in the JSON refer to. It is created after the
    // controller is set, so these tests depend on joints being found later than SetController.
    GameObject* go = nullptr;
    Animator& a = MakeAnimator(Controller(json), &go);
    head = &rt.CreateObject("Head", &go->transform());
    // A height other than zero lets a test notice if a pose that only has a rotation also
    // overwrites the position.
    head->transform().SetLocalPosition({0, 1.5f, 0});
    return a;
  }
  float HeadYaw() const {
    glm::vec3 e = math::ToEuler(head->transform().localRotation());
    // Folds the upper half of the circle to negative angles, so that a head turned by -40 and
    // reported as 320 reads -40 and compares directly with the JSON.
    return e.y > 180.0f ? e.y - 360.0f : e.y;
  }
  // Null until Rigged has run, so HeadYaw must not be called before it. The runtime owns the
  // object.
  GameObject* head = nullptr;
};

TEST_F(PoseTest, CrossFadeBlendsFromTheOldPoseToTheNewOverItsDuration) {
  Animator& a = Rigged(R"({"defaultState": "Left", "states": [
      {"name": "Left", "duration": 1, "loop": true, "pose": {"Head": {"rotation": [0, -40, 0]}}},
      {"name": "Right", "duration": 1, "loop": true, "pose": {"Head": {"rotation": [0, 40, 0]}}}]})");
  a.Advance(0.25f);
  EXPECT_NEAR(HeadYaw(), -40.0f, 1e-3f);
  a.CrossFadeInFixedTime("Right", 1.0f);
  EXPECT_TRUE(a.IsInTransition());
  EXPECT_TRUE(a.IsInState("Right")) << "the state named is the destination";
  // Half of the one-second fade has passed, so the head is half way between -40 and 40, which is
  // 0. The next half second completes the fade.
  a.Advance(0.5f);
  EXPECT_NEAR(HeadYaw(), 0.0f, 1e-3f);
  a.Advance(0.5f);
  EXPECT_FALSE(a.IsInTransition());
  EXPECT_NEAR(HeadYaw(), 40.0f, 1e-3f);
  EXPECT_FLOAT_EQ(head->transform().localPosition().y, 1.5f) << "a rotation pose leaves the position alone";
}

// A still pose is not written again while nothing it is made of changes, but a joint that code
// turned in between gets it back on the next frame, as when it was written every frame.
TEST_F(PoseTest, StillPoseComesBackOverAJointMovedByCode) {
  Animator& a = Rigged(R"({"states": [{"name": "Hold", "duration": 1, "loop": true,
      "pose": {"Head": {"rotation": [0, 30, 0]}}}]})");
  a.Advance(0.25f);
  EXPECT_NEAR(HeadYaw(), 30.0f, 1e-3f);
  // Written straight to the joint, past the animator. Neither the state nor a weight has changed,
  // so the only sign that the pose must be written again is the joint's own rotation.
  head->transform().SetLocalRotation(math::Euler({0, -70, 0}));
  a.Advance(0.25f);
  EXPECT_NEAR(HeadYaw(), 30.0f, 1e-3f) << "the pose was skipped over a joint code had moved";
  a.Advance(0.25f);
  EXPECT_NEAR(HeadYaw(), 30.0f, 1e-3f);
}

TEST_F(PoseTest, KeyedPoseIsSampledAndUpperLayerBlendsByItsWeight) {
  Animator& a = Rigged(R"({"layers": [
      {"name": "Base", "states": [{"name": "Look", "duration": 2, "loop": true,
        "pose": {"Head": {"keys": [{"time": 0, "rotation": [0, -20, 0]}, {"time": 1, "rotation": [0, 20, 0]},
                                   {"time": 2, "rotation": [0, -20, 0]}]}}}]},
      {"name": "Face", "weight": 0, "states": [{"name": "Turn", "duration": 1, "pose": {"Head": {"rotation": [0, 60, 0]}}}]}]})");
  // At 0.5 s the base layer is half way between the keys at 0 s and 1 s, from -20 to 20, which
  // gives 0. The Face layer already plays but adds nothing at weight 0.
  a.Advance(0.5f);
  EXPECT_NEAR(HeadYaw(), 0.0f, 1e-3f);
  a.SetLayerWeight(1, 0.5f);
  // At 1 s the base reaches 20 and Face holds 60, so a weight of 0.5 gives 20 + 0.5 * 40 = 40.
  a.Advance(0.5f);  // base at 20, face at 60, half way
  EXPECT_NEAR(HeadYaw(), 40.0f, 1e-3f);
  // The weight is clamped when it is set. Used as it stands, 3 would carry the head past the Face
  // pose, to 20 + 3 * 40 = 140.
  a.SetLayerWeight(1, 3.0f);
  EXPECT_FLOAT_EQ(a.GetLayerWeight(1), 1.0f);
  a.SetLayerWeight(0, 0.0f);
  a.Advance(0.01f);
  EXPECT_NEAR(HeadYaw(), 60.0f, 1e-3f) << "the base layer always counts in full";
}

// Without root motion the root getters are read from the object when asked, not kept from the
// frame: they follow an object moved since; a state with root motion hands the moved root over.
TEST_F(AnimatorTest, RootPoseIsTheObjectsWithoutRootMotionAndMovedWithIt) {
  GameObject* go = nullptr;
  Animator& a = MakeAnimator(Controller(R"({"defaultState": "Stand", "states": [
      {"name": "Stand", "duration": 1, "loop": true},
      {"name": "Walk", "duration": 1, "loop": true, "rootMotion": {"velocity": [0, 0, 2]}}]})"),
                             &go);
  Transform& t = go->transform();
  t.SetPosition({1, 2, 3});
  t.SetRotation(math::Euler({0, 90, 0}));
  a.Advance(0.25f);
  t.SetPosition({4, 5, 6});  // moved by code after the animator's frame
  // Compared exactly, without a tolerance, since both sides come from the same transform and
  // nothing is calculated in between.
  EXPECT_EQ(a.rootPosition(), t.position());
  EXPECT_EQ(a.rootRotation(), t.rotation());
  EXPECT_EQ(a.deltaPosition(), glm::vec3(0.0f));

  struct RootTaker : Component {
    Animator* animator = nullptr;
    int moves = 0;
    glm::vec3 handed{0.0f};
    void OnMove() {
      ++moves;
      // Reads the root during the callback, which is when a listener needs it: at that point it
      // already holds the moved position while the object itself still stands at the old one.
      handed = animator->rootPosition();
    }
  };
  auto* taker = go->AddComponent<RootTaker>();
  taker->animator = &a;
  Connection c = a.onAnimatorMove.Connect(taker, &RootTaker::OnMove);
  a.Play("Walk");
  a.Advance(0.5f);
  // The velocity in the JSON is relative to the object, so the step has to be turned by its
  // rotation. With the 90 degree yaw set above, the unit along z becomes a unit along x, and the
  // root handed over is near (5, 5, 6).
  const glm::vec3 step = t.rotation() * glm::vec3(0, 0, 1);  // 2 units a second for half a second
  EXPECT_EQ(taker->moves, 1);
  EXPECT_NEAR(glm::distance(taker->handed, t.position() + step), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(a.deltaPosition(), step), 0.0f, 1e-5f);
  EXPECT_EQ(t.position(), glm::vec3(4, 5, 6)) << "with a listener the animator leaves the object to it";
}

TEST_F(AnimatorTest, ExampleControllerFromContentPlaysItsKissAndRaisesTheHeartAlert) {
  RegisterExampleTypes();
  auto content = LoadGameContent(VH_EXAMPLES_CONTENT_DIR);
  // A runtime of its own, because the content is handed over in the constructor and the fixture's
  // runtime was built without any.
  Runtime withContent(RuntimeConfig{}, content);
  GameObject& girl = withContent.CreateObject("Girl");
  GameObject& spine = withContent.CreateObject("Spine", &girl.transform());
  GameObject& head = withContent.CreateObject("Head", &girl.transform());
  // The content's events reach this test class by handler name alone, just as they would reach a
  // game component.
  auto* r = girl.AddComponent<EventReceiver>();
  auto* a = girl.AddComponent<Animator>();
  a->SetController(AnimatorController::Load(*content, "Example"));
  ASSERT_TRUE(a->hasController());
  EXPECT_EQ(a->layerCount(), 2);
  for (int i = 0; i < 60; ++i) withContent.Step(1.0 / 60.0);  // one second of idling
  EXPECT_TRUE(a->IsInState("Idle"));
  EXPECT_EQ(r->blinks, 1);
  a->SetTrigger("Kiss");
  // Two seconds, enough for the transition into Kiss to finish, so that the angles checked below
  // are those of the pose itself and not of a blend.
  for (int i = 0; i < 120; ++i) withContent.Step(1.0 / 60.0);
  EXPECT_TRUE(a->IsInState("Kiss"));
  EXPECT_EQ(r->heartAlerts, 1);
  EXPECT_NEAR(math::ToEuler(head.transform().localRotation()).x, 15.0f, 1e-2f);
  EXPECT_NEAR(math::ToEuler(spine.transform().localRotation()).x, 10.0f, 1e-2f);
  a->SetTrigger("UnKiss");
  for (int i = 0; i < 30; ++i) withContent.Step(1.0 / 60.0);
  EXPECT_TRUE(a->IsInState("Idle"));
}

TEST(AnimatorControllerTest, BadControllerIsReportedWithItsPlace) {
  struct Case {
    const char* json;
    const char* expected;
  } cases[] = {
      {R"({"states": []})", "test.json: /states: a layer needs a non-empty array of states"},
      {R"({"states": [{"name": "A", "duration": 0}]})", "/states/0/duration"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "conditions": []}]})",
       "/transitions/0/to: no state named 'B'"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": ["Kiss"]}]})",
       "/transitions/0/conditions/0: no parameter named 'Kiss'"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
       "a transition needs conditions, an exit time or both"},
      {R"({"parameters": [{"name": "T", "type": "trigger"}], "states": [{"name": "A"}],
           "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "T", "mode": "Greater"}]}]})",
       "a trigger condition can only be If"},
      {R"({"states": [{"name": "A", "loop": true, "events": [{"time": 1, "handler": "X"}]}]})",
       "/states/0/events/0/time"},
      {R"({"states": [{"name": "A", "pose": {"Head": {"rotation": [1, 2]}}}]})", "/states/0/pose/Head/rotation"},
      {R"({"states": [{"name": "A", "colour": 1}]})", "/states/0/colour: unknown key"},
  };
  // The expected text only has to occur somewhere in the message, so most cases give just the path
  // of the faulty element, with array positions counted from 0. Controller either throws or the
  // case fails; an exception of another type is not caught here and fails the whole test.
  for (const Case& c : cases) {
    try {
      Controller(c.json);
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

// ---- rigs ---------------------------------------------------------------------------------------

class RigTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestTypes(); }
  Runtime rt{RuntimeConfig{}};
};

TEST_F(RigTest, WeightsClampToUnitAndEffectiveWeightIsTheirProduct) {
  struct Case {
    float rigWeight, constraintWeight, storedRig, storedConstraint, effective;
  } cases[] = {
      {0.5f, 0.5f, 0.5f, 0.5f, 0.25f}, {2.0f, 0.4f, 1.0f, 0.4f, 0.4f},
      {-1.0f, 1.0f, 0.0f, 1.0f, 0.0f}, {1.0f, 7.0f, 1.0f, 1.0f, 1.0f},
  };
  // The product uses the stored weights, not the assigned ones: 2.0 and 0.4 give 1.0 * 0.4 = 0.4,
  // not 0.8. Clamping happens on assignment, so reading a weight back already gives the limited
  // value.
  for (const Case& c : cases) {
    GameObject& go = rt.CreateObject("BoyRig");
    auto* rig = go.AddComponent<Rig>();
    auto* aim = go.AddComponent<MultiAimConstraint>();
    rig->weight = c.rigWeight;
    aim->weight = c.constraintWeight;
    EXPECT_FLOAT_EQ(rig->weight, c.storedRig);
    EXPECT_FLOAT_EQ(aim->weight, c.storedConstraint);
    EXPECT_FLOAT_EQ(aim->effectiveWeight(), c.effective);
  }
  // Rising by a rate each frame saturates at 1, as the levels rely on.
  GameObject& arm = rt.CreateObject("LeftArm");
  auto* rig = arm.AddComponent<Rig>();
  rig->weight = 0.0f;
  // Each step adds 50 / 60, about 0.83. The second would reach 1.67 and is held at 1, and the
  // third starts from that 1 and stays there.
  for (int i = 0; i < 3; ++i) rig->weight = rig->weight + 50.0f * (1.0f / 60.0f);
  EXPECT_FLOAT_EQ(rig->weight, 1.0f);
  // Content and the runner go through the same clamp.
  const FieldInfo* f = TypeRegistry::Get().Find("Rig")->FindField("weight");
  // Has to stop the test, since the pointer is used right below.
  ASSERT_NE(f, nullptr);
  f->parse(*rig, "-3");
  EXPECT_EQ(f->text(*rig), "0");
  // A constraint outside any rig does nothing.
  GameObject& loose = rt.CreateObject("Loose");
  EXPECT_FLOAT_EQ(loose.AddComponent<MultiAimConstraint>()->effectiveWeight(), 0.0f);
}

TEST_F(RigTest, AimConstraintTurnsTowardsItsSourceByItsWeightWithoutCreeping) {
  GameObject& rigObject = rt.CreateObject("GirlRig");
  auto* rig = rigObject.AddComponent<Rig>();
  GameObject& headObject = rt.CreateObject("Head", &rigObject.transform());
  GameObject& target = rt.CreateObject("Boy");
  target.transform().SetLocalPosition({10, 0, 0});  // 90 degrees to the right of +z
  // The constraint sits on the rig's object and not on the head it turns; its effective weight
  // includes that of the Rig there.
  auto* aim = rigObject.AddComponent<MultiAimConstraint>();
  aim->constrainedObject = &headObject.transform();
  aim->sourceObject = &target.transform();
  // The head stays at the origin, so the target lies along +x: 90 means untouched, 0 fully aimed.
  auto angleToTarget = [&] { return math::Angle(headObject.transform().forward(), glm::vec3(1, 0, 0)); };

  aim->weight = 1.0f;
  aim->Evaluate();
  EXPECT_NEAR(angleToTarget(), 0.0f, 1e-2f);
  rig->weight = 0.5f;
  // The effective weight is now 0.5 * 1. The step before left the head fully aimed, so each
  // evaluation has to start from the unconstrained pose: built on its own last result the angle
  // would stay at 0, and from an untouched head it would halve on every call, 45, 22.5 and so on.
  for (int i = 0; i < 10; ++i) aim->Evaluate();
  EXPECT_NEAR(angleToTarget(), 45.0f, 1e-2f) << "half weight stays half way frame after frame";
  aim->weight = 0.0f;
  // Evaluating at weight 0 still has to write the joint; returning early would leave the head at
  // the 45 degrees of the last call.
  aim->Evaluate();
  EXPECT_NEAR(angleToTarget(), 90.0f, 1e-2f) << "weight 0 gives back the unconstrained pose";
}

}  // namespace
}  // namespace vh
