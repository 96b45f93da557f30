// Lifecycle order, activation during a frame, deferred destroy and scene loads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/common/game_setup.h"
#include "platform/core/missing_reference.h"
#include "platform/core/runtime.h"
#include "../support/test_content.h"

#include "../support/log_capture.h"

namespace vh {
namespace {

// The tests step a Runtime frame by frame and compare the order of the callbacks with a
// written-out list. Recorder appends each callback to this global list, which outlives the single
// test and is shared by the runtimes in it, so SetUp empties it and tests clear it again just
// before the frames they examine. SceneFixture adds a second runtime with scenes written to a
// temporary folder, for delayed calls, routines and scene loads. RefFixture and RefReacher use
// missing references instead, to show what is logged and where a step stops.
std::vector<std::string> g_calls;

// Records every lifecycle callback as "name:Callback".
class Recorder : public Component {
 public:
  // Registered as a field, so scene and template files can set it as well as Add.
  std::string tag;
  void Awake() override { g_calls.push_back(tag + ":Awake"); }
  void OnEnable() override { g_calls.push_back(tag + ":OnEnable"); }
  void Start() override { g_calls.push_back(tag + ":Start"); }
  void FixedUpdate() override { g_calls.push_back(tag + ":FixedUpdate"); }
  void Update() override {
    g_calls.push_back(tag + ":Update");
    // Runs after the Update is recorded, so whatever the action sets off appears behind it in the
    // list.
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override { g_calls.push_back(tag + ":LateUpdate"); }
  void OnDisable() override { g_calls.push_back(tag + ":OnDisable"); }
  void OnDestroy() override { g_calls.push_back(tag + ":OnDestroy"); }
  void Ping() { g_calls.push_back(tag + ":Ping"); }
  void Pong() { g_calls.push_back(tag + ":Pong"); }  // registered as no handler
  std::function<void()> onUpdate;
};

// The calls so far without the fixed steps, whose count depends on the frame time.
std::vector<std::string> Calls() {
  std::vector<std::string> out;
  // The fixed steps run at 0.02 s while a frame lasts 1/60 s, so some frames have none; leaving
  // them out keeps the expected lists exact.
  for (auto& c : g_calls)
    if (c.find(":FixedUpdate") == std::string::npos) out.push_back(c);
  return out;
}

// Called again for each test that uses the fixture, which relies on a repeated registration
// leaving the existing entries in place.
void RegisterRecorder() {
  TypeRegistry::Get().Register<Recorder>("Recorder").Field("tag", &Recorder::tag).Handler("Ping", &Recorder::Ping);
}

// On an active object Awake and OnEnable run inside AddComponent, before the tag is set, and are
// recorded as ":Awake" and ":OnEnable". On an inactive object they come later and carry the tag.
Recorder* Add(GameObject& go, const std::string& tag) {
  auto* r = go.AddComponent<Recorder>();
  r->tag = tag;
  return r;
}

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    RegisterRecorder();
    g_calls.clear();
    // Several tests provoke errors and warnings on purpose; these should not fill the test output.
    LogSink::Get().SetEchoToStderr(false);
  }
  Runtime rt{RuntimeConfig{}};
  static constexpr double kFrame = 1.0 / 60.0;
};

TEST_F(LifecycleTest, FrameRunsCallbacksInEngineOrder) {
  GameObject& go = rt.CreateObject("A");
  // A component added after creation: Awake and OnEnable at once (tag set after, so it shows empty).
  Add(go, "a");
  // Drops the untagged Awake and OnEnable, leaving only what the frame itself calls.
  g_calls.clear();
  rt.Step(0.02);  // exactly one fixed step
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsFollowAccumulatedTime) {
  GameObject& go = rt.CreateObject("A");
  Add(go, "a");
  int fixed = 0;
  // 60 frames of 1/60 s make 1 s, or 50 steps of 0.02 s. A frame is shorter than a fixed step, so
  // no frame needs two and ten of the sixty run none.
  for (int i = 0; i < 60; ++i) rt.Step(kFrame);
  for (auto& c : g_calls) fixed += c == "a:FixedUpdate";
  EXPECT_EQ(fixed, 50);  // 1 s of 0.02 s steps
  EXPECT_EQ(rt.clock().fixedStepCount, 50u);
}

TEST_F(LifecycleTest, ObjectActivatedDuringUpdateStartsBeforeItsFirstUpdate) {
  GameObject& a = rt.CreateObject("A");
  GameObject& b = rt.CreateObject("B");
  // Switched off before the recorder is added, so that its Awake waits for the activation.
  b.SetActive(false);
  Add(b, "b");  // inactive: no Awake yet
  Recorder* ra = Add(a, "a");
  rt.Step(kFrame);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "b:Awake"), 0);
  // The change happens in the middle of the Update pass. b also misses that frame's LateUpdate,
  // and its Start comes at the head of the next frame.
  ra->onUpdate = [&] { b.SetActive(true); };
  g_calls.clear();
  rt.Step(kFrame);
  // Awake and OnEnable at once, no Update in the frame it was switched on.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"a:Update", "b:Awake", "b:OnEnable", "a:LateUpdate"}));
  ra->onUpdate = nullptr;
  g_calls.clear();
  rt.Step(kFrame);
  // Updates run in creation order: b's component was added first.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"b:Start", "b:Update", "a:Update", "b:LateUpdate", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtreeAndAwakeRunsOnce) {
  GameObject& parent = rt.CreateObject("P");
  GameObject& child = rt.CreateObject("C", &parent.transform());
  Add(child, "c");
  rt.Step(kFrame);
  g_calls.clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  // Only the parent was switched off: the child keeps its own flag, which is why it comes back
  // with the parent.
  EXPECT_TRUE(child.activeSelf());
  parent.SetActive(true);
  // Coming back on gives OnEnable alone; neither Awake nor Start runs a second time.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"c:OnDisable", "c:OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButDoesNotStartUntilEnabled) {
  GameObject& go = rt.CreateObject("A");
  go.SetActive(false);
  Recorder* r = Add(go, "a");
  r->SetEnabled(false);
  // Awake depends on the object being active, whereas OnEnable and Start also need the component
  // enabled. So this gives Awake only, and the other two follow when the component is switched on.
  go.SetActive(true);
  rt.Step(kFrame);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"a:Awake"}));
  g_calls.clear();
  r->SetEnabled(true);
  rt.Step(0.02);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a:OnEnable", "a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
  GameObject& go = rt.CreateObject("A");
  GameObject& child = rt.CreateObject("Child", &go.transform());
  Add(child, "c");
  Recorder* r = Add(go, "a");
  rt.Step(kFrame);
  // Watches the object without keeping it alive. After the frame go itself no longer refers to a
  // living object, so the checks use this reference and the path.
  Ref<GameObject> ref(&go);
  r->onUpdate = [&] { rt.Destroy(go); };
  g_calls.clear();
  rt.Step(kFrame);
  EXPECT_FALSE(ref);
  // Both LateUpdates still run after the request made in Update. At the end of the frame the whole
  // subtree is disabled first, and only then does OnDestroy run, parent before child in both
  // rounds.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"c:Update", "a:Update", "c:LateUpdate", "a:LateUpdate", "a:OnDisable",
                                               "c:OnDisable", "a:OnDestroy", "c:OnDestroy"}));
  EXPECT_EQ(rt.FindByPath("A"), nullptr);
}

