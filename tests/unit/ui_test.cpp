// The UI model: pointer hit-testing of buttons (rect edges, topmost, canvas groups, unusable buttons),
// press / release / click routing, fill and slider clamping, slider change events, UI tweens and the
// particle image.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/particle_image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"
#include "platform/ui/ui_types.h"

namespace vh {
namespace {

// Pointer id for the tests that need a single pointer; EachPointerOwnsItsOwnPress uses 0 and 1
// instead. A press and its release must carry the same id, since the event system tracks a press
// per pointer.
constexpr int kMouse = -1;

// A canvas on the reference 1080 x 1920 canvas, with helpers that place rects by their lower-left
// corner in canvas units.
class UiTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the UI types are registered after the runtime
  // exists but before a test adds its first component.
  explicit UiTest(RuntimeConfig config = {}) : rt_(config) { RegisterUiTypes(); }

  // The last argument of CreateObject asks for a rect transform, which Rect and the hit tests
  // dereference without a null check.
  GameObject& MakeCanvas(int sortingOrder = 0) {
    GameObject& go = rt_.CreateObject("Canvas", nullptr, true);
    go.AddComponent<vh::Canvas>()->sortingOrder = sortingOrder;
    return go;
  }
  GameObject& Rect(const std::string& name, GameObject& parent, glm::vec2 min, glm::vec2 size) {
    GameObject& go = rt_.CreateObject(name, &parent.transform(), true);
    RectTransform& r = *go.rectTransform();
    // With both anchors and the pivot at zero, anchoredPosition is the offset of the lower-left
    // corner from the parent's lower-left corner, and sizeDelta is the full size. Min (100, 200)
    // with size (300, 100) under a canvas therefore covers x 100..400 and y 200..300.
    r.anchorMin = r.anchorMax = r.pivot = glm::vec2(0.0f);
    r.anchoredPosition = min;
    r.sizeDelta = size;
    return go;
  }
  // A button that counts its events.
  struct Counted {
    Button* button = nullptr;
    int presses = 0, releases = 0, clicks = 0;
  };
  Counted& AddButton(GameObject& go) {
    // Each counter is allocated on its own because the listeners capture its address: growing the
    // vector moves the pointers but leaves the counters, and the references returned earlier, in
    // place.
    counted_.push_back(std::make_unique<Counted>());
    Counted& c = *counted_.back();
    c.button = go.AddComponent<Button>();
    c.button->onPress.AddListener(&c, [&c] { ++c.presses; });
    c.button->onRelease.AddListener(&c, [&c] { ++c.releases; });
    c.button->onClick.AddListener(&c, [&c] { ++c.clicks; });
    return c;
  }
  // Takes canvas units, whereas PointerDown, PointerMove and PointerUp take screen pixels; the two
  // agree only while the screen has the reference size. Null means that nothing was hit or that
  // the topmost target has no selectable to handle it.
  Selectable* HandlerAt(glm::vec2 canvasPoint) { return events_.Raycast(canvasPoint).handler; }

