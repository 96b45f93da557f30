/*
 * Plays command scripts against a headless game. Lines are parsed, then checked against the
 * command table, and only then executed, so a malformed line stops the run before any command
 * acts. Start loads the content and builds the runtime that commands drive through the time,
 * member and object helpers here; the background flag and frame count are shared by the stepping
 * functions. Errors leave as two exception types, one for a failed expectation and one for bad
 * input, which the caller maps to exit codes. An optional JSON report describes the final state.
 */
#include "app/sim/runner.h"

#include "platform/core/safe_file.h"
#include "platform/core/text.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/common/game_setup.h"
#include "app/sim/state_digest.h"
#include "platform/core/codec.h"
#include "platform/core/guard.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"

namespace vh::sim {
namespace {

bool IsNumber(const std::string& s, double& out) {
  try {
    out = ParseNumber(s);
    return true;
  } catch (const ValueError&) {
    return false;
  }
}

// A data folder the run cannot write keeps nothing (store, log file, SDK records); the game still
// runs, so this is a warning on stderr, shown even with --quiet.
void WarnIfNotWritable(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!ec && ::access(dir.c_str(), W_OK) == 0) return;
  // errno is read only when access was the call that failed; a create_directories error
  // short-circuits before access and carries its own message.
  std::string why = ec ? ec.message() : std::string(std::strerror(errno));
  std::fprintf(stderr, "hearts-sim: warning: cannot write the data directory %s (%s): progress, the log file "
               "and the SDK records are not kept\n", dir.string().c_str(), why.c_str());
}

}  // namespace

// Compares as numbers only when both sides parse as numbers, otherwise as text in character order:
// "10" < "9" is false, but "10a" < "9" is true because '1' sorts before '9'.
bool CompareValues(const std::string& found, const std::string& op, const std::string& expected) {
  double a = 0, b = 0;
  if (IsNumber(found, a) && IsNumber(expected, b)) {
    // Values are 32-bit floats in the game: equal within float precision.
    double tol = 1e-5 * std::max(1.0, std::fabs(b));
    // The tolerance is applied alike in all six operators, so for finite values <, == and >
    // exclude one another. With 1000 expected it is 0.01: 999.995 is equal to it and not less.
    if (op == "==") return std::fabs(a - b) <= tol;
    if (op == "!=") return std::fabs(a - b) > tol;
    if (op == "<") return a < b - tol;
    if (op == "<=") return a <= b + tol;
    if (op == ">") return a > b + tol;
    if (op == ">=") return a >= b - tol;
    // An operator outside the six matches nothing, here and in the text branch.
    return false;
  }
  if (op == "==") return found == expected;
  if (op == "!=") return found != expected;
  if (op == "<") return found < expected;
  if (op == "<=") return found <= expected;
  if (op == ">") return found > expected;
  if (op == ">=") return found >= expected;
  return false;
}

ScenarioRunner::ScenarioRunner(RunnerOptions options) : options_(std::move(options)) {
  // Checked before the division below, since a caller can fill the options without going through
  // the command line's range check.
  if (options_.fps <= 0 || options_.fps > 10000) throw ScriptError("--fps must be between 1 and 10000");
  frameTime_ = 1.0 / options_.fps;
  RegisterCommands();
}

ScenarioRunner::~ScenarioRunner() {
  // The order matters: the runtime writes its store as it goes, so it must end while the folder
  // exists, and the log sink must let go of its file before the folder is removed. A data folder
  // given by the caller leaves tempDataDir_ empty and is kept.
  runtime_.reset();
  if (!tempDataDir_.empty()) {
    LogSink::Get().SetFile({});
    std::error_code ec;
    std::filesystem::remove_all(tempDataDir_, ec);
  }
}

// For expectations that do not hold during play; main turns this exception into exit 1, and the
// one thrown by Bad into exit 2.
[[noreturn]] void ScenarioRunner::Fail(const ScriptLine& l, const std::string& what) const {
  throw ExpectationFailed(l.Where() + ": " + what);
}
[[noreturn]] void ScenarioRunner::Bad(const ScriptLine& l, const std::string& what) {
  throw ScriptError(l.Where() + ": " + what);
}