TEST_F(LifecycleTest, MissingReferencesNameTheirFieldAndANeededOneIsLoggedOnce) {
  GameObject& go = rt.CreateObject("A");
  Recorder* r = Add(go, "a");
  GameObject& other = rt.CreateObject("B");
  const std::vector<Ref<GameObject>> list{Ref<GameObject>(&other), Ref<GameObject>()};
  struct Case {
    std::size_t i;
    const char* message;  // empty: the entry is there
  };
  const Case cases[] = {{0, ""}, {1, "Owner.list[1] is not set"}, {2, "Owner.list has no element 2 (it has 2)"}};
  for (const Case& c : cases) {
    // Stays empty when nothing is thrown, which is what the case with a valid entry expects.
    std::string thrown;
    try {
      EXPECT_EQ(&RefAt(list, c.i, "Owner", "list"), &other);
    } catch (const MissingReference& e) {
      thrown = e.what();
    }
    EXPECT_EQ(thrown, c.message) << c.i;
  }

  test::LogCapture log;
  // Where RefAt throws, NeedAt returns null and logs the problem. Asking three times for the same
  // entry must still give one line.
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(NeedAt(list, 1, *r, "list"), nullptr);
    EXPECT_EQ(NeedAt(list, 0, *r, "list"), &other);
  }
  EXPECT_EQ(log.Count("A: " + std::string(r->type().name) + ".list[1] is not set"), 1u);
}

