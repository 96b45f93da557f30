#pragma once
// Keeps a play in the window as a scenario script that hearts-sim replays to the same state:
//
//   seed N / start SCENE      the run's seed and first scene
//   set-store ...             the progress store as the play found it (or a note that it was fresh)
//   touch/mouse/axis/app ...  every input in the order it was queued, before the frame it reached
//   ad-close                  the full-screen ad closed by its close button
//   step DT N                 N frames of DT seconds each, as the machine ran them
//   expect-digest HEX         the state the window ended in (state_digest.h)
//
// Input is seen where the front end queues it (Input's queue observer), so everything the window
// gives the game is kept and nothing else: a script's own button taps, handler calls and store
// changes are not input and are not recorded.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/sim/script.h"
#include "platform/core/safe_file.h"

namespace vh {
class ProgressStore;
class Runtime;
}

namespace vh::desktop {

// Text as one script token: in double quotes, with '"' and '\\' escaped.
std::string ScriptQuote(std::string_view text);
// The store's value under `key` as a set-store line that replays to the same type and bytes; a key
// or string the script syntax cannot carry (a line break, a NUL) becomes a comment.
std::string StoreLine(const ProgressStore& store, const std::string& key);

class SessionRecorder {
 public:
  static constexpr std::uint64_t kStepsPerLine = 60;  // frames of one `step` line at most

  SessionRecorder() = default;
  ~SessionRecorder();
  SessionRecorder(const SessionRecorder&) = delete;
  SessionRecorder& operator=(const SessionRecorder&) = delete;

  // Opens FILE and starts listening to the runtime's input. The header (seed, start scene, store)
  // is written before the first frame. False (and a message on stderr) when FILE cannot be written.
  bool Start(const std::filesystem::path& file, Runtime& runtime, std::uint64_t seed, const std::string& startScene);
  // The same into DIR/play-N.scn, N the first free number; the file is created exclusively.
  bool StartNumbered(const std::filesystem::path& dir, Runtime& runtime, std::uint64_t seed, const std::string& startScene);
  // Writes the digest of the state now and closes the file. Nothing when not recording. False when
  // any part of the recording could not be written (said once on stderr when it happened).
  bool Stop(Runtime& runtime);
  [[nodiscard]] bool recording() const { return out_.IsOpen(); }
  [[nodiscard]] bool failed() const { return failed_; }
  [[nodiscard]] const std::filesystem::path& file() const { return file_; }
  [[nodiscard]] std::uint64_t frames() const { return frames_; }

  // Before every frame of the recorded runtime: dt is the frame's length in seconds.
  void BeforeFrame(Runtime& runtime, double dt);
  // A script line that happened between two frames (app background, ad-close).
  void Line(std::string line);
  // Wall-clock time passed with no frame (the app in the background): kept as a `wait`, which
  // passes only wall-clock time while the app is in the background.
  void PassRealTime(double seconds) {
    if (recording()) backgroundWait_ += seconds;
  }

 private:
  void Begin(NewFile out, Runtime& runtime, std::uint64_t seed, const std::string& startScene);
  void Write(std::string_view text);
  void FlushToFile();
  void Failed();
  void WriteHeader(Runtime& runtime);
  void FlushSteps();
  void FlushBackgroundWait();

  NewFile out_;
  bool failed_ = false;  // a write failed; nothing more is written
  std::filesystem::path file_;
  std::uint64_t seed_ = 1;
  std::string startScene_;
  bool headerDone_ = false;
  std::vector<std::string> pending_;  // lines waiting for the next frame
  double stepLength_ = 0.0;           // the run of equal frames not yet written
  std::uint64_t stepCount_ = 0;
  std::uint64_t frames_ = 0;
  double backgroundWait_ = 0.0;  // s of wall-clock time not yet written
  Runtime* listening_ = nullptr;
};

}  // namespace vh::desktop