void ScenarioRunner::Start() {
  std::filesystem::path contentDir = options_.contentDir.empty() ? DefaultContentDir() : options_.contentDir;
  try {
    content_ = LoadGameContent(contentDir);
  } catch (const ContentError& e) {
    // Messages name the file relative to the folder, except where the folder itself is in them
    // (a file that cannot be read).
    std::string dir = (contentDir / "").string(), what = e.what();
    // rfind at position 0 is a prefix test. With dir "content/", a message starting "scenes/a"
    // becomes "content/scenes/a", while one that already starts with "content/" is left as it is.
    throw ScriptError("content error: " + (what.rfind(dir, 0) == 0 ? what : dir + what));
  }
  GameOptions g;
  g.contentDir = contentDir;
  g.seed = options_.seed;
  g.echoLog = !options_.quiet;
  if (options_.dataDir.empty()) {
    // The folder is picked once per runner, so a Restart finds the store the previous runtime
    // wrote, as a relaunched app would. The random suffix keeps runs side by side apart.
    if (tempDataDir_.empty()) {
      std::random_device rd;
      tempDataDir_ = std::filesystem::temp_directory_path() / ("hearts-sim-" + std::to_string(rd()));
    }
    g.dataDir = tempDataDir_;
  } else {
    g.dataDir = options_.dataDir;
  }
  WarnIfNotWritable(g.dataDir);
  runtime_ = CreateGameRuntime(g, content_);
  // Taken after the runtime is created and before the scene loads, so lines logged by the scene's
  // loading fall after the mark and those from creation before it.
  logMark_ = LogSink::Get().NextIndex();
  std::string scene = options_.startScene.empty() ? content_->bootScene() : options_.startScene;
  // Also reached for a script's "start" line, because ApplyHeader stores that name in the same
  // option.
  if (!content_->HasScene(scene)) throw ScriptError("--start: no scene named '" + scene + "'");
  runtime_->LoadSceneNow(scene);
}

void ScenarioRunner::Restart() {
  // The old runtime goes first, as when the app quits: its store is written and its objects gone.
  runtime_.reset();
  // AdvanceSeconds reads a zero count as a clock that has not run yet, so the count must go back
  // with the new runtime.
  framesRun_ = 0;
  Start();
}

// All scripts play one after another in a single runtime, so a later one begins in the scene and
// state the earlier one left.
void ScenarioRunner::Run() {
  std::vector<std::vector<ScriptLine>> scripts;
  std::vector<bool> recordings;
  for (const auto& path : options_.scripts) {
    bool recording = false;
    scripts.push_back(ParseScriptFile(path, &recording));
    recordings.push_back(recording);
  }
  // Must come before Start, which uses the seed and the start scene. The checks after it cover
  // every script before the first command runs, so a typo in the last script costs no play time.
  ApplyHeader(scripts);
  Start();
  for (const auto& s : scripts)
    for (const auto& l : s) CheckLine(l);
  try {
    for (std::size_t i = 0; i < scripts.size(); ++i) {
      Execute(scripts[i]);
      // A recording cut short (a kill, a full disk) lacks its final digest: what it holds replays,
      // but it checks nothing, so it is not a pass.
      const auto& s = scripts[i];
      if (recordings[i] && (s.empty() || s.back().args[0] != "expect-digest")) {
        const ScriptLine end{options_.scripts[i], s.empty() ? 1 : s.back().line, {}};
        Fail(end, "the recording is incomplete: it ends without its expect-digest, so the replay checked nothing");
      }
    }
  } catch (...) {
    // The run's own failure is what the exit says; a report that cannot be written is said besides.
    try {
      WriteReport();
    } catch (const ScriptError& e) {
      std::fprintf(stderr, "hearts-sim: %s\n", MessageText(e.what()).c_str());
    }
    throw;
  }
  WriteReport();
}

// Applies the seed and start lines that open the first script. The header flag drops at the first
// other command, so "seed 5", "tap X", "start Y" is refused at the third line; a later script may
// hold neither.
void ScenarioRunner::ApplyHeader(const std::vector<std::vector<ScriptLine>>& scripts) {
  bool header = true;
  for (std::size_t i = 0; i < scripts.size(); ++i)
    for (const auto& l : scripts[i]) {
      const std::string& name = l.args[0];
      bool isHeader = name == "seed" || name == "start";
      if (!isHeader) {
        header = false;
        continue;
      }
      if (!header || i > 0) Bad(l, "'" + name + "' must come before every other command of the first script");
      if (l.args.size() != 2) Bad(l, "'" + name + "' takes 1 argument(s), found " + std::to_string(l.args.size() - 1));
      if (name == "seed") {
        std::uint64_t seed = Seed(l, l.args[1]);
        // The command line wins over the script. Among repeated lines the last seed counts, but
        // the first start does, because it fills the empty startScene.
        if (!options_.seedGiven) options_.seed = seed;
      } else if (options_.startScene.empty()) {
        options_.startScene = l.args[1];
      }
    }
}

