#pragma once
// What a watcher's reactions do to the sneak level's controller. The controller lives in the levels
// layer, above the toolkit, so the watcher cannot name it: the controller implements this interface
// and registers itself when it is created. Every step is skipped when no sneak controller is
// registered (or the registered one is gone), as in every level but the sneak level.
#include "platform/core/component.h"

namespace vh {

class WatchedSneakLevel {
 public:
  virtual ~WatchedSneakLevel() = default;

  // Pauses the level's background sound (the controller's FunnySoundPause).
  virtual void FunnySoundPause() = 0;
  // Stops the footstep routine.
  virtual void StopFootstepRoutine() = 0;
  // Pauses the running sound.
  virtual void PauseRunningAudioSource() = 0;
  // Sets the controller's changeRateUp to 0 so that its progress bar stops.
  virtual void StopProgress() = 0;

  // The registered sneak controller, or nullptr when there is none or it has been destroyed.
  static WatchedSneakLevel* Current() {
    return Object::Resolve(owner_) ? current_ : nullptr;
  }
  // `owner` is the controller's component: the registration dies with it.
  static void Register(const Component& owner, WatchedSneakLevel& level) {
    current_ = &level;
    owner_ = owner.handle();
  }
  static void Unregister(const WatchedSneakLevel& level) {
    if (current_ == &level) {
      current_ = nullptr;
      owner_ = Handle{};
    }
  }

 private:
  static inline WatchedSneakLevel* current_ = nullptr;
  static inline Handle owner_{};
};

}  // namespace vh