TEST_F(LifecycleTest, MissingReferenceIsLoggedAndTheFrameGoesOn) {
  GameObject& go = rt.CreateObject("A");
  Recorder* r = Add(go, "a");
  Ref<GameObject> unset;
  // Using an unset reference through the arrow raises an error that leaves this Update; the
  // runtime logs it and carries on.
  r->onUpdate = [&] { unset->SetActive(false); };
  test::LogCapture log;
  rt.Step(kFrame);
  EXPECT_NE(log.Count("reference is not set"), 0u);
  // Only the callback that used the reference is cut short; the same component's LateUpdate still
  // runs in that frame.
  EXPECT_EQ(g_calls.back(), "a:LateUpdate");
}

// Two reference fields and a list of them; each frame's step dereferences what the case says, then
// marks that it went on.
class RefFixture : public Component {
 public:
  Ref<GameObject> first, second;
  std::vector<Ref<GameObject>> list;
  // Must be set before the first frame, because calling an empty std::function throws.
  std::function<void(RefFixture&)> step;
  int wentOn = 0;
  void Update() override {
    step(*this);
    // Reached only if the step returned normally, so a count of 0 shows that the step was
    // abandoned at the missing reference.
    ++wentOn;
  }
};

// Reaches into another component's field from this one's step.
class RefReacher : public Component {
 public:
  Ref<RefFixture> other;
  // other itself is set and the reference behind it is not, so the error belongs to a different
  // component from the one whose Update is running.
  void Update() override { other->first->SetActive(true); }
};

