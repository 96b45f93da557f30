#pragma once
// hearts-sim: plays the real game headless, frame by frame, driven by scenario scripts.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sim/script.h"
#include "platform/core/content.h"
#include "platform/core/runtime.h"

namespace vh::sim {

struct RunnerOptions {
  std::filesystem::path dataDir;     // empty: a fresh temporary folder, removed afterwards
  std::filesystem::path contentDir;  // empty: the built-in content
  std::string startScene;            // empty: the boot scene
  int fps = 60;
  std::uint64_t seed = 1;
  bool seedGiven = false;            // --seed was given: it wins over a script's `seed` line
  std::filesystem::path jsonReport;
  bool quiet = false;
  std::vector<std::filesystem::path> scripts;
  // Called before and after every frame the runner steps, with the frame's length (the desktop
  // records before, and draws and pumps window events after).
  std::function<void(double dt)> beforeFrame;
  std::function<void()> afterFrame;
};

// A "Class.member" or "Class[i].member" reference, checked against the type registry.
struct MemberRef {
  const TypeInfo* type = nullptr;
  std::optional<int> index;
  std::optional<std::string> path;  // "Class@PATH": the instance on the object at PATH
  std::string member;
  std::string text;  // as written
};

class ScenarioRunner {
 public:
  explicit ScenarioRunner(RunnerOptions options);
  ~ScenarioRunner();

  // Parses every script (ScriptError on a bad one), starts the game and runs them in order.
  // Throws ScriptError (exit 2) or ExpectationFailed (exit 1).
  void Run();
  // Runs script text given in code (the demo).
  void RunText(const std::string& text, const std::string& name);
  // Parses and checks script text as Run() does before it runs anything (the game is started, so
  // that names resolve); throws ScriptError. For the fuzzer.
  void CheckText(const std::string& text, const std::string& name);

  [[nodiscard]] Runtime& runtime() { return *runtime_; }
  [[nodiscard]] const Content& content() const { return *content_; }
  [[nodiscard]] const std::shared_ptr<const Content>& contentShared() const { return content_; }

  struct Command {
    int minArgs;
    int maxArgs;  // -1: any
    std::function<void(const ScriptLine&)> check;  // at parse time; throws ScriptError
    std::function<void(const ScriptLine&)> run;
  };
  // Commands of each area are added by a Register...Commands(ScenarioRunner&) function of its own
  // file (runner_commands.cpp calls them all).
  void AddCommand(const std::string& name, Command command) { commands_[name] = std::move(command); }

  // ---- for commands -------------------------------------------------------------------------------
  void AdvanceFrames(std::uint64_t n);
  // After "wait S" the frame at (last frame's time + S) has run: a step due at that time has happened.
  void AdvanceSeconds(double s);
  void StepOnce();
  // One frame of dt seconds instead of the fixed frame time (a recording's own frame lengths).
  void StepBy(double dt);
  // The app in the background: no frame runs and game time stands still; waits pass wall-clock time
  // only (clock().realtime). Going there releases held input, as a phone does.
  void SetBackground(bool background);
  [[nodiscard]] bool background() const { return background_; }
  [[nodiscard]] double frameTime() const { return frameTime_; }

  MemberRef ParseMember(const ScriptLine& l, const std::string& text, bool handler) const;
  std::vector<Component*> Instances(const TypeInfo& type, bool activeOnly) const;
  // Handlers go to active, enabled instances; fields prefer those and fall back to inactive ones.
  Component& Instance(const ScriptLine& l, const MemberRef& m, bool activeOnly) const;
  // `arg`: the handler's one argument as written (a bool, number or text by the handler's type), or
  // nullptr (the handler then gets 0, false or ""). CallArg checks it (ScriptError naming the line).
  void CallHandler(const ScriptLine& l, const std::string& text, const std::string* arg = nullptr);
  static HandlerArg CallArg(const ScriptLine& l, const MemberRef& m, const HandlerInfo& h, const std::string* arg);
  GameObject& ObjectAt(const ScriptLine& l, const std::string& path) const;
  // Index of the first log line of the current "mark" window.
  [[nodiscard]] std::uint64_t logMark() const { return logMark_; }

  // An expectation failed (exit 1) / the script is wrong (exit 2); both name SCRIPT:LINE.
  [[noreturn]] void Fail(const ScriptLine& l, const std::string& what) const;
  [[noreturn]] static void Bad(const ScriptLine& l, const std::string& what);
  // Argument helpers that throw ScriptError naming the line.
  static double Seconds(const ScriptLine& l, const std::string& s);
  static std::uint64_t Count(const ScriptLine& l, const std::string& s);
  // A run's seed: 0 up to 9e15, the range the desktop's --seed takes.
  static std::uint64_t Seed(const ScriptLine& l, const std::string& s);
  static bool YesNo(const ScriptLine& l, const std::string& s);

 private:
  void Start();
  // The first script's leading `seed N` and `start SCENE` lines: they set what --seed and --start
  // would (the command line wins). Anywhere else they are a script error.
  void ApplyHeader(const std::vector<std::vector<ScriptLine>>& scripts);
  // The app quits and is launched again on the same data directory, at the same start scene.
  void Restart();
  void RegisterCommands();
  void CheckLine(const ScriptLine& l);
  void Execute(const std::vector<ScriptLine>& lines);
  void WriteReport() const;

  RunnerOptions options_;
  std::filesystem::path tempDataDir_;
  std::shared_ptr<const Content> content_;
  std::unique_ptr<Runtime> runtime_;
  std::map<std::string, Command, std::less<>> commands_;
  double frameTime_ = 1.0 / 60.0;
  std::uint64_t framesRun_ = 0;
  std::uint64_t logMark_ = 0;
  bool background_ = false;
};

// Compares two values as numbers when both are numbers, else as text. OP: == != < <= > >=.
bool CompareValues(const std::string& found, const std::string& op, const std::string& expected);

}  // namespace vh::sim
