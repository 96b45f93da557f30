#pragma once
// A digest of the game's observable state, to tell whether two runs ended in the same place: a
// recording made in the window and its headless replay, or one script run twice. It covers the
// progress store, the loaded scene, and every active object's path, active flag and transform with
// its meters (image fills, slider values). Numbers are rounded to 1e-4 first, so the digest
// compares states, not bit patterns. Not a cryptographic hash: a checksum of a deterministic run.
//
// The state is a list of entries, each a name ("store Cash", "scene", "object Canvas/HUD") and a
// value in canonical text: typed ("int 100", "float 0.2", "string ..."), bytes outside printable
// ASCII written as \xNN, non-finite numbers as nan, inf and -inf. The text is one-to-one with the
// state it stands for, so two different states never give the same text: "a\xFFb" and "a\xFEb",
// or a NaN and the string "nan", digest differently. The digest hashes that list, and a recording
// keeps the list too, so a replay that ends elsewhere can say where it first differs.
#include <cstdint>
#include <string>
#include <vector>

namespace vh {
class Runtime;
}

namespace vh::sim {

struct StateEntry {
  std::string name;   // "store KEY", "scene" or "object PATH"
  std::string value;  // canonical text; an object's is "field=value" pairs separated by spaces
  friend bool operator==(const StateEntry&, const StateEntry&) = default;
};

[[nodiscard]] std::vector<StateEntry> StateEntries(Runtime& runtime);
[[nodiscard]] std::uint64_t StateDigest(const std::vector<StateEntry>& entries);
[[nodiscard]] std::uint64_t StateDigest(Runtime& runtime);
// The digest as 16 lower-case hex digits, as `print digest` shows it and `expect-digest` takes it.
[[nodiscard]] std::string StateDigestHex(Runtime& runtime);

// Where `now` first differs from `recorded`, in the order of `now`: the entry (and for an object the
// field) with both values, or the entry that only one of them has. Empty when they are the same.
[[nodiscard]] std::string FirstDifference(const std::vector<StateEntry>& recorded, const std::vector<StateEntry>& now);

// Bytes as canonical text: printable ASCII stays, except '"' and '\', which like every other byte
// become \xNN.
[[nodiscard]] std::string CanonicalText(std::string_view bytes);

}  // namespace vh::sim