TEST_F(LifecycleTest, AMissingReferenceIsLoggedOnceNamingItsFieldAndItsStepStops) {
  // The log can name a field only if the type has registered it, so both types are registered here
  // with their reference fields.
  TypeRegistry::Get()
      .Register<RefFixture>("RefFixture")
      .Field("first", &RefFixture::first)
      .Field("second", &RefFixture::second)
      .Field("list", &RefFixture::list);
  TypeRegistry::Get().Register<RefReacher>("RefReacher").Field("other", &RefReacher::other);
  struct Case {
    const char* name;
    std::function<void(RefFixture&)> step;
    std::string line;  // the one error line, after "<path>: " when it names a field
    bool namesField = true;
  };
  // During the examined frames first points to a destroyed object, second was not set, and list
  // holds one valid entry and one unset. The expected texts follow from that state.
  const Case cases[] = {
      {"unset single", [](RefFixture& f) { f.second->SetActive(true); }, "RefFixture.second is not set"},
      {"destroyed single", [](RefFixture& f) { f.first->SetActive(true); }, "RefFixture.first was destroyed"},
      {"list entry unset", [](RefFixture& f) { f.list[1]->SetActive(true); }, "RefFixture.list[1] is not set"},
      {"list entry unset, by RefAt", [](RefFixture& f) { RefAt(f.list, 1, "RefFixture", "list").SetActive(true); },
       "RefFixture.list[1] is not set"},
      {"list entry past the end", [](RefFixture& f) { RefAt(f.list, 2, "RefFixture", "list").SetActive(true); },
       "RefFixture.list has no element 2 (it has 2)"},
      {"needed, then dereferenced: one line",
       [](RefFixture& f) {
         (void)Need(f.second, f, "second");
         // Need has already logged this field, so the error raised here must stop the step without
         // adding a second line.
         f.second->SetActive(true);
       },
       "RefFixture.second is not set"},
      {"a reference that is no field",
       [](RefFixture&) {
         // A local reference belongs to no registered field, so the message names the component
         // and the callback instead, with no object path in front.
         Ref<GameObject> local;
         local->SetActive(true);
       },
       "reference is not set in RefFixture.Update", false},
      {"a level's own text", [](RefFixture&) { throw MissingReference("the girl 'G' has no CapsuleCollider"); },
       "the girl 'G' has no CapsuleCollider in RefFixture.Update", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime local{RuntimeConfig{}};
    GameObject& holder = local.CreateObject("Holder");
    GameObject& gone = local.CreateObject("Gone");
    GameObject& kept = local.CreateObject("Kept");
    auto* f = holder.AddComponent<RefFixture>();
    f->first = &gone;
    f->list = {Ref<GameObject>(&kept), Ref<GameObject>()};
    // A step that does nothing, so that the frame which removes Gone raises no error of its own.
    f->step = [](RefFixture&) {};
    local.Destroy(gone);
    local.Step(kFrame);  // Gone goes at the end of this frame
    f->step = c.step;
    // The quiet frame has already counted one, so the counter starts again for the frames under
    // test.
    f->wentOn = 0;
    test::LogCapture log;
    for (int frame = 0; frame < 4; ++frame) local.Step(kFrame);
    // Four frames hit the same problem. Comparing the complete list of errors shows both that the
    // line is right and that it is not repeated.
    EXPECT_EQ(log.Lines(LogLevel::Error), (std::vector<std::string>{c.namesField ? "Holder: " + c.line : c.line}));
    EXPECT_EQ(f->wentOn, 0);
  }

  SCOPED_TRACE("a step reaching another component's field");
  Runtime local{RuntimeConfig{}};
  auto* f = local.CreateObject("Holder").AddComponent<RefFixture>();
  f->step = [](RefFixture&) {};
  // Keeps the fixture's own Update from running, so the one error can only come from the reacher.
  f->SetEnabled(false);
  local.CreateObject("Reacher").AddComponent<RefReacher>()->other = f;
  test::LogCapture log;
  for (int frame = 0; frame < 3; ++frame) local.Step(kFrame);
  // The line names the object and field that hold the missing reference, not the Reacher that
  // tripped over it.
  EXPECT_EQ(log.Lines(LogLevel::Error), (std::vector<std::string>{"Holder: RefFixture.first is not set"}));
}

// Delayed calls and routines across activation and scene loads.
// The frame passes call only the components that take part, but changes made during a pass land as
// a walk of every component in creation order would see them: a component switched on later in
// that order is called in this pass, one earlier in the next; one switched off before its turn is
// not called; one that switches itself off keeps the next one's turn.
TEST_F(LifecycleTest, ChangesDuringAPassLandAsAWalkInCreationOrderWouldSeeThem) {
  struct Case {
    const char* name;
    int actor;           // the recorder whose Update acts
    int target;          // the recorder it switches
    bool on;             // on or off
    std::vector<std::string> updates;  // the Updates of the frame it acts in
  } cases[] = {
      {"on, later in order: called in this pass", 1, 3, true, {"r0:Update", "r1:Update", "r2:Update", "r3:Update"}},
      {"on, earlier in order: waits a pass", 2, 0, true, {"r1:Update", "r2:Update", "r3:Update"}},
      {"off, later in order: not called", 1, 2, false, {"r0:Update", "r1:Update", "r3:Update"}},
      {"off, itself: the next keeps its turn", 1, 1, false, {"r0:Update", "r1:Update", "r2:Update", "r3:Update"}},
      {"off, earlier in order", 2, 0, false, {"r0:Update", "r1:Update", "r2:Update", "r3:Update"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime local{RuntimeConfig{}};
    std::vector<Recorder*> r;
    // Created in index order, so r0 to r3 is also the order in which the pass visits them.
    for (int i = 0; i < 4; ++i) r.push_back(Add(local.CreateObject("o" + std::to_string(i)), "r" + std::to_string(i)));
    local.Step(kFrame);  // every one started
    // A target to be switched on is first switched off, after it has already started. Its return
    // therefore needs no Start, and only its place in the order decides whether it is called.
    if (c.on) r[static_cast<std::size_t>(c.target)]->SetEnabled(false);
    local.Step(kFrame);
    Recorder* target = r[static_cast<std::size_t>(c.target)];
    bool on = c.on;
    // For example, when r2 switches r0 on, the pass is already beyond r0, which waits for the next
    // frame. When r1 switches r3 on, r3 is still ahead and gets its Update in this one.
    r[static_cast<std::size_t>(c.actor)]->onUpdate = [target, on] { target->SetEnabled(on); };
    g_calls.clear();
    local.Step(kFrame);
    std::vector<std::string> updates;
    for (const auto& call : g_calls)
      if (call.find(":Update") != std::string::npos) updates.push_back(call);
    EXPECT_EQ(updates, c.updates);
  }
}

// Works on a runtime of its own, with content, made after the inherited rt; the tests on this
// fixture step only the newer one.
class SceneFixture : public LifecycleTest {
 protected:
  void SetUp() override {
    // The base registers the types first, since building the scene needs to know "Recorder".
    LifecycleTest::SetUp();
    dir.Write("project.json", R"({ "scenes": ["One", "Two"] })");
    dir.Write("scenes/One.json", R"({ "objects": [ { "name": "Keeper", "components": [ { "type": "Recorder", "tag": "k" } ] },
                                               { "name": "Local", "components": [ { "type": "Recorder", "tag": "l" } ] } ] })");
    dir.Write("scenes/Two.json", R"({ "objects": [ { "name": "Fresh", "components": [ { "type": "Recorder", "tag": "f" } ] } ] })");
    runtime = std::make_unique<Runtime>(RuntimeConfig{}, Content::Load(dir.path()));
    // Loads at once, so the scene's objects exist when the test body begins; LoadScene would wait
    // for a frame.
    runtime->LoadSceneNow("One");
  }
  // The path must exist and its object must have a Recorder, as neither result is checked for
  // null.
  Recorder& Get(const char* path) { return *runtime->FindByPath(path)->GetComponent<Recorder>(); }
  int Count(const std::string& call) { return static_cast<int>(std::count(g_calls.begin(), g_calls.end(), call)); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime->Step(kFrame);
  }
  // Declared before the runtime and so destroyed after it: the folder outlives the runtime that
  // was loaded from it.
  test::TempDir dir;
  std::unique_ptr<Runtime> runtime;
};

TEST_F(SceneFixture, DelayedCallRunsWhileItsObjectIsInactive) {
  Get("Local").Invoke("Ping", 0.5f);
  runtime->FindByPath("Local")->SetActive(false);
  Frames(30);  // the frame at 0.5 s is the 31st: the first frame runs at time 0
  EXPECT_EQ(Count("l:Ping"), 0);
  Frames(1);
  EXPECT_EQ(Count("l:Ping"), 1);
}

TEST_F(SceneFixture, DelayedCallDiesWithTheSceneButSurvivesOnAPersistentObject) {
  runtime->DontDestroyOnLoad(*runtime->FindByPath("Keeper"));
  Get("Keeper").Invoke("Ping", 1.0f);
  Get("Local").Invoke("Ping", 1.0f);
  // Takes effect during the next frame, not inside the call, hence the single frame before the
  // scene's name is checked.
  runtime->LoadScene("Two");
  Frames(1);
  EXPECT_EQ(runtime->sceneName(), "Two");
  // With the frame before it this makes 71 frames, beyond the 1 s delay at 60 frames a second.
  // Local's call went with its object, while Keeper's came through the load and ran once.
  Frames(70);
  EXPECT_EQ(Count("l:Ping"), 0);
  EXPECT_EQ(Count("k:Ping"), 1);
  EXPECT_NE(runtime->FindByPath("Keeper"), nullptr);
  EXPECT_NE(runtime->FindByPath("Fresh"), nullptr);
  EXPECT_EQ(runtime->FindByPath("Local"), nullptr);
}

TEST_F(SceneFixture, ZeroDelayRunsNextFrameAndSeveralCallsForOneMethodStayPending) {
  Recorder& r = Get("Local");
  // A delay of zero still waits for the next frame; the method is not called from inside Invoke.
  r.Invoke("Ping", 0.0f);
  r.Invoke("Ping", 0.1f);
  r.Invoke("Ping", 0.1f);
  EXPECT_TRUE(r.IsInvoking("Ping"));
  Frames(1);
  EXPECT_EQ(Count("l:Ping"), 1);
  // The calls for 0.1 s are due in the seventh frame, at 6/60 s. Both run, as a second call for
  // the same method does not replace the first.
  Frames(6);
  EXPECT_EQ(Count("l:Ping"), 3);
  EXPECT_FALSE(r.IsInvoking("Ping"));
}

TEST_F(SceneFixture, DelayedCallByMemberPointerIsTheRegisteredHandlersCall) {
  Recorder& r = Get("Local");
  r.Invoke(&Recorder::Ping, 0.1f);
  r.Invoke(&Recorder::Ping, 0.1f);
  EXPECT_TRUE(r.IsInvoking("Ping")) << "the name form sees a call made by pointer";
  Frames(7);
  EXPECT_EQ(Count("l:Ping"), 2);
  r.Invoke("Ping", 0.1f);
  EXPECT_TRUE(r.IsInvoking(&Recorder::Ping));
  // Cancels a call that was made by name: both forms refer to the same registered handler.
  r.CancelInvoke(&Recorder::Ping);
  EXPECT_FALSE(r.IsInvoking("Ping"));

  test::LogCapture log;
  // Pong is a member but not a registered handler, so nothing is scheduled and one error is
  // logged.
  r.Invoke(&Recorder::Pong, 0.0f);
  EXPECT_FALSE(r.IsInvoking(&Recorder::Pong));
  Frames(2);
  EXPECT_EQ(Count("l:Pong"), 0);
  EXPECT_EQ(Count("l:Ping"), 2);
  EXPECT_EQ(log.Count(LogLevel::Error, "Trying to Invoke method: Recorder."), 1u);
}

// Has no end of its own and runs until it is stopped. The counter it points to must stay valid for
// as long as frames are run.
Routine Ticker(int* ticks) {
  for (;;) {
    co_await Wait(0.1);
    ++*ticks;
  }
}

TEST_F(SceneFixture, RoutineStopsWhenItsObjectIsDeactivatedAndDoesNotResume) {
  int ticks = 0;
  Recorder& r = Get("Local");
  r.StartCoroutine(Ticker(&ticks));
  Frames(13);  // 0.2 s: two ticks
  EXPECT_EQ(ticks, 2);
  runtime->FindByPath("Local")->SetActive(false);
  // The object comes back before another frame runs, yet the routine is gone: switching off ends
  // it at once and does not merely pause it.
  runtime->FindByPath("Local")->SetActive(true);
  Frames(30);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(runtime->scheduler().runningRoutines(), 0u);
}

TEST_F(SceneFixture, RoutineStopsWhenItsComponentIsDisabledOrByHandle) {
  int a = 0, b = 0;
  Recorder& r = Get("Local");
  Recorder& k = Get("Keeper");
  r.StartCoroutine(Ticker(&a));
  RoutineHandle h = k.StartCoroutine(Ticker(&b));
  Frames(7);
  // Two ways to end a routine, after one tick each: r's ends because its component is disabled,
  // k's through its handle while the component stays enabled.
  r.SetEnabled(false);
  k.StopCoroutine(h);
  Frames(30);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
}

TEST_F(SceneFixture, RoutineOnInactiveObjectDoesNothingButWarn) {
  int ticks = 0;
  runtime->FindByPath("Local")->SetActive(false);
  test::LogCapture log;
  // The start is refused with one warning, and the null handle tells the caller that nothing is
  // running.
  RoutineHandle h = Get("Local").StartCoroutine(Ticker(&ticks));
  EXPECT_TRUE(h.IsNull());
  EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 1u);
}

