#include "app/desktop/session_recorder.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/common/store_subsystem.h"
#include "app/sim/state_digest.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/store/player_prefs.h"

namespace vh::desktop {
namespace {

const char* PhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Canceled: return "canceled";
  }
  return "canceled";
}

// Shortest text that reads back as the same float.
std::string Num(float v) { return fmt::format("{}", v); }

std::string InputLine(const Input::Queued& q) {
  using Kind = Input::Queued::Kind;
  switch (q.kind) {
    case Kind::Touch:
      return fmt::format("touch {} {} {} {}", PhaseName(q.phase), Num(q.position.x), Num(q.position.y), q.id);
    case Kind::MouseButton:
      // The runner's mouse is the left button; the window maps that one to a finger, so other
      // buttons are the only ones that reach here and a replay cannot press them.
      if (q.id != 0) return fmt::format("# mouse button {} {} (not replayable)", q.id, q.down ? "down" : "up");
      return fmt::format("mouse {} {} {}", q.down ? "down" : "up", Num(q.position.x), Num(q.position.y));
    case Kind::MouseMove: return fmt::format("mouse move {} {}", Num(q.position.x), Num(q.position.y));
    case Kind::Axis: return fmt::format("axis {} {}", ScriptQuote(q.axis), Num(q.value));
  }
  return "";
}

}  // namespace

std::string ScriptQuote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string StoreLine(const ProgressStore& store, const std::string& key) {
  // A script line cannot hold a line break or a NUL; such keys and strings are noted, not replayed.
  auto carried = [](std::string_view t) { return t.find_first_of(std::string_view("\n\r\0", 3)) == std::string_view::npos; };
  const auto type = store.TypeOf(key);
  if (!carried(key) || !type) return "# set-store: a key the script syntax cannot carry (a line break or a NUL)";
  const std::string k = ScriptQuote(key);
  switch (*type) {
    case PrefType::Int: return fmt::format("set-store int {} {}", k, store.GetInt(key));
    case PrefType::Float: {
      const float f = store.GetFloat(key);
      // The shortest text that reads back as the same float; a NaN or an infinity by its bits.
      if (std::isfinite(f)) return fmt::format("set-store float {} {}", k, f);
      return fmt::format("set-store float-bits {} {:08x}", k, std::bit_cast<std::uint32_t>(f));
    }
    case PrefType::String: {
      const std::string v = store.GetString(key);
      if (!carried(v)) return "# set-store string " + k + ": not replayable (a line break or a NUL)";
      return fmt::format("set-store string {} {}", k, ScriptQuote(v));
    }
  }
  return "# set-store " + k + ": unknown type";
}


SessionRecorder::~SessionRecorder() {
  // listening_ is still set here only when Stop has not finished. The observer captures this, so
  // it must be removed before the recorder goes, and the runtime must still be alive at this
  // point.
  if (listening_)
    if (auto* input = listening_->GetSubsystem<Input>()) input->SetQueueObserver({});
}

bool SessionRecorder::Start(const std::filesystem::path& file, Runtime& runtime, std::uint64_t seed,
                            const std::string& startScene) {
  std::string error;
  NewFile out = NewFile::Open(file, error);
  if (!out.IsOpen()) {
    std::fprintf(stderr, "hearts: cannot record into %s (%s)\n", file.string().c_str(), error.c_str());
    return false;
  }
  Begin(std::move(out), runtime, seed, startScene);
  return true;
}

bool SessionRecorder::StartNumbered(const std::filesystem::path& dir, Runtime& runtime, std::uint64_t seed,
                                    const std::string& startScene) {
  std::string error;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  NewFile out = NewFile::CreateNumbered(dir, "play-", ".scn", error);
  if (!out.IsOpen()) {
    std::fprintf(stderr, "hearts: cannot record into %s (%s)\n", (dir / "play-N.scn").string().c_str(), error.c_str());
    return false;
  }
  Begin(std::move(out), runtime, seed, startScene);
  return true;
}

void SessionRecorder::Begin(NewFile out, Runtime& runtime, std::uint64_t seed, const std::string& startScene) {
  out_ = std::move(out);
  file_ = out_.path();
  failed_ = false;
  seed_ = seed;
  startScene_ = startScene;
  headerDone_ = false;
  pending_.clear();
  stepCount_ = 0;
  frames_ = 0;
  backgroundWait_ = 0.0;
  listening_ = &runtime;
  Input::Current();  // the input subsystem exists from here on
  if (auto* input = runtime.GetSubsystem<Input>())
    input->SetQueueObserver([this](const Input::Queued& q) { Line(InputLine(q)); });
}

