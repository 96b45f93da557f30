#pragma once
// A level has one result. Its win (the meter at full, the finish reached, the celebration's steps)
// and its fail (a fail routine starting) both claim the result of the level the calling component
// belongs to, and the first claim holds: a fail that falls due after the win is dropped (a watcher
// may go on looking, it no longer fails the level), and a win still pending when a fail routine has
// started is dropped, with nothing paid. So a level never shows both panels, never pays without its
// complete panel and never ends with neither.
//
// The level is the root object above the component (a level root in the gameplay scene, or the
// object itself in a small test scene). Results are kept per root by checked handle, so a reloaded
// scene starts undecided and a destroyed root's entry is simply stale.
#include <cstdint>

namespace vh {

class Component;

class LevelResult {
 public:
  enum class Outcome : std::uint8_t { Open, Won, Failed };

  // Claims the win for the level of `c`: true when the level is won (now or before), false when
  // it has already failed and the caller must drop its win.
  static bool ClaimWin(const Component& c);
  // Claims the fail: true when the level is failed (now or before), false when it has been won and
  // the caller must drop its fail.
  static bool ClaimFail(const Component& c);
  [[nodiscard]] static Outcome Of(const Component& c);
};

}  // namespace vh