Routine StopsItself(Component* owner, int* steps) {
  ++*steps;
  co_await NextFrame();
  ++*steps;
  owner->StopAllCoroutines();  // stopping the running routine takes effect when it next suspends
  co_await NextFrame();
  ++*steps;
}

TEST_F(SceneFixture, RoutineStoppingItselfEndsQuietly) {
  int steps = 0;
  Recorder& r = Get("Local");
  r.StartCoroutine(StopsItself(&r, &steps));
  Frames(5);
  // The count stops at 2: the code after the stop still runs up to the next co_await, and the
  // third increment is not reached.
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(runtime->scheduler().runningRoutines(), 0u);
}

// Adds one in each of n frames and then ends by itself, which gives its frame back without a stop.
Routine CountsTo(int n, int* out) {
  for (int i = 0; i < n; ++i) {
    co_await NextFrame();
    ++*out;
  }
}

// A routine's frame goes back to the pool when it ends (or is stopped) and the next routine of that
// size runs in it: its locals start afresh, and nothing reads the old routine's state (AddressSanitizer
// would see a frame used after it went back to the heap).
TEST_F(SceneFixture, AnEndedRoutinesPooledFrameIsReusedByTheNextOne) {
  Recorder& r = Get("Local");
  int first = 0, second = 0, third = 0;
  r.StartCoroutine(CountsTo(2, &first));
  // Two more frames than the routine needs, so that it has certainly ended before the pool is
  // counted.
  Frames(4);
  ASSERT_EQ(first, 2);
  ASSERT_EQ(runtime->scheduler().runningRoutines(), 0u);
  const std::size_t idle = RoutineFrames::Idle();
  ASSERT_GE(idle, 1u) << "the ended routine's frame waits in the pool";
  // The same routine function needs the same frame size, so the pooled frame fits. It is taken
  // when CountsTo is called, which creates the routine.
  RoutineHandle h = r.StartCoroutine(CountsTo(3, &second));
  EXPECT_EQ(RoutineFrames::Idle(), idle - 1) << "the new routine took the pooled frame";
  Frames(1);
  r.StopCoroutine(h);  // stopped mid-way: its frame goes back too
  EXPECT_EQ(RoutineFrames::Idle(), idle);
  r.StartCoroutine(CountsTo(3, &third));
  Frames(5);
  EXPECT_EQ(first, 2);
  // Still 1 from its single frame: the third routine counted through its own pointer and not
  // through the one left by the stopped routine.
  EXPECT_EQ(second, 1);
  EXPECT_EQ(third, 3);
  EXPECT_EQ(RoutineFrames::Idle(), idle);
}

