#pragma once
// A platform service that takes part in the frame (physics, input, audio, the simulated SDKs).
// Subsystems are owned by the runtime and called in the order they were added.
#include <nlohmann/json_fwd.hpp>

namespace vh {

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void OnFrameBegin() {}
  // After every FixedUpdate pass: step the world, then deliver what the step produced.
  virtual void OnFixedStep() {}
  // After LateUpdate, before the end-of-frame destroys (rendering, audio mixing, recording).
  virtual void OnFrameEnd() {}
  // Before the objects of the old scene are destroyed, and after the new scene is built.
  virtual void OnSceneUnloading() {}
  virtual void OnSceneLoaded() {}
  // The runner's "mark": event windows restart here.
  virtual void OnMark() {}
  // The runner's --json report.
  virtual void Report(nlohmann::json& /*out*/) const {}
};

}  // namespace vh
