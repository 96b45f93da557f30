#include "app/sim/runner.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <random>

#include "app/common/game_setup.h"
#include "app/examples/example_components.h"
#include "platform/core/codec.h"
#include "platform/core/guard.h"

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

}  // namespace

bool CompareValues(const std::string& found, const std::string& op, const std::string& expected) {
  double a = 0, b = 0;
  if (IsNumber(found, a) && IsNumber(expected, b)) {
    // Values are 32-bit floats in the game: equal within float precision.
    double tol = 1e-5 * std::max(1.0, std::fabs(b));
    if (op == "==") return std::fabs(a - b) <= tol;
    if (op == "!=") return std::fabs(a - b) > tol;
    if (op == "<") return a < b - tol;
    if (op == "<=") return a <= b + tol;
    if (op == ">") return a > b + tol;
    if (op == ">=") return a >= b - tol;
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
  if (options_.fps <= 0 || options_.fps > 10000) throw ScriptError("--fps must be between 1 and 10000");
  frameTime_ = 1.0 / options_.fps;
  RegisterCommands();
}

ScenarioRunner::~ScenarioRunner() {
  runtime_.reset();
  if (!tempDataDir_.empty()) {
    LogSink::Get().SetFile({});
    std::error_code ec;
    std::filesystem::remove_all(tempDataDir_, ec);
  }
}

[[noreturn]] void ScenarioRunner::Fail(const ScriptLine& l, const std::string& what) const {
  throw ExpectationFailed(l.Where() + ": " + what);
}
[[noreturn]] void ScenarioRunner::Bad(const ScriptLine& l, const std::string& what) {
  throw ScriptError(l.Where() + ": " + what);
}

void ScenarioRunner::Start() {
  std::filesystem::path contentDir = options_.contentDir.empty() ? DefaultContentDir() : options_.contentDir;
  RegisterExampleTypes();  // the test content's own components (tests/content/examples)
  try {
    content_ = LoadGameContent(contentDir);
  } catch (const ContentError& e) {
    throw ScriptError("content error: " + (contentDir / "").string() + e.what());
  }
  GameOptions g;
  g.contentDir = contentDir;
  g.seed = options_.seed;
  g.echoLog = !options_.quiet;
  if (options_.dataDir.empty()) {
    std::random_device rd;
    tempDataDir_ = std::filesystem::temp_directory_path() / ("hearts-sim-" + std::to_string(rd()));
    g.dataDir = tempDataDir_;
  } else {
    g.dataDir = options_.dataDir;
  }
  runtime_ = CreateGameRuntime(g, content_);
  logMark_ = LogSink::Get().NextIndex();
  std::string scene = options_.startScene.empty() ? content_->bootScene() : options_.startScene;
  if (!content_->HasScene(scene)) throw ScriptError("--start: no scene named '" + scene + "'");
  runtime_->LoadSceneNow(scene);
}

void ScenarioRunner::Run() {
  std::vector<std::vector<ScriptLine>> scripts;
  for (const auto& path : options_.scripts) scripts.push_back(ParseScriptFile(path));
  Start();
  for (const auto& s : scripts)
    for (const auto& l : s) CheckLine(l);
  try {
    for (const auto& s : scripts) Execute(s);
  } catch (...) {
    WriteReport();
    throw;
  }
  WriteReport();
}

void ScenarioRunner::RunText(const std::string& text, const std::string& name) {
  auto lines = ParseScriptText(text, name);
  if (!runtime_) Start();
  for (const auto& l : lines) CheckLine(l);
  Execute(lines);
  WriteReport();
}

void ScenarioRunner::CheckLine(const ScriptLine& l) {
  auto it = commands_.find(l.args[0]);
  if (it == commands_.end()) Bad(l, "unknown command '" + l.args[0] + "'");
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
  for (const auto& l : lines) commands_.at(l.args[0]).run(l);
}

// ---- time -------------------------------------------------------------------------------------------

void ScenarioRunner::StepOnce() {
  runtime_->Step(frameTime_);
  ++framesRun_;
  if (options_.afterFrame) options_.afterFrame();
}

void ScenarioRunner::AdvanceFrames(std::uint64_t n) {
  for (std::uint64_t i = 0; i < n; ++i) StepOnce();
}

void ScenarioRunner::AdvanceSeconds(double s) {
  if (s <= 0) return;
  double last = framesRun_ == 0 ? 0.0 : runtime_->clock().time - frameTime_;
  double target = last + s;
  while (runtime_->clock().time <= target + 1e-9) StepOnce();
}

// ---- members ----------------------------------------------------------------------------------------

MemberRef ScenarioRunner::ParseMember(const ScriptLine& l, const std::string& text, bool handler) const {
  auto dot = text.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size())
    Bad(l, "'" + text + "' must be Class." + (handler ? "Method" : "field"));
  MemberRef m;
  m.text = text;
  std::string cls = text.substr(0, dot);
  m.member = text.substr(dot + 1);
  if (auto br = cls.find('['); br != std::string::npos) {
    if (cls.back() != ']') Bad(l, "'" + text + "': expected Class[i]");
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
  auto list = Instances(*m.type, true);
  if (list.empty() && !activeOnly) list = Instances(*m.type, false);
  std::size_t i = m.index.value_or(0);
  if (list.empty()) Fail(l, "no " + std::string(activeOnly ? "active, enabled " : "") + "instance of " + m.type->name);
  if (i >= list.size())
    Fail(l, m.text + ": index " + std::to_string(i) + " but only " + std::to_string(list.size()) + " instance(s)");
  return *list[i];
}

void ScenarioRunner::CallHandler(const ScriptLine& l, const std::string& text) {
  MemberRef m = ParseMember(l, text, true);
  Component& c = Instance(l, m, true);
  const HandlerInfo* h = c.type().FindHandler(m.member);
  if (!h) Fail(l, c.type().name + " has no handler " + m.member);
  Guarded(c.type().name, h->name, [&] { h->call(c, HandlerArg{}); });
}

GameObject& ScenarioRunner::ObjectAt(const ScriptLine& l, const std::string& path) const {
  GameObject* go = runtime_->FindByPath(path);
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
  nlohmann::json tail = nlohmann::json::array();
  const auto& lines = LogSink::Get().Lines();
  std::size_t start = lines.size() > 200 ? lines.size() - 200 : 0;
  for (std::size_t i = start; i < lines.size(); ++i) tail.push_back(lines[i].text);
  j["log_tail"] = tail;
  for (const auto& s : runtime_->subsystems()) s->Report(j);
  std::ofstream out(options_.jsonReport);
  out << j.dump(2) << "\n";
  if (!out) std::fprintf(stderr, "hearts-sim: cannot write %s\n", options_.jsonReport.string().c_str());
}

}  // namespace vh::sim
