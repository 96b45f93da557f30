#pragma once
// Touches, the mouse and named axes, with the engine's per-frame semantics, and the pointer's route
// into the UI.
//
// Front ends and the runner queue input at any time; it applies at the start of the next frame
// (OnFrameBegin), and every edge (a button going down or up, a touch beginning or ending) lasts that
// one frame: OnFrameEnd clears it. A device takes at most one edge a frame: what is queued after an
// edge waits for the next frame (consecutive moves of a finger merge into one), so a press and a
// release queued together are seen in two frames.
//
// The primary pointer is mouse button 0 or the first finger down: while that finger is down it
// drives GetMouseButton(0) and mousePosition, as the engine's mouse emulation does.
//
// After a frame's input is applied, each finger and the mouse's button 0 drive the UI's event system
// (ui/event_system.h): press, drag, release and click of buttons and sliders.
//
// Axes: "Horizontal" and "Vertical" (each -1..1) and "Mouse X", "Mouse Y" hold the value last set
// (QueueAxis); the two mouse axes add the pointer's movement this frame times pointerAxisScale.
#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/subsystem.h"
#include "platform/input/touch.h"

namespace vh {

class EventSystem;
class Runtime;

class Input final : public Subsystem {
 public:
  static constexpr std::array<std::string_view, 4> kAxisNames = {"Horizontal", "Vertical", "Mouse X", "Mouse Y"};
  static constexpr int kMouseButtons = 3;  // left, right, middle
  static constexpr int kMousePointer = -1;  // the mouse's pointer id in the event system

  explicit Input(Runtime& runtime);
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The input of the running runtime (created on first use).
  static Input& Current();

  // ---- the engine's calls, on the running runtime ----------------------------------------------
  static int touchCount();
  // Throws std::out_of_range for an index outside 0..touchCount()-1, as the engine does.
  static Touch GetTouch(int index);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  // Screen pixels, origin bottom-left, z = 0.
  static glm::vec3 mousePosition();
  // An unknown name logs an error (once per name) and reads 0.
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name) { return GetAxis(name); }
  [[nodiscard]] static bool IsAxisName(std::string_view name);

  // ---- feeding: front ends and the runner -------------------------------------------------------
  // A finger id is 0 or more. A move or stationary report for a finger that is not down begins it;
  // an end for one that is not down is ignored; both log a warning. Stationary keeps the finger where
  // it is.
  void QueueTouch(TouchPhase phase, glm::vec2 position, int fingerId = 0);
  void QueueMouseButton(int button, bool down, glm::vec2 position);
  void QueueMouseMove(glm::vec2 position);
  // False for an unknown axis name.
  bool QueueAxis(std::string_view name, float value);
  void SetPointerAxisScale(float axisPerPixel) { pointerAxisScale_ = axisPerPixel; }

  // What a front end queued, as it was queued: the desktop's recorder writes these out as script
  // lines, in order, so that a replay queues the same input before the same frame.
  struct Queued {
    enum class Kind : std::uint8_t { Touch, MouseButton, MouseMove, Axis } kind;
    TouchPhase phase;       // Touch
    int id;                 // finger, or mouse button
    bool down;              // MouseButton
    glm::vec2 position;     // screen pixels, origin bottom-left
    std::string_view axis;  // Axis: its name
    float value;            // Axis
  };
  // One observer at a time; an empty function removes it. Refused events are not seen.
  void SetQueueObserver(std::function<void(const Queued&)> observer) { observer_ = std::move(observer); }

  [[nodiscard]] const std::vector<Touch>& touches() const { return touches_; }
  [[nodiscard]] EventSystem& eventSystem() { return *ui_; }

  void OnFrameBegin() override;
  void OnFrameEnd() override;

 private:
  enum class Kind : std::uint8_t { Touch, MouseButton, MouseMove, Axis };
  struct Event {
    Kind kind;
    TouchPhase phase;
    bool down;
    int id;  // finger, mouse button or axis index
    glm::vec2 position;
    float value;
  };
  // False when the event must wait for the next frame.
  bool ApplyTouch(const Event& e);
  bool ApplyMouse(const Event& e);
  void BeginTouch(int finger, glm::vec2 position);
  void DriveUi();
  Touch* FindTouch(int finger);
  float Axis(std::string_view name);
  bool MouseHeld(int button) const;

  std::unique_ptr<EventSystem> ui_;
  std::function<void(const Queued&)> observer_;
  std::vector<Event> queue_;     // waiting for the next frame
  std::vector<Event> applying_;  // being applied (swapped with queue_, so capacity is kept)
  std::vector<int> blocked_;     // devices (fingers, kMousePointer) whose later events wait
  std::vector<int> changed_;     // fingers that changed this frame

  std::vector<Touch> touches_;  // in the order the fingers went down
  int primaryFinger_ = -1;      // the finger that drives the emulated mouse, or -1
  bool primaryEnded_ = false;

  std::array<bool, kMouseButtons> mouseHeld_{};
  std::array<bool, kMouseButtons> mouseDown_{};
  std::array<bool, kMouseButtons> mouseUp_{};
  bool mouseEdge_ = false;   // the mouse took its edge this frame
  bool mouseMoved_ = false;  // the real mouse moved this frame
  bool touchHeld_ = false, touchDown_ = false, touchUp_ = false;  // the emulated button 0
  bool pointerJumped_ = false;  // the primary finger went down somewhere else: no pointer movement
  glm::vec2 mousePosition_{0.0f};  // screen pixels
  glm::vec2 framePointerStart_{0.0f};
  glm::vec2 pointerDelta_{0.0f};  // screen pixels, this frame

  std::array<float, kAxisNames.size()> axes_{};
  float pointerAxisScale_ = 0.1f;  // axis units per screen pixel (the engine's default sensitivity)
  std::set<std::string, std::less<>> unknownAxesLogged_;
};

}  // namespace vh
