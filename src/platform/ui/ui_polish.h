#pragma once
// Small presentational helpers for menus and panels. None of them knows the game: they read and
// write only the UI objects they are given.
//
// - SliderFill: an image that shows a slider's value as a horizontal fill.
// - FillOverTime: a bar that grows from empty while its object is up (a loading bar that moves),
//   and never shows less than the image it follows.
// - Spin: turns its rect steadily (a busy spinner).
// - PulseScale: breathes its scale, and switches its own object off once a control is pressed.
// - AudioCue: plays a source on an edge: an object coming on, a control going down, a canvas group
//   fading in, a particle image starting.
// - FillPercentLabel: a text that shows an image's fill as a percentage (a progress heart's caption).
// - LookWarning: flashes an image and its label before a turning watcher faces a target: during a
//   window of the watcher's looping animation (its clock), or, without one, while its facing swings
//   towards the target. It reads the transforms and the animator's time only.
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/particle_image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace vh {

class SliderFill : public Component {
 public:
  Ref<Slider> slider;  // the slider shown; its rect is usually this image's parent

  void OnEnable() override { Apply(); }
  void Update() override { Apply(); }

 private:
  void Apply();
};

class FillOverTime : public Component {
 public:
  float duration = 5.0f;  // s until the bar would be full
  float maxFill = 0.95f;  // the bar waits there for the load itself
  Ref<Image> follow;      // optional: the bar never shows less than this image's fill

  void OnEnable() override;
  void Update() override;
  [[nodiscard]] float elapsed() const { return elapsed_; }

 private:
  void Apply();
  float elapsed_ = 0.0f;
};

// A prompt or one-shot button that has been used goes from the picture: `Hide` (bound to a
// button's press or click) takes the alpha of every image and text on its object and below to 0.
// Only the picture changes: the object stays active and a button workable, so whatever the level
// does with it afterwards still happens.
class HideWhenUsed : public Component {
 public:
  void Hide();
};

// Keeps a column of buttons without a hole: while `above` (the button over this one) is switched
// off, this object sits `offset` (canvas units) from where the content put it, back again when
// `above` returns. It moves only the picture's layout, in the late pass, after the level's own steps.
class TakeRowWhenHidden : public Component {
 public:
  Ref<GameObject> above;
  glm::vec2 offset{0.0f};

  void Awake() override;
  void LateUpdate() override;

 private:
  glm::vec2 rest_{0.0f};
};

// Texts that fit what is on screen: while `when[i]` is the first of the list that is active, `title`
// and `tip` read `titles[i]` and `tips[i]` (the fail panel says how this level was lost); with none
// active they keep what the content wrote. An empty entry leaves that text as it is.
class TextsForActive : public Component {
 public:
  std::vector<Ref<GameObject>> when;
  std::vector<std::string> titles;
  std::vector<std::string> tips;
  Ref<Text> title;
  Ref<Text> tip;

  void Awake() override;
  void Update() override;

 private:
  std::string restTitle_, restTip_;
  int shown_ = -2;  // the entry written last; -1: the content's own texts
};

class Spin : public Component {
 public:
  float degreesPerSecond = -270.0f;  // negative: clockwise on screen

  void Update() override;
};

class PulseScale : public Component {
 public:
  float amplitude = 0.12f;   // 0.12: between 0.88 and 1.12 of the rest scale
  float period = 0.9f;       // s, one breath
  Ref<Selectable> hideWhenPressed;  // optional: the object goes off once this is pressed
  Ref<GameObject> showWhile;        // optional: shown (scale) only while this object is active

  void Awake() override;
  void Update() override;

 private:
  glm::vec3 rest_{1.0f};
  float time_ = 0.0f;
};

class AudioCue : public Component {
 public:
  Ref<AudioSource> source;           // plays once per edge
  Ref<GameObject> whenActive;        // plays as this object comes on
  Ref<Selectable> whenPressed;       // plays as this control goes down
  Ref<CanvasGroup> whenShown;        // plays as this group's alpha rises past one half
  Ref<ParticleImage> whenParticles;  // plays as this particle image starts

  void Start() override { Sample(); }
  void Update() override;
  [[nodiscard]] int plays() const { return plays_; }

 private:
  struct State {
    bool active = false, pressed = false, shown = false, particles = false;
  };
  [[nodiscard]] State Read() const;
  void Sample() { last_ = Read(); }
  State last_;
  int plays_ = 0;
};

class FillPercentLabel : public Component {
 public:
  Ref<Image> source;
  Ref<Text> text;
  std::string format = "{}%";  // {} is the whole percent

  void OnEnable() override { Show(); }
  void Update() override { Show(); }

 private:
  void Show();
  // The caption last made, from which percent and format: made again only when one changes.
  std::string shown_;
  std::string shownFormat_;
  int shownPercent_ = 0;
  bool made_ = false;
};

class LookWarning : public Component {
 public:
  Ref<Transform> watcher;      // its forward axis (on the floor plane) is where it looks
  Ref<Transform> target;
  float insideAngle = 30.0f;   // degrees off the forward axis at which the watcher sees the target
  float warnAngle = 75.0f;     // degrees: closer than this while turning towards the target warns
  float flashRate = 4.0f;      // flashes a second
  Ref<Animator> clock;         // optional: the watcher's looping turn animation
  float warnFrom = 0.0f;       // with a clock: the warning's window, in 0..1 of the clock's loop
  float warnTo = 0.0f;
  Ref<Image> image;            // the warning shown: its alpha (and the label's) is driven here
  Ref<Text> label;             // optional

  void OnEnable() override;
  void Update() override;
  [[nodiscard]] bool warning() const { return warning_; }
  // Degrees between the watcher's facing and the target, on the floor plane; -1 without both.
  [[nodiscard]] float AngleToTarget() const;

 private:
  void Show(float k);
  float last_ = -1.0f;
  float time_ = 0.0f;
  bool warning_ = false;
  float imageAlpha_ = 1.0f, labelAlpha_ = 1.0f;  // as the content gave them
  bool baseRead_ = false;
};

// Registers the helpers above with the type registry.
void RegisterUiPolishTypes();

}  // namespace vh