void ScenarioRunner::RunText(const std::string& text, const std::string& name) {
  auto lines = ParseScriptText(text, name);
  // A runtime that already exists is reused, so successive texts continue the same game.
  if (!runtime_) Start();
  for (const auto& l : lines) CheckLine(l);
  Execute(lines);
  WriteReport();
}

// Needs a started game like RunText, but executes no command.
void ScenarioRunner::CheckText(const std::string& text, const std::string& name) {
  auto lines = ParseScriptText(text, name);
  if (!runtime_) Start();
  for (const auto& l : lines) CheckLine(l);
}

void ScenarioRunner::CheckLine(const ScriptLine& l) {
  auto it = commands_.find(l.args[0]);
  if (it == commands_.end()) Bad(l, "unknown command '" + l.args[0] + "'");
  // args[0] is the command's own name, so it is not counted. A negative maxArgs means no upper
  // limit: limits 3 and 4 read "3 to 4" in the message, 2 and -1 read "at least 2".
  int n = static_cast<int>(l.args.size()) - 1;
  const Command& c = it->second;
  if (n < c.minArgs || (c.maxArgs >= 0 && n > c.maxArgs)) {
    std::string want = c.minArgs == c.maxArgs ? std::to_string(c.minArgs)
                       : c.maxArgs < 0        ? "at least " + std::to_string(c.minArgs)
                                              : std::to_string(c.minArgs) + " to " + std::to_string(c.maxArgs);
    Bad(l, "'" + l.args[0] + "' takes " + want + " argument(s), found " + std::to_string(n));
  }
  if (c.check) c.check(l);
}

void ScenarioRunner::Execute(const std::vector<ScriptLine>& lines) {
  // Relies on CheckLine having accepted every line; at() throws for a name that is not registered.
  for (const auto& l : lines) commands_.at(l.args[0]).run(l);
}

// ---- time -------------------------------------------------------------------------------------------

void ScenarioRunner::StepOnce() {
  // In the background no frame runs: real time passes, but the frame hooks are not called and
  // framesRun_ stays put.
  if (background_) {
    runtime_->PassRealTime(frameTime_);
    return;
  }
  if (options_.beforeFrame) options_.beforeFrame(frameTime_);
  runtime_->Step(frameTime_);
  ++framesRun_;
  if (options_.afterFrame) options_.afterFrame();
}

// Like StepOnce, but with a frame length chosen by the caller in place of the one set by the fps
// option.
void ScenarioRunner::StepBy(double dt) {
  if (background_) {
    runtime_->PassRealTime(dt);
    return;
  }
  if (options_.beforeFrame) options_.beforeFrame(dt);
  runtime_->Step(dt);
  ++framesRun_;
  if (options_.afterFrame) options_.afterFrame();
}

void ScenarioRunner::AdvanceFrames(std::uint64_t n) {
  for (std::uint64_t i = 0; i < n; ++i) StepOnce();
}

void ScenarioRunner::AdvanceSeconds(double s) {
  if (s <= 0) return;
  if (background_) {
    runtime_->PassRealTime(s);
    return;
  }
  // The clock stands one frame past the last frame played, so that frame is taken back out. At 10
  // fps from time 0, waiting 1 s plays the frames at 0 to 1.0 and leaves the clock at 1.1; the
  // next 1 s counts from 1.0 and plays 10 frames, not 11.
  double last = framesRun_ == 0 ? 0.0 : runtime_->clock().time - frameTime_;
  // The 1e-9 added in the loop test keeps a sum of frame times that lands a rounding error above
  // the target from losing its last frame.
  double target = last + s;
  while (runtime_->clock().time <= target + 1e-9) StepOnce();
}

