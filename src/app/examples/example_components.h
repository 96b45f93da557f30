#pragma once
// Small components for the example scenes of the test content (tests/content/examples): they exercise delayed calls, routines, tweens, event lists
// and scene loads, and show the content format in docs/content.md.
#include <string>

#include "platform/core/events.h"
#include "platform/core/runtime.h"

namespace vh {

// Toggles a target object every `interval` seconds with delayed calls.
class Blinker : public Component {
 public:
  float interval = 1.0f;  // s
  Ref<GameObject> target;
  int blinks = 0;

  void Start() override;
  // Flips the target and schedules the next blink.
  void Toggle();
  // Flips the target once.
  void Flip();
};

// Pops its object in with a scale tween, then beats forever; a routine logs when the pop is done.
class Pulse : public Component {
 public:
  float popTime = 0.5f;  // s
  float beatScale = 0.9f;
  bool ready = false;

  void Start() override;

 private:
  Routine AnnounceReady();
};

// Greets on request and raises its event list.
class Greeter : public Component {
 public:
  std::string greeting = "Hello";
  int count = 0;
  EventList onGreet;

  void Greet();
  void GreetTimes(int n);
};

// Loads a scene by name, now or after a delay.
class SceneSwitch : public Component {
 public:
  std::string sceneName;
  float delay = 0.0f;  // s

  void Load();
  void LoadLater();
  void DoLoad() { SceneManager::LoadScene(sceneName); }
};

void RegisterExampleComponents();
// These and the example UI components, once per process.
void RegisterExampleTypes();

}  // namespace vh
