#pragma once
// A digest of the game's observable state, to tell whether two runs ended in the same place: a
// recording made in the window and its headless replay, or one script run twice. It covers the
// progress store, the loaded scene, and every active object's path, active flag and transform with
// its meters (image fills, slider values). Numbers are rounded to 1e-4 first, so the digest
// compares states, not bit patterns. Not a cryptographic hash: a checksum of a deterministic run.
#include <cstdint>
#include <string>

namespace vh {
class Runtime;
}

namespace vh::sim {

[[nodiscard]] std::uint64_t StateDigest(Runtime& runtime);
// The digest as 16 lower-case hex digits, as `print digest` shows it and `expect-digest` takes it.
[[nodiscard]] std::string StateDigestHex(Runtime& runtime);

}  // namespace vh::sim