void ScenarioRunner::SetBackground(bool background) {
  // Only the change from foreground to background lets input go; repeating the call or coming back
  // queues nothing.
  if (background && !background_) {
    // Held input lets go: pressed buttons release (no click), fingers are cancelled and mouse buttons
    // come up at the first frame back.
    for (Button* b : runtime_->FindObjectsOfType<Button>(true))
      if (b->pressed()) b->OnPointerUp();
    if (Input* input = runtime_->GetSubsystem<Input>()) {
      // Set only by fingers still down. With one finger and mouse buttons 0 and 1 held, the
      // finger's cancel is queued and the loop below starts at button 1, so button 0 gets no
      // second release.
      bool fingers = false;
      for (const Touch& t : input->touches())
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
          input->QueueTouch(TouchPhase::Canceled, t.position, t.fingerId);
          fingers = true;
        }
      // Mouse button 0 also follows the first finger; that one ends with the finger.
      for (int button = fingers ? 1 : 0; button < 3; ++button)
        if (Input::GetMouseButton(button)) input->QueueMouseButton(button, false, glm::vec2(Input::mousePosition()));
    }
  }
  // Changed after the releases above, so the buttons' handlers run before the device is told of
  // the pause.
  background_ = background;
  Device::Current().SetAppPaused(background);
}

// ---- members ----------------------------------------------------------------------------------------

MemberRef ScenarioRunner::ParseMember(const ScriptLine& l, const std::string& text, bool handler) const {
  // The last dot splits class from member, so an object path may itself contain dots:
  // "Door@Room/A.b.open" gives the path "Room/A.b" and the member "open".
  auto dot = text.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size())
    Bad(l, "'" + text + "' must be Class." + (handler ? "Method" : "field"));
  MemberRef m;
  m.text = text;
  std::string cls = text.substr(0, dot);
  m.member = text.substr(dot + 1);
  // '@' is looked for before '[', so brackets in an object path stay part of the path and are not
  // read as an index.
  if (auto at = cls.find('@'); at != std::string::npos) {
    // Class@PATH.member: the object names the instance, however many others there are.
    if (at + 1 == cls.size()) Bad(l, "'" + text + "': expected Class@PATH");
    m.path = cls.substr(at + 1);
    cls = cls.substr(0, at);
  } else if (auto br = cls.find('['); br != std::string::npos) {
    if (cls.back() != ']') Bad(l, "'" + text + "': expected Class[i]");
    // The 2 stands for the two brackets: "Coin[12]" has 8 characters with '[' at 4, so 8 - 4 - 2 =
    // 2 characters, "12".
    std::string idx = cls.substr(br + 1, cls.size() - br - 2);
    int i = 0;
    try {
      Codec<int>::Parse(i, idx);
    } catch (const ValueError&) {
      Bad(l, "'" + text + "': the index must be a number");
    }
    if (i < 0) Bad(l, "'" + text + "': the index must not be negative");
    m.index = i;
    cls = cls.substr(0, br);
  }
  m.type = TypeRegistry::Get().Find(cls);
  if (!m.type) Bad(l, "unknown class '" + cls + "'");
  if (handler ? !m.type->FindHandler(m.member) : !m.type->FindField(m.member))
    Bad(l, "'" + cls + "' has no " + (handler ? "handler" : "field") + " '" + m.member + "'");
  return m;
}

// Lists components in the order ForEachObject visits their objects, which is the order Class[i]
// counts in. Components already marked for destruction are left out.
std::vector<Component*> ScenarioRunner::Instances(const TypeInfo& type, bool activeOnly) const {
  std::vector<Component*> out;
  runtime_->ForEachObject([&](GameObject& go) {
    for (auto& c : go.components())
      if (c->type().IsA(type) && !c->IsDestroyRequested() && (!activeOnly || c->isActiveAndEnabled()))
        out.push_back(c.get());
  });
  return out;
}