  // Must stay declared before events_, which is constructed from it and has to be destroyed first.
  Runtime rt_;
  EventSystem events_{rt_};
  std::vector<std::unique_ptr<Counted>> counted_;
};

// ---- hit-testing ------------------------------------------------------------------------------------

TEST_F(UiTest, ButtonRectIsHitAtItsEdgesAndMissedOnePixelOutside) {
  GameObject& canvas = MakeCanvas();
  Counted& b = AddButton(Rect("Button", canvas, {100, 200}, {300, 100}));  // x 100..400, y 200..300
  struct Case {
    glm::vec2 point;
    bool hit;
  };
  // All four edges belong to the rect: x 400 and y 300 still hit, while 401 and 301 miss.
  const Case cases[] = {
      {{100, 200}, true},  {{400, 300}, true},  {{100, 300}, true},  {{400, 200}, true},  {{250, 250}, true},
      {{99, 250}, false},  {{401, 250}, false}, {{250, 199}, false}, {{250, 301}, false}, {{99, 199}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HandlerAt(c.point) == b.button, c.hit) << "at (" << c.point.x << ", " << c.point.y << ")";
}

// The screen size has to be known when the base class constructs its runtime, so it is passed up
// through the constructor. HalfScreen is static because it runs before any part of the fixture
// exists. At 540 x 960 one pixel spans two canvas units.
class UiHalfScreenTest : public UiTest {
 protected:
  static RuntimeConfig HalfScreen() {
    RuntimeConfig c;
    c.screenSize = {540, 960};
    return c;
  }
  UiHalfScreenTest() : UiTest(HalfScreen()) {}
};

TEST_F(UiHalfScreenTest, ScreenPixelsScaleOntoTheCanvas) {
  GameObject& canvas = MakeCanvas();
  Counted& b = AddButton(Rect("Button", canvas, {100, 200}, {300, 100}));
  events_.PointerDown(kMouse, {49.5f, 100});  // canvas (99, 200): one unit left of the edge
  events_.PointerUp(kMouse, {49.5f, 100}, true);
  EXPECT_EQ(b.presses, 0);
  events_.PointerDown(kMouse, {50, 100});  // canvas (100, 200): the lower-left corner
  // The press and release points are opposite corners of the button, so this also shows that
  // travel within the rect does not cancel a click.
  events_.PointerUp(kMouse, {200, 150}, true);  // canvas (400, 300): the upper-right corner
  EXPECT_EQ(b.presses, 1);
  EXPECT_EQ(b.clicks, 1);
}

// First covers 0..200 and Second 100..300 on both axes, so (150, 150) lies in both and (50, 50) in
// First alone.
TEST_F(UiTest, TopmostTargetWinsByCanvasOrderThenHierarchyOrder) {
  GameObject& low = MakeCanvas(0);
  GameObject& high = MakeCanvas(5);
  Counted& first = AddButton(Rect("First", low, {0, 0}, {200, 200}));
  Counted& second = AddButton(Rect("Second", low, {100, 100}, {200, 200}));
  EXPECT_EQ(HandlerAt({150, 150}), second.button) << "the later sibling is drawn over the earlier";
  EXPECT_EQ(HandlerAt({50, 50}), first.button);

  // A canvas created later but sorted lower stays under one sorted higher.
  Counted& top = AddButton(Rect("Top", high, {150, 150}, {20, 20}));
  EXPECT_EQ(HandlerAt({160, 160}), top.button);
  // The order is read at each raycast, not fixed at creation. Dropping from 5 to -1 puts this
  // canvas below the one at 0, so Second takes a point that lies in all three buttons.
  high.GetComponent<vh::Canvas>()->sortingOrder = -1;
  EXPECT_EQ(HandlerAt({160, 160}), second.button);
}

TEST_F(UiTest, GraphicOverAButtonSwallowsThePointerUnlessItIsNoRaycastTarget) {
  GameObject& canvas = MakeCanvas();
  Counted& b = AddButton(Rect("Button", canvas, {0, 0}, {200, 200}));
  // A label inside the button is hit first and hands the press to the button.
  GameObject& label = Rect("ButtonLabel", b.button->gameObject(), {10, 10}, {50, 50});
  // The text is the topmost target but handles nothing itself; the handler is found by climbing to
  // the button that is its parent.
  label.AddComponent<Text>();
  EXPECT_EQ(HandlerAt({20, 20}), b.button);

  // A later sibling of the button that covers the whole canvas. It has no button above it in the
  // hierarchy, so the hit has a target but no handler, and the search does not go on to what lies
  // beneath.
  GameObject& overlay = Rect("Overlay", canvas, {0, 0}, {1080, 1920});
  auto* image = overlay.AddComponent<Image>();
  EventSystem::Hit hit = events_.Raycast({20, 20});
  EXPECT_EQ(hit.target, &overlay);
  EXPECT_EQ(hit.handler, nullptr);
  events_.PointerDown(kMouse, {20, 20});
  EXPECT_EQ(b.presses, 0);

  image->raycastTarget = false;
  EXPECT_EQ(HandlerAt({20, 20}), b.button);
}

TEST_F(UiTest, OnlyUsableButtonsTakeAPress) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing; they
    // reach the objects only through their arguments.
    void (*setUp)(GameObject& panel, GameObject& button);
    bool usable;
  };
  const Case cases[] = {
      {"plain", [](GameObject&, GameObject&) {}, true},
      {"inactive object", [](GameObject&, GameObject& b) { b.SetActive(false); }, false},
      {"inactive parent", [](GameObject& p, GameObject&) { p.SetActive(false); }, false},
      {"disabled button", [](GameObject&, GameObject& b) { b.GetComponent<Button>()->SetEnabled(false); }, false},
      {"not interactable", [](GameObject&, GameObject& b) { b.GetComponent<Button>()->interactable = false; }, false},
      {"group not interactable", [](GameObject& p, GameObject&) { p.AddComponent<CanvasGroup>()->interactable = false; },
       false},
      {"group lets the pointer through",
       [](GameObject& p, GameObject&) { p.AddComponent<CanvasGroup>()->blocksRaycasts = false; }, false},
      {"disabled group", [](GameObject& p, GameObject&) {
         // A disabled group has no say, so its interactable = false must not reach the button.
         auto* g = p.AddComponent<CanvasGroup>();
         g->interactable = false;
         g->SetEnabled(false);
       }, true},
      {"inner group ignores the outer one", [](GameObject& p, GameObject& b) {
         // The climb through the groups ends at the button's own group, so the panel's
         // interactable = false is not seen.
         p.AddComponent<CanvasGroup>()->interactable = false;
         b.AddComponent<CanvasGroup>()->ignoreParentGroups = true;
       }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh runtime for each case keeps a deactivated object or an added group from leaking into
    // the next one.
    Runtime rt{RuntimeConfig{}};
    EventSystem events(rt);
    GameObject& canvas = rt.CreateObject("Canvas", nullptr, true);
    canvas.AddComponent<vh::Canvas>();
    GameObject& panel = rt.CreateObject("Panel", &canvas.transform(), true);
    GameObject& go = rt.CreateObject("Button", &panel.transform(), true);
    auto* button = go.AddComponent<Button>();
    int presses = 0;
    button->onPress.AddListener(&presses, [&presses] { ++presses; });
    c.setUp(panel, go);

    // Read after setUp, so the rect has to be computable for inactive objects too.
    glm::vec2 centre = go.rectTransform()->WorldRect().center();
    events.PointerDown(kMouse, centre);  // the screen is the reference canvas
    // Usability is checked in three ways that must agree: the listener's count, the held state and
    // the reason text, which is empty only for a usable button.
    EXPECT_EQ(presses, c.usable ? 1 : 0);
    EXPECT_EQ(button->pressed(), c.usable);
    EXPECT_EQ(button->WhyNotUsable().empty(), c.usable) << button->WhyNotUsable();
  }
}

TEST_F(UiTest, PointerPassesThroughAGroupThatDoesNotBlockRaycasts) {
  GameObject& canvas = MakeCanvas();
  Counted& below = AddButton(Rect("Below", canvas, {0, 0}, {200, 200}));
  GameObject& panel = Rect("Panel", canvas, {0, 0}, {200, 200});
  Counted& above = AddButton(Rect("Above", panel, {0, 0}, {200, 200}));
  EXPECT_EQ(HandlerAt({100, 100}), above.button);
  // The flag takes the panel's whole subtree out of hit-testing, so the pointer lands on what is
  // behind it. A button that is merely not interactable still blocks, as the next test shows.
  panel.AddComponent<CanvasGroup>()->blocksRaycasts = false;
  EXPECT_EQ(HandlerAt({100, 100}), below.button);
}

TEST_F(UiTest, NonInteractableButtonOnTopStillSwallowsThePointer) {
  GameObject& canvas = MakeCanvas();
  Counted& below = AddButton(Rect("Below", canvas, {0, 0}, {200, 200}));
  Counted& above = AddButton(Rect("Above", canvas, {0, 0}, {200, 200}));
  above.button->interactable = false;
  events_.PointerDown(kMouse, {100, 100});
  events_.PointerUp(kMouse, {100, 100}, true);
  // No count can be negative, so a zero sum means that neither button heard anything.
  EXPECT_EQ(below.presses + below.clicks + above.presses + above.clicks, 0);
}

TEST_F(UiTest, ButtonOutsideACanvasIsNeverHit) {
  GameObject& loose = rt_.CreateObject("Loose", nullptr, true);
  // The test aims at the centre of the button's own rect, so the miss comes from the lack of a
  // canvas and not from a bad position.
  AddButton(loose);
  EXPECT_EQ(HandlerAt(loose.rectTransform()->WorldRect().center()), nullptr);
}

// ---- press, release, click --------------------------------------------------------------------------

TEST_F(UiTest, ReleaseGoesToThePressedButtonAndClicksOnlyOverIt) {
  // Button covers x 0..200 and Other x 300..500, both y 0..200. So (350, 50) is over Other and
  // (900, 900) is over neither.
  struct Case {
    const char* name;
    glm::vec2 down, up;
    bool click;  // the release is not a cancelled touch
    int presses, releases, clicks;
  };
  const Case cases[] = {
      {"press and release over it", {50, 50}, {60, 60}, true, 1, 1, 1},
      {"released elsewhere", {50, 50}, {900, 900}, true, 1, 1, 0},
      {"released over the other button", {50, 50}, {350, 50}, true, 1, 1, 0},
      {"pressed elsewhere, released over it", {900, 900}, {50, 50}, true, 0, 0, 0},
      {"cancelled over it", {50, 50}, {50, 50}, false, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's runtime ended with its loop iteration, so no listener still refers to
    // the counters dropped here.
    counted_.clear();
    Runtime rt{RuntimeConfig{}};
    EventSystem events(rt);
    GameObject& canvas = rt.CreateObject("Canvas", nullptr, true);
    canvas.AddComponent<vh::Canvas>();
    // Repeats the layout of Rect because that helper creates objects in the fixture's runtime, and
    // each case has its own.
    auto place = [&](const char* name, glm::vec2 min) -> GameObject& {
      GameObject& go = rt.CreateObject(name, &canvas.transform(), true);
      RectTransform& r = *go.rectTransform();
      r.anchorMin = r.anchorMax = r.pivot = glm::vec2(0.0f);
      r.anchoredPosition = min;
      r.sizeDelta = {200, 200};
      return go;
    };
    Counted& b = AddButton(place("Button", {0, 0}));
    Counted& other = AddButton(place("Other", {300, 0}));
    events.PointerDown(kMouse, c.down);
    events.PointerUp(kMouse, c.up, c.click);
    EXPECT_EQ(b.presses, c.presses);
    EXPECT_EQ(b.releases, c.releases);
    EXPECT_EQ(b.clicks, c.clicks);
    // Other stays silent even when the release lands on it: a release is routed by where the press
    // began.
    EXPECT_EQ(other.presses + other.releases + other.clicks, 0);
    EXPECT_FALSE(b.button->pressed());
  }
}

TEST_F(UiTest, ButtonHiddenWhilePressedGetsNoRelease) {
  GameObject& canvas = MakeCanvas();
  Counted& b = AddButton(Rect("Button", canvas, {0, 0}, {200, 200}));
  events_.PointerDown(kMouse, {50, 50});
  // Deactivating drops the hold at once, and reactivating does not bring it back. The release
  // below is over an active button, yet finds no press to end.
  b.button->gameObject().SetActive(false);
  EXPECT_FALSE(b.button->pressed());
  b.button->gameObject().SetActive(true);
  events_.PointerUp(kMouse, {50, 50}, true);
  EXPECT_EQ(b.presses, 1);
  EXPECT_EQ(b.releases, 0);
  EXPECT_EQ(b.clicks, 0);
}

TEST_F(UiTest, EachPointerOwnsItsOwnPress) {
  GameObject& canvas = MakeCanvas();
  Counted& left = AddButton(Rect("Left", canvas, {0, 0}, {200, 200}));
  Counted& right = AddButton(Rect("Right", canvas, {300, 0}, {200, 200}));
  events_.PointerDown(0, {50, 50});
  events_.PointerDown(1, {350, 50});
  // The second pointer lifts first, which must end only its own press and leave the left button
  // held.
  events_.PointerUp(1, {350, 50}, true);
  EXPECT_TRUE(left.button->pressed());
  EXPECT_EQ(right.clicks, 1);
  events_.PointerUp(0, {50, 50}, true);
  EXPECT_EQ(left.clicks, 1);
  EXPECT_EQ(left.releases, 1);
}

// ---- values -----------------------------------------------------------------------------------------

TEST_F(UiTest, FillAmountStoresClamp01FromCodeContentAndText) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float in;
    float stored;
  };
  // NaN is expected to pass through the clamp unchanged, not to become 0 or 1.
  const Case cases[] = {{-0.5f, 0.0f}, {1.5f, 1.0f}, {0.3f, 0.3f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {nan, nan}};
  GameObject& go = rt_.CreateObject("Image", nullptr, true);
  auto* image = go.AddComponent<Image>();
  // The field's parse function is the route by which text sets the value; it must clamp just as
  // the setter does.
  const FieldInfo* field = image->type().FindField("fillAmount");
  ASSERT_NE(field, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    // NaN never compares equal to itself, so it needs its own check.
    auto check = [&](const char* how) {
      if (std::isnan(c.stored)) EXPECT_TRUE(std::isnan(image->fillAmount())) << how;
      else EXPECT_EQ(image->fillAmount(), c.stored) << how;
    };
    // No case expects 0.7, so a call that stored nothing would be caught.
    image->SetFillAmount(0.7f);
    image->SetFillAmount(c.in);
    check("code");
    if (!std::isnan(c.in)) {
      image->SetFillAmount(0.7f);
      field->parse(*image, FormatFloat(c.in));
      check("text");
    }
  }
}

TEST_F(UiTest, FillStepsOfOneFifthReachExactlyOneAndStayThere) {
  GameObject& go = rt_.CreateObject("Heart", nullptr, true);
  auto* heart = go.AddComponent<Image>();
  heart->SetFillAmount(0.0f);
  // The comparison below is exact: rounding in the five additions of 0.2f must not leave the heart
  // short of full. A sixth step would give about 1.2 and is clamped.
  for (int i = 0; i < 5; ++i) heart->SetFillAmount(heart->fillAmount() + 0.2f);
  EXPECT_EQ(heart->fillAmount(), 1.0f);
  heart->SetFillAmount(heart->fillAmount() + 0.2f);
  EXPECT_EQ(heart->fillAmount(), 1.0f);
}

TEST_F(UiTest, FillTweenEndIsClampedSoItsPaceIsThatOfAFillToOne) {
  GameObject& go = rt_.CreateObject("Heart", nullptr, true);
  auto* heart = go.AddComponent<Image>();
  heart->SetFillAmount(0.0f);
  Tweens::FillAmount(*heart, 1.5f, 1.0f).SetEase(Ease::Linear);
  GameObject& panel = rt_.CreateObject("Panel", nullptr, true);
  auto* group = panel.AddComponent<CanvasGroup>();
  group->SetAlpha(0.0f);
  Tweens::Fade(*group, 3.0f, 1.0f).SetEase(Ease::Linear);
  // This step only starts the clock. The next two bring both tweens to 0.5 s of 1 s, and the last
  // step of 0.5 s takes them to their end.
  rt_.Step(0.25);  // made between frames: they count from this frame's time
  rt_.Step(0.25);
  rt_.Step(0.25);
  EXPECT_NEAR(heart->fillAmount(), 0.5f, 1e-5f);  // 0.75 if the end were 1.5
  // With an unclamped end of 3 the alpha would be 1.5 at half time, shown as 1.
  EXPECT_NEAR(group->alpha(), 0.5f, 1e-5f);
  rt_.Step(0.5);
  EXPECT_EQ(heart->fillAmount(), 1.0f);
  EXPECT_EQ(group->alpha(), 1.0f);
}

TEST_F(UiTest, SliderClampsAndAnnouncesOnlyChanges) {
  GameObject& go = rt_.CreateObject("Volume", nullptr, true);
  auto* slider = go.AddComponent<Slider>();
  std::vector<float> heard;
  slider->onValueChanged.AddListener(&heard, [&heard](float v) { heard.push_back(v); });
  struct Step {
    const char* what;
    void (*act)(Slider&);
    float value;
    std::vector<float> heard;  // all values heard so far
  };
  // The steps share one slider and build on each other. The silent set to 0.2 adds nothing to the
  // list, but raising the minimum to 0.5 then pushes the value up and is announced.
  const Step steps[] = {
      {"set 0.75", [](Slider& s) { s.SetValue(0.75f); }, 0.75f, {0.75f}},
      {"same again", [](Slider& s) { s.SetValue(0.75f); }, 0.75f, {0.75f}},
      {"above the range", [](Slider& s) { s.SetValue(2.0f); }, 1.0f, {0.75f, 1.0f}},
      {"above again clamps to the same", [](Slider& s) { s.SetValue(3.0f); }, 1.0f, {0.75f, 1.0f}},
      {"below the range", [](Slider& s) { s.SetValue(-1.0f); }, 0.0f, {0.75f, 1.0f, 0.0f}},
      {"without notify", [](Slider& s) { s.SetValueWithoutNotify(0.2f); }, 0.2f, {0.75f, 1.0f, 0.0f}},
      {"range moves past the value", [](Slider& s) { s.SetMinValue(0.5f); }, 0.5f, {0.75f, 1.0f, 0.0f, 0.5f}},
      {"whole numbers round halves to even", [](Slider& s) {
         // Widening the range leaves the value at 0.5, so nothing is announced. Setting 2.5 is
         // heard, and switching to whole numbers then rounds it to 2, which is heard as well.
         s.SetMaxValue(10.0f);
         s.SetValue(2.5f);
         s.SetWholeNumbers(true);
       }, 2.0f, {0.75f, 1.0f, 0.0f, 0.5f, 2.5f, 2.0f}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act(*slider);
    EXPECT_EQ(slider->value(), s.value);
    EXPECT_EQ(heard, s.heard);
  }
}

TEST_F(UiTest, SliderFollowsThePointerAlongItsRect) {
  GameObject& canvas = MakeCanvas();
  GameObject& go = Rect("Volume", canvas, {100, 100}, {400, 40});  // x 100..500
  auto* slider = go.AddComponent<Slider>();
  // The value is the pointer's share of the width: (200 - 100) / 400 = 0.25.
  events_.PointerDown(kMouse, {200, 120});
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  // The x position gives (1000 - 100) / 400 = 2.25, clamped to 1. The height plays no part, and
  // the drag continues outside the rect because the pointer is still held.
  events_.PointerMove(kMouse, {1000, 900});  // dragged past the end, off the slider
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  events_.PointerUp(kMouse, {1000, 900}, true);
  // This point would map to 0 if the slider still followed the pointer.
  events_.PointerMove(kMouse, {100, 120});  // no longer held
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

TEST_F(UiTest, ParticleImagePlaysOnEnableAndStopsAfterItsDurationUnlessLooping) {
  GameObject& go = rt_.CreateObject("Hearts", nullptr, true);
  // Deactivated before the component is added, so that loop and duration are in place before
  // enabling starts the play.
  go.SetActive(false);
  auto* burst = go.AddComponent<ParticleImage>();  // plays on awake by default
  burst->loop = false;
  burst->duration = 0.5f;
  EXPECT_FALSE(burst->isPlaying());
  go.SetActive(true);
  EXPECT_TRUE(burst->isPlaying());
  // Three steps make 0.375 s, and the fourth reaches exactly 0.5 s. Steps of 0.125 have no
  // rounding error in binary, so the stop falls on a known frame.
  for (int i = 0; i < 3; ++i) rt_.Step(0.125);
  EXPECT_TRUE(burst->isPlaying());
  rt_.Step(0.125);
  EXPECT_FALSE(burst->isPlaying());

  burst->loop = true;
  // The burst has already stopped, so setting loop alone would not restart it. The 20 steps make
  // 2.5 s, five times the duration.
  burst->Play();
  for (int i = 0; i < 20; ++i) rt_.Step(0.125);
  EXPECT_TRUE(burst->isPlaying());
  go.SetActive(false);
  EXPECT_FALSE(burst->isPlaying());
}

}  // namespace
}  // namespace vh
