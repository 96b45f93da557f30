#pragma once
// Presentational pieces of the menus and panels that read the progress store. They write nothing
// to it except the vibration switch, and only when the player works it.
//
// - VibrationSwitch: the settings panel's vibration control as an on/off switch over its slider. A
//   press toggles it; the choice goes to "Vibration" and switches the device's haptics.
// - HapticsSetting: applies the stored vibration choice to the device as a scene starts.
// - StoredVolume: a music source takes the stored music volume.
// - CashLabel: a text that shows the coin balance as it is now.
// - GirlCardView: a girl's card in the girls panel: price, owned or chosen, and a highlight.
#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace vh {

class VibrationSwitch : public Component {
 public:
  Ref<Slider> slider;  // shows the state: value 1 on, 0 off
  Ref<Text> label;     // optional: "On" / "Off"

  void Awake() override;
  void Update() override;
  // The player's toggle: flips, stores and applies the choice.
  void Toggle();
  [[nodiscard]] bool isOn() const { return on_; }

 private:
  void Show();
  bool on_ = true;
  bool wasPressed_ = false;
};

class HapticsSetting : public Component {
 public:
  // Both: before any Start of the scene pulses, and again once the first frame's store is in.
  void Awake() override { Apply(); }
  void Start() override { Apply(); }

 private:
  static void Apply();
};

class StoredVolume : public Component {
 public:
  Ref<AudioSource> source;
  float scale = 1.0f;  // of the stored volume

  // Before the source starts (put this before the source on its object), and again at Start.
  void Awake() override { Apply(); }
  void Start() override { Apply(); }

 private:
  void Apply();
};

class CashLabel : public Component {
 public:
  Ref<Text> text;
  std::string format = "{}";  // {} is the balance

  void OnEnable() override { Show(); }
  void Update() override { Show(); }

 private:
  void Show();
};

class GirlCardView : public Component {
 public:
  int girl = 0;              // 1..3; 0 for the girl the player starts with
  Ref<GameObject> lock;      // the card's lock overlay, as the menu shows or hides it
  Ref<Text> status;          // price, "Owned" or "Chosen"
  Ref<Image> frame;          // the card's own image, highlighted while chosen
  glm::vec4 normalColor{1.0f, 0.93f, 0.95f, 1.0f};
  glm::vec4 chosenColor{1.0f, 0.78f, 0.3f, 1.0f};

  void OnEnable() override { Show(); }
  void Update() override { Show(); }
  [[nodiscard]] bool owned() const;
  [[nodiscard]] bool chosen() const;

 private:
  void Show();
};

// Registers the pieces above with the type registry.
void RegisterMenuPolishTypes();

}  // namespace vh
