/*
 * Turns queued touch, mouse and axis events into per-frame input state. The Queue calls only store
 * events; OnFrameBegin applies them in order, works out the pointer movement and passes the result
 * to the UI, and the static getters then read that state until OnFrameEnd clears what lasts one
 * frame. Each finger, and the mouse as a whole, gets at most one press or release per frame, and
 * what follows it waits in queue_. The primary finger also acts as mouse button 0 and shares
 * mousePosition_ with the mouse.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/math.h"
#include "platform/core/runtime.h"
#include "platform/ui/event_system.h"

namespace vh {
namespace {

bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// The result also indexes axes_, so both follow the order of kAxisNames; -1 means the name is
// unknown.
int AxisIndex(std::string_view name) {
  for (std::size_t i = 0; i < Input::kAxisNames.size(); ++i)
    if (Input::kAxisNames[i] == name) return static_cast<int>(i);
  return -1;
}

constexpr int kFirstMouseAxis = 2;  // "Mouse X", then "Mouse Y"

}  // namespace

Input::Input(Runtime& runtime) : ui_(std::make_unique<EventSystem>(runtime)) {
  // Room for a busy frame, so that steady play does not allocate.
  queue_.reserve(64);
  applying_.reserve(64);
  blocked_.reserve(16);
  changed_.reserve(16);
  touches_.reserve(16);
}

// Defined here, where EventSystem is a complete type, as the unique_ptr needs that to delete it.
Input::~Input() = default;

Input& Input::Current() {
  Runtime& rt = Runtime::Current();
  if (auto* in = rt.GetSubsystem<Input>()) return *in;
  return rt.AddSubsystem(std::make_unique<Input>(rt));
}

// ---- the engine's calls ---------------------------------------------------------------------------

int Input::touchCount() { return static_cast<int>(Current().touches_.size()); }

Touch Input::GetTouch(int index) {
  const Input& in = Current();
  // Unlike the mouse getters, which answer false for a bad button, a bad touch index throws.
  if (index < 0 || index >= static_cast<int>(in.touches_.size())) throw std::out_of_range("Index out of bounds.");
  return in.touches_[static_cast<std::size_t>(index)];
}

bool Input::GetMouseButtonDown(int button) {
  const Input& in = Current();
  if (button < 0 || button >= kMouseButtons) return false;
  return in.mouseDown_[button] || (button == 0 && in.touchDown_);
}

bool Input::GetMouseButton(int button) { return Current().MouseHeld(button); }

bool Input::GetMouseButtonUp(int button) {
  const Input& in = Current();
  if (button < 0 || button >= kMouseButtons) return false;
  return in.mouseUp_[button] || (button == 0 && in.touchUp_);
}

glm::vec3 Input::mousePosition() { return glm::vec3(Current().mousePosition_, 0.0f); }

float Input::GetAxis(std::string_view name) { return Current().Axis(name); }

bool Input::IsAxisName(std::string_view name) { return AxisIndex(name) >= 0; }

bool Input::MouseHeld(int button) const {
  if (button < 0 || button >= kMouseButtons) return false;
  return mouseHeld_[button] || (button == 0 && touchHeld_);
}

float Input::Axis(std::string_view name) {
  int i = AxisIndex(name);
  if (i < 0) {
    // Each unknown name is logged once, so a script that polls it every frame does not flood the
    // log.
    if (unknownAxesLogged_.find(name) == unknownAxesLogged_.end()) {
      unknownAxesLogged_.emplace(name);
      Debug::LogErrorf("Input axis '{}' is not set up", name);
    }
    return 0.0f;
  }
  float v = axes_[static_cast<std::size_t>(i)];
  // Index 2 adds the pointer's x movement and index 3 its y, on top of any value set through
  // QueueAxis.
  if (i >= kFirstMouseAxis) v += pointerDelta_[i - kFirstMouseAxis] * pointerAxisScale_;
  return v;
}

// ---- feeding --------------------------------------------------------------------------------------

void Input::QueueTouch(TouchPhase phase, glm::vec2 position, int fingerId) {
  // Negative ids must stay out, because a primaryFinger_ of -1 means that no finger is primary.
  if (fingerId < 0) {
    Debug::LogWarningf("Input: finger id {} ignored (ids are 0 or more)", fingerId);
    return;
  }
  queue_.push_back(Event{Kind::Touch, phase, false, fingerId, position, 0.0f});
  // The observer hears of an event when it is queued, which may be some frames before it is
  // applied. Rejected events never reach it.
  if (observer_) observer_(Queued{Queued::Kind::Touch, phase, fingerId, false, position, {}, 0.0f});
}

void Input::QueueMouseButton(int button, bool down, glm::vec2 position) {
  if (button < 0 || button >= kMouseButtons) {
    Debug::LogWarningf("Input: mouse button {} ignored (buttons are 0..{})", button, kMouseButtons - 1);
    return;
  }
  queue_.push_back(Event{Kind::MouseButton, TouchPhase::Began, down, button, position, 0.0f});
  if (observer_) observer_(Queued{Queued::Kind::MouseButton, TouchPhase::Began, button, down, position, {}, 0.0f});
}

void Input::QueueMouseMove(glm::vec2 position) {
  queue_.push_back(Event{Kind::MouseMove, TouchPhase::Began, false, 0, position, 0.0f});
  if (observer_) observer_(Queued{Queued::Kind::MouseMove, TouchPhase::Began, 0, false, position, {}, 0.0f});
}

bool Input::QueueAxis(std::string_view name, float value) {
  int i = AxisIndex(name);
  // An unknown axis is reported through the return value alone; nothing is queued or logged.
  if (i < 0) return false;
  queue_.push_back(Event{Kind::Axis, TouchPhase::Began, false, i, glm::vec2(0.0f), value});
  if (observer_) observer_(Queued{Queued::Kind::Axis, TouchPhase::Began, 0, false, glm::vec2(0.0f), kAxisNames[i], value});
  return true;
}

// ---- the frame ------------------------------------------------------------------------------------

void Input::OnFrameBegin() {
  // Taken before any event is applied, so pointerDelta_ covers the whole frame's movement.
  framePointerStart_ = mousePosition_;
  // What waits is put back into queue_ in order, ahead of anything queued during this frame.
  applying_.swap(queue_);
  for (const Event& e : applying_) {
    if (e.kind == Kind::Axis) {
      // The axes before the mouse ones are limited to -1..1, so 1.5 is stored as 1. OnFrameEnd
      // does not reset axes_, so a value holds until the next event for that axis.
      axes_[static_cast<std::size_t>(e.id)] = e.id < kFirstMouseAxis ? math::Clamp(e.value, -1.0f, 1.0f) : e.value;
      continue;
    }
    int device = e.kind == Kind::Touch ? e.id : kMousePointer;
    // Once one event of a device has to wait, its later ones must wait too, or they would overtake
    // it. Other devices carry on.
    if (Contains(blocked_, device)) {
      queue_.push_back(e);
      continue;
    }
    bool applied = e.kind == Kind::Touch ? ApplyTouch(e) : ApplyMouse(e);
    // For a press and release queued together, the press is applied now and the release is refused
    // here, so the game sees the button down for one frame before it goes up.
    if (!applied) {
      blocked_.push_back(device);
      queue_.push_back(e);
    }
  }
  applying_.clear();
  // A new primary touch moves the pointer without travel, so that frame reports no movement.
  pointerDelta_ = pointerJumped_ ? glm::vec2(0.0f) : mousePosition_ - framePointerStart_;
  DriveUi();
}

bool Input::ApplyMouse(const Event& e) {
  // After a press or release, even plain moves wait, which keeps mousePosition_ at the place of
  // the click for the rest of the frame.
  if (mouseEdge_) return false;
  if (e.position != mousePosition_) {
    mousePosition_ = e.position;
    mouseMoved_ = true;
  }
  if (e.kind == Kind::MouseMove) return true;
  auto b = static_cast<std::size_t>(e.id);
  if (mouseHeld_[b] == e.down) return true;  // already in that state: no edge
  mouseHeld_[b] = e.down;
  (e.down ? mouseDown_ : mouseUp_)[b] = true;
  mouseEdge_ = true;
  return true;
}

bool Input::ApplyTouch(const Event& e) {
  Touch* t = FindTouch(e.id);
  // True when this finger already had an event applied this frame. Two moves in a row merge, but a
  // move after a began waits for the next frame.
  bool changed = Contains(changed_, e.id);
  // One phase a frame; only consecutive moves merge.
  if (changed && !(e.phase == TouchPhase::Moved && t && t->phase == TouchPhase::Moved)) return false;

  auto move = [&](Touch& touch) {
    // Merged moves add up: from x = 10, moves to 14 and then 20 give a delta of 4 + 6 = 10.
    touch.deltaPosition = (changed ? touch.deltaPosition : glm::vec2(0.0f)) + e.position - touch.position;
    touch.position = e.position;
    touch.phase = TouchPhase::Moved;
    if (touch.fingerId == primaryFinger_) mousePosition_ = e.position;
  };
  auto begin = [&](const char* what) {
    // A move or stationary for an unknown finger starts a touch, so a stream that lacks its began
    // still works.
    Debug::LogWarningf("Input: {} for finger {}, which is not down; taken as began", what, e.id);
    BeginTouch(e.id, e.position);
  };

  switch (e.phase) {
    case TouchPhase::Began:
      if (t) {
        Debug::LogWarningf("Input: began for finger {}, which is already down; taken as moved", e.id);
        move(*t);
      } else {
        BeginTouch(e.id, e.position);
      }
      break;
    case TouchPhase::Moved:
      if (t) move(*t);
      else begin("moved");
      break;
    case TouchPhase::Stationary:
      // Returning before changed_ is updated leaves the finger free to take a real event later in
      // the same frame.
      if (t) return true;  // already stationary: a held finger is, in every frame it does not move
      begin("stationary");
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (!t) {
        Debug::LogWarningf("Input: end of finger {}, which is not down, ignored", e.id);
        return true;
      }
      // Assigned, not added, because an end is never applied in the same frame as another recorded
      // change of this finger.
      t->deltaPosition = e.position - t->position;
      t->position = e.position;
      t->phase = e.phase;
      if (e.id == primaryFinger_) {
        mousePosition_ = e.position;
        touchHeld_ = false;
        touchUp_ = true;
        // primaryFinger_ itself is kept until OnFrameEnd, so another finger landing in this frame
        // cannot become primary and mix a press with this release.
        primaryEnded_ = true;
      }
      break;
  }
  changed_.push_back(e.id);
  return true;
}

void Input::BeginTouch(int finger, glm::vec2 position) {
  touches_.push_back(Touch{finger, position, glm::vec2(0.0f), TouchPhase::Began});
  // Only a finger that lands while there is no primary becomes one. If finger 0 lifts while finger
  // 1 is still down, finger 1 is not promoted; the next new touch is.
  if (primaryFinger_ >= 0) return;
  primaryFinger_ = finger;
  touchHeld_ = true;
  touchDown_ = true;
  mousePosition_ = position;
  pointerJumped_ = true;  // the pointer appears there; it did not travel
}

Touch* Input::FindTouch(int finger) {
  for (Touch& t : touches_)
    if (t.fingerId == finger) return &t;
  return nullptr;
}

void Input::DriveUi() {
  // By index: a handler may queue input (which lands in queue_), never change touches_.
  for (std::size_t i = 0; i < touches_.size(); ++i) {
    Touch t = touches_[i];
    switch (t.phase) {
      case TouchPhase::Began: ui_->PointerDown(t.fingerId, t.position); break;
      case TouchPhase::Moved: ui_->PointerMove(t.fingerId, t.position); break;
      case TouchPhase::Ended: ui_->PointerUp(t.fingerId, t.position, true); break;
      // The false flag is what sets a canceled touch apart from a normal release.
      case TouchPhase::Canceled: ui_->PointerUp(t.fingerId, t.position, false); break;
      case TouchPhase::Stationary: break;
    }
  }
  if (mouseDown_[0]) {
    ui_->PointerDown(kMousePointer, mousePosition_);
  } else if (mouseMoved_ && (mouseHeld_[0] || mouseUp_[0])) {
    ui_->PointerMove(kMousePointer, mousePosition_);
  }
  if (mouseUp_[0]) ui_->PointerUp(kMousePointer, mousePosition_, true);
}

void Input::OnFrameEnd() {
  // Ended and canceled touches stay in the list through the frame, so game code can see their last
  // phase, and are dropped here.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) {
    // The remaining fingers become stationary, and stay so until a new event for them is applied.
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0.0f);
  }
  if (primaryEnded_) {
    primaryFinger_ = -1;
    primaryEnded_ = false;
  }
  // Press and release flags last a single frame, while mouseHeld_ and touchHeld_ carry over.
  mouseDown_.fill(false);
  mouseUp_.fill(false);
  mouseEdge_ = mouseMoved_ = false;
  touchDown_ = touchUp_ = false;
  pointerJumped_ = false;
  pointerDelta_ = glm::vec2(0.0f);
  // Clearing both lists lets each device take events again, beginning with those that waited in
  // queue_.
  blocked_.clear();
  changed_.clear();
}

}  // namespace vh