Component& ScenarioRunner::Instance(const ScriptLine& l, const MemberRef& m, bool activeOnly) const {
  if (m.path) {
    GameObject& go = ObjectAt(l, *m.path);
    for (auto& c : go.components())
      if (c->type().IsA(*m.type) && !c->IsDestroyRequested() && (!activeOnly || c->isActiveAndEnabled())) return *c;
    Fail(l, m.text + ": no " + std::string(activeOnly ? "active, enabled " : "") + m.type->name + " on " + *m.path);
  }
  // Inactive instances are used only when no active one exists and the caller allows them; the two
  // are not mixed. With two active and one inactive, [2] fails instead of reaching the inactive
  // one.
  auto list = Instances(*m.type, true);
  if (list.empty() && !activeOnly) list = Instances(*m.type, false);
  std::size_t i = m.index.value_or(0);
  if (list.empty()) Fail(l, "no " + std::string(activeOnly ? "active, enabled " : "") + "instance of " + m.type->name);
  if (i >= list.size())
    Fail(l, m.text + ": index " + std::to_string(i) + " but only " + std::to_string(list.size()) + " instance(s)");
  return *list[i];
}

HandlerArg ScenarioRunner::CallArg(const ScriptLine& l, const MemberRef& m, const HandlerInfo& h,
                                   const std::string* arg) {
  // Indexed by the numeric value of ArgKind, so the texts must stay in that enum's order.
  static const char* const kinds[] = {"", "true or false", "an integer", "a number", "a text"};
  const char* kind = kinds[static_cast<int>(h.arg)];
  if (h.arg == ArgKind::None) {
    if (arg) Bad(l, m.text + " takes no argument, found '" + *arg + "'");
    return {};
  }
  if (!arg) return {};  // without one, the handler gets its type's zero value (0, false, "")
  try {
    switch (h.arg) {
      case ArgKind::Bool: {
        bool v = false;
        Codec<bool>::Parse(v, *arg);
        return v;
      }
      case ArgKind::Int: {
        int v = 0;
        Codec<int>::Parse(v, *arg);
        return v;
      }
      case ArgKind::Float: {
        float v = 0;
        Codec<float>::Parse(v, *arg);
        return v;
      }
      default: return *arg;
    }
  } catch (const ValueError&) {
    Bad(l, m.text + ": '" + *arg + "' is not " + kind);
  }
}

void ScenarioRunner::CallHandler(const ScriptLine& l, const std::string& text, const std::string* arg) {
  MemberRef m = ParseMember(l, text, true);
  Component& c = Instance(l, m, true);
  // Looked up again on the instance's own type, which may differ from the class named in the
  // script as long as IsA accepts it.
  const HandlerInfo* h = c.type().FindHandler(m.member);
  if (!h) Fail(l, c.type().name + " has no handler " + m.member);
  HandlerArg value = CallArg(l, m, *h, arg);
  Guarded(c, h->name, [&] { h->call(c, value); });
}

GameObject& ScenarioRunner::ObjectAt(const ScriptLine& l, const std::string& path) const {
  GameObject* go = runtime_->FindByPath(path);
  // A failed expectation and not a bad script, since whether the object exists depends on the
  // state of play when the line runs.
  if (!go) Fail(l, "no object at path '" + path + "'");
  return *go;
}

// ---- report -----------------------------------------------------------------------------------------

void ScenarioRunner::WriteReport() const {
  if (options_.jsonReport.empty() || !runtime_) return;
  nlohmann::json j;
  j["scene"] = runtime_->sceneName();
  j["time"] = runtime_->clock().time;
  j["frames"] = framesRun_;
  j["digest"] = StateDigestHex(*runtime_);
  nlohmann::json tail = nlohmann::json::array();
  const LogSink& log = LogSink::Get();
  std::uint64_t next = log.NextIndex();
  // The indices are unsigned, so the subtraction is guarded: 450 starts at 250, while 150 starts
  // at 0 and does not wrap round.
  log.ForEachSince(next > 200 ? next - 200 : 0, [&](const LogLine& l) { tail.push_back(l.text); });
  j["log_tail"] = tail;
  for (const auto& s : runtime_->subsystems()) s->Report(j);
  // Stored strings and log lines may hold bytes that are not UTF-8: written as U+FFFD, not refused.
  std::string why;
  // Opening and closing both put their error in why, so the single test below covers a file that
  // could not be created and one that could not be completed.
  NewFile out = NewFile::Open(options_.jsonReport, why);
  if (out.IsOpen()) {
    out.Write(j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
    if (!out.Close()) why = out.error();
  }
  if (!why.empty())
    throw ScriptError("--json " + TextExcerpt(options_.jsonReport.string()) + ": the report cannot be written (" + why + ")");
}

}  // namespace vh::sim