void SessionRecorder::Write(std::string_view text) {
  if (failed_) return;
  if (!out_.Write(text)) Failed();
}

void SessionRecorder::FlushToFile() {
  if (!failed_ && !out_.Flush()) Failed();
}

void SessionRecorder::Failed() {
  // Said once: the recording goes on in memory no further, and Stop() reports it incomplete.
  failed_ = true;
  std::fprintf(stderr, "hearts: cannot write the recording %s (%s); it is incomplete from here on\n",
               file_.string().c_str(), out_.error().c_str());
}

void SessionRecorder::WriteHeader(Runtime& runtime) {
  std::string head = fmt::format(
      "{}\n# It ends with the digest of the state the window ended in, so the replay checks itself.\nseed {}\n",
      sim::kRecordingHeader, seed_);
  if (!startScene_.empty()) head += "start " + startScene_ + "\n";
  auto* stores = runtime.GetSubsystem<StoreSubsystem>();
  const ProgressStore* store = stores != nullptr ? &stores->store() : PlayerPrefs::Bound();
  const std::vector<std::string> keys = store != nullptr ? store->Keys() : std::vector<std::string>();
  head += keys.empty() ? "# the progress store started fresh\n" : "# the progress store as the play found it\n";
  for (const std::string& key : keys) head += StoreLine(*store, key) + "\n";
  Write(head);
  FlushToFile();
  headerDone_ = true;
}

void SessionRecorder::FlushBackgroundWait() {
  if (backgroundWait_ <= 0.0) return;
  pending_.push_back(fmt::format("wait {:.17g}", backgroundWait_));
  backgroundWait_ = 0.0;
}

void SessionRecorder::Line(std::string line) {
  if (!recording()) return;
  FlushBackgroundWait();
  pending_.push_back(std::move(line));
}

void SessionRecorder::FlushSteps() {
  if (stepCount_ == 0) return;
  // 17 significant digits: the replay's frame is the very double the window ran.
  std::string line = fmt::format("step {:.17g}", stepLength_);
  if (stepCount_ > 1) line += " " + std::to_string(stepCount_);
  Write(line + "\n");
  stepCount_ = 0;
}

void SessionRecorder::BeforeFrame(Runtime& runtime, double dt) {
  if (!recording()) return;
  if (!headerDone_) WriteHeader(runtime);
  FlushBackgroundWait();
  bool wrote = false;
  if (!pending_.empty()) {
    FlushSteps();
    std::string lines;
    for (const auto& l : pending_) lines += l + "\n";
    Write(lines);
    pending_.clear();
    wrote = true;
  }
  // A long run of equal frames is written a second's worth at a time, so that a recording cut off
  // by a kill keeps all but the last second of it.
  if (stepCount_ > 0 && (dt != stepLength_ || stepCount_ >= kStepsPerLine)) {
    FlushSteps();
    wrote = true;
  }
  if (wrote) FlushToFile();
  stepLength_ = dt;
  ++stepCount_;
  ++frames_;
}

bool SessionRecorder::Stop(Runtime& runtime) {
  if (!recording()) return false;
  if (!headerDone_) WriteHeader(runtime);
  FlushSteps();
  // Input queued after the last frame never reached the game: it is left out.
  // The state itself, entry by entry, so that a replay that ends elsewhere can say where.
  std::string tail = fmt::format("# the state the window ended in, after {} frames\n", frames_);
  const std::vector<sim::StateEntry> state = sim::StateEntries(runtime);
  for (const sim::StateEntry& e : state) tail += "state " + ScriptQuote(e.name) + " " + ScriptQuote(e.value) + "\n";
  tail += fmt::format("expect-digest {:016x}\n", sim::StateDigest(state));
  Write(tail);
  if (!failed_ && !out_.Close()) Failed();
  out_.Close();
  if (listening_)
    if (auto* input = listening_->GetSubsystem<Input>()) input->SetQueueObserver({});
  listening_ = nullptr;
  return !failed_;
}

}  // namespace vh::desktop
