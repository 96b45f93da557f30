/*
 * Runs the example components and registers their types, fields and handlers by name. Timed work
 * begins in Start or a handler and carries on through delayed calls, a tween callback or a
 * routine, not a per-frame update. RegisterExampleTypes adds the UI examples and ignores repeat
 * calls; RegisterExampleComponents has no such guard.
 */
#include "app/examples/example_components.h"

#include <nlohmann/json.hpp>

#include "app/examples/example_ui_components.h"

namespace vh {

void Blinker::Start() { Invoke(&Blinker::Toggle, interval); }

void Blinker::Toggle() {
  Flip();
  // Re-arms with the interval as it stands now, so a changed value counts from the next wait.
  Invoke(&Blinker::Toggle, interval);
}

void Blinker::Flip() {
  // Counts even when no target is set.
  ++blinks;
  if (!target) return;
  target->SetActive(!target->activeSelf());
  Debug::Logf("Blink {} {}", target->name, target->activeSelf() ? "on" : "off");
}

void Pulse::Start() {
  transform().SetLocalScale(glm::vec3(0.0f));
  Tweens::Scale(transform(), 1.0f, popTime).SetEase(Ease::OutBounce).OnComplete(this, [this] {
    // Chained after the pop so the two scale tweens don't overlap; with beatScale 0.9 the scale
    // swings between 1 and 0.9.
    Tweens::Scale(transform(), beatScale, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  });
  StartCoroutine(AnnounceReady());
}

Routine Pulse::AnnounceReady() {
  // Waits popTime on its own, not on the tween's completion.
  co_await Wait(popTime);
  ready = true;
  Debug::Logf("Pulse ready on {}", name());
}

void Greeter::Greet() {
  ++count;
  Debug::Logf("{} from {} ({})", greeting, name(), count);
  onGreet.Invoke();
}

void Greeter::GreetTimes(int n) {
  // Zero or negative n does nothing; 3 raises onGreet three times.
  for (int i = 0; i < n; ++i) Greet();
}

void SceneSwitch::Load() { DoLoad(); }
// sceneName is read when the delay ends, so a change meanwhile decides what loads.
void SceneSwitch::LoadLater() { Invoke(&SceneSwitch::DoLoad, delay); }

void RegisterExampleComponents() {
  auto& r = TypeRegistry::Get();
  r.Register<Blinker>("Blinker")
      .Field("interval", &Blinker::interval)
      .Field("target", &Blinker::target)
      .Field("blinks", &Blinker::blinks)
      .Handler("Toggle", &Blinker::Toggle)
      .Handler("Flip", &Blinker::Flip);
  r.Register<Pulse>("Pulse")
      .Field("popTime", &Pulse::popTime)
      .Field("beatScale", &Pulse::beatScale)
      .Field("ready", &Pulse::ready);
  r.Register<Greeter>("Greeter")
      .Field("greeting", &Greeter::greeting)
      .Field("count", &Greeter::count)
      .Field("onGreet", &Greeter::onGreet)
      .Handler("Greet", &Greeter::Greet)
      .Handler("GreetTimes", &Greeter::GreetTimes);
  r.Register<SceneSwitch>("SceneSwitch")
      .Field("sceneName", &SceneSwitch::sceneName)
      .Field("delay", &SceneSwitch::delay)
      .Handler("Load", &SceneSwitch::Load)
      .Handler("LoadLater", &SceneSwitch::LoadLater)
      .Handler("DoLoad", &SceneSwitch::DoLoad);
}

}  // namespace vh

namespace vh {

void RegisterExampleTypes() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  RegisterExampleComponents();
  RegisterExampleUiComponents();
}

}  // namespace vh