TEST_F(SceneFixture, InstantiateBuildsATemplateUnderAParent) {
  dir.Write("project.json", R"({ "scenes": ["One", "Two"], "templates": ["Spark"] })");
  dir.Write("templates/Spark.json", R"({ "name": "Spark", "components": [ { "type": "Recorder", "tag": "s" } ],
                                        "children": [ { "name": "Glow" } ] })");
  // The content loaded in SetUp lists no templates, so it is loaded again. The new runtime is made
  // before the old one is destroyed and must remain the current one.
  runtime = std::make_unique<Runtime>(RuntimeConfig{}, Content::Load(dir.path()));
  runtime->LoadSceneNow("One");
  // Drops the calls recorded while the scenes were loaded, so only the template's remain.
  g_calls.clear();
  GameObject* spark = runtime->Instantiate("Spark", &runtime->FindByPath("Local")->transform());
  ASSERT_NE(spark, nullptr);
  // The tag shows even in Awake, so the fields from the file are set before the callbacks run,
  // unlike with Add.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"s:Awake", "s:OnEnable"}));
  EXPECT_NE(runtime->FindByPath("Local/Spark/Glow"), nullptr);
  // An unknown template gives null and does not throw, so a caller has to check the result.
  EXPECT_EQ(runtime->Instantiate("Nope"), nullptr);
}

}  // namespace
}  // namespace vh

