#include "app/desktop/session_recorder.h"

#include <cstdio>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/sim/state_digest.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"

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
    case Kind::Axis: return fmt::format("axis \"{}\" {}", q.axis, Num(q.value));
  }
  return "";
}

// The store's value as a set-store line; strings the script syntax cannot carry become a note.
std::string StoreLine(const std::string& key, const nlohmann::json& v) {
  if (v.is_number_integer()) return fmt::format("set-store int {} {}", key, v.get<long long>());
  if (v.is_number_float()) return fmt::format("set-store float {} {}", key, Num(v.get<float>()));
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if (s.find_first_of("\"\n\r") != std::string::npos) return "# set-store string " + key + ": not replayable (quotes or line breaks)";
    return fmt::format("set-store string {} \"{}\"", key, s);
  }
  return "# set-store " + key + ": unknown type";
}

// Text as one quoted script token (the runner reads \" and \\ inside quotes).
std::string ScriptQuote(const std::string& text) {
  std::string out = "\"";
  for (char ch : text) {
    if (ch == '"' || ch == '\\') out += '\\';
    out += ch;
  }
  return out + "\"";
}

}  // namespace

SessionRecorder::~SessionRecorder() {
  if (listening_)
    if (auto* input = listening_->GetSubsystem<Input>()) input->SetQueueObserver({});
}

bool SessionRecorder::Start(const std::filesystem::path& file, Runtime& runtime, std::uint64_t seed,
                            const std::string& startScene) {
  out_.open(file, std::ios::trunc);
  if (!out_) {
    std::fprintf(stderr, "hearts: cannot record into %s\n", file.string().c_str());
    return false;
  }
  file_ = file;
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
  return true;
}

void SessionRecorder::WriteHeader(Runtime& runtime) {
  out_ << "# A play recorded in the window by hearts; replay it with: hearts-sim FILE\n"
       << "# It ends with the digest of the state the window ended in, so the replay checks itself.\n"
       << "seed " << seed_ << "\n";
  if (!startScene_.empty()) out_ << "start " << startScene_ << "\n";
  nlohmann::json report;
  for (const auto& s : runtime.subsystems()) s->Report(report);
  const nlohmann::json store = report.contains("store") ? report["store"] : nlohmann::json::object();
  if (store.empty()) out_ << "# the progress store started fresh\n";
  else out_ << "# the progress store as the play found it\n";
  for (const auto& [key, value] : store.items()) out_ << StoreLine(key, value) << "\n";
  headerDone_ = true;
}

void SessionRecorder::FlushBackgroundWait() {
  if (backgroundWait_ <= 0.0) return;
  pending_.push_back(fmt::format("wait {:.17g}", backgroundWait_));
  backgroundWait_ = 0.0;
}

void SessionRecorder::Line(std::string line) {
  if (!out_.is_open()) return;
  FlushBackgroundWait();
  pending_.push_back(std::move(line));
}

void SessionRecorder::FlushSteps() {
  if (stepCount_ == 0) return;
  // 17 significant digits: the replay's frame is the very double the window ran.
  out_ << fmt::format("step {:.17g}", stepLength_);
  if (stepCount_ > 1) out_ << " " << stepCount_;
  out_ << "\n";
  stepCount_ = 0;
}

void SessionRecorder::BeforeFrame(Runtime& runtime, double dt) {
  if (!out_.is_open()) return;
  if (!headerDone_) WriteHeader(runtime);
  FlushBackgroundWait();
  if (!pending_.empty()) {
    FlushSteps();
    for (const auto& l : pending_) out_ << l << "\n";
    pending_.clear();
  }
  if (stepCount_ > 0 && dt != stepLength_) FlushSteps();
  stepLength_ = dt;
  ++stepCount_;
  ++frames_;
}

void SessionRecorder::Stop(Runtime& runtime) {
  if (!out_.is_open()) return;
  if (!headerDone_) WriteHeader(runtime);
  FlushSteps();
  // Input queued after the last frame never reached the game: it is left out.
  // The state itself, entry by entry, so that a replay that ends elsewhere can say where.
  out_ << "# the state the window ended in, after " << frames_ << " frames\n";
  const std::vector<sim::StateEntry> state = sim::StateEntries(runtime);
  for (const sim::StateEntry& e : state) out_ << "state " << ScriptQuote(e.name) << " " << ScriptQuote(e.value) << "\n";
  out_ << "expect-digest " << fmt::format("{:016x}", sim::StateDigest(state)) << "\n";
  out_.close();
  if (listening_)
    if (auto* input = listening_->GetSubsystem<Input>()) input->SetQueueObserver({});
  listening_ = nullptr;
}

}  // namespace vh::desktop