namespace vh {
namespace {

TEST(RuntimeTest, ReplacingARuntimeKeepsTheNewOneCurrent) {
  auto first = std::make_unique<Runtime>(RuntimeConfig{});
  auto second = std::make_unique<Runtime>(RuntimeConfig{});
  Runtime* newest = second.get();
  // The assignment destroys the older runtime while the newer one is current. Its destructor may
  // clear the current pointer only if that still points to itself.
  first = std::move(second);  // the older runtime goes after the newer one was made
  EXPECT_EQ(Runtime::CurrentOrNull(), newest);
  first.reset();
  EXPECT_EQ(Runtime::CurrentOrNull(), nullptr);
}

}  // namespace
}  // namespace vh

namespace vh {
namespace {

TEST(TypeRegistryTest, RegisteringAgainKeepsFieldsAndHandlersWhereTheyStand) {
  RegisterRecorder();
  // Held by reference across the later registrations, so the checks below look at the same entry
  // throughout and not at a new lookup.
  const TypeInfo& t = TypeRegistry::Get().Of<Recorder>();
  const FieldInfo* tag = t.FindField("tag");
  const HandlerInfo* ping = t.FindHandler("Ping");
  ASSERT_NE(tag, nullptr);
  ASSERT_NE(ping, nullptr);
  // Registered again naming only its handler: the field stays, both where they were.
  TypeRegistry::Get().Register<Recorder>("Recorder").Handler("Ping", &Recorder::Ping);
  EXPECT_EQ(t.FindField("tag"), tag);
  EXPECT_EQ(t.FindHandler("Ping"), ping);
  // Registering "Ping" again must update the existing handler; a second entry would make this 2.
  EXPECT_EQ(t.handlers.size(), 1u);
  RegisterRecorder();
  EXPECT_EQ(t.FindField("tag"), tag);
}

}  // namespace
}  // namespace vh
