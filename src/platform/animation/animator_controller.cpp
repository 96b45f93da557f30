/*
 * Turns controller JSON into an immutable AnimatorController and samples its joint tracks. A codec
 * call leads through Load, for a name, or straight to FromJson, for an inline object. FromJson has
 * the reader collect parameters first, then layers, because states and conditions store parameters
 * as indices and look them up while being read. Once all layers are in, it derives the per-joint
 * tables and per-state transition lists, which depend on the final joint list. The first fault
 * ends the read with a ContentError naming the place; Parse passes it on as a ValueError.
 */
#include "platform/animation/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include "platform/core/content.h"
#include "platform/core/math.h"
#include "platform/core/runtime.h"

namespace vh {
namespace {

// Reads one controller file, naming the file and the JSON place of every fault.
class ControllerReader {
 public:
  explicit ControllerReader(std::string file) : file_(std::move(file)) {}

  // Being noreturn lets value-returning methods such as Arg end in a call to it. An empty place
  // means the document root and is printed as "/".
  [[noreturn]] void Fail(const std::string& place, const std::string& what) const {
    throw ContentError(file_ + ": " + (place.empty() ? "/" : place) + ": " + what);
  }

  // Besides refusing unknown keys, this proves that j is an object, so callers can look up members
  // afterwards without testing again. A misspelt key is reported instead of silently leaving the
  // field at its default: "lop" in the first top-level state fails at /states/0/lop.
  void Keys(const nlohmann::json& j, const std::string& place, std::initializer_list<const char*> allowed) const {
    if (!j.is_object()) Fail(place, "expected a JSON object, found " + JsonExcerpt(j));
    for (auto& [k, v] : j.items()) {
      bool ok = false;
      for (const char* a : allowed) ok = ok || k == a;
      if (!ok) {
        std::string list;
        for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        Fail(place + "/" + k, "unknown key (expected one of " + list + ")");
      }
    }
  }

  // The fallback is returned as it is, without the checks below, and callers test narrower ranges
  // (above 0, 0 or more) themselves.
  float Number(const nlohmann::json& j, const char* key, float fallback, const std::string& place) const {
    if (!j.contains(key)) return fallback;
    const auto& v = j[key];
    if (!v.is_number()) Fail(place + "/" + key, "expected a number, found " + JsonExcerpt(v));
    double d = v.get<double>();
    // The limit lies well below the largest float (about 3.4e38), so the cast below cannot
    // overflow to infinity.
    if (!std::isfinite(d) || std::fabs(d) > 1e30) Fail(place + "/" + key, "expected a finite number of sensible size");
    auto f = static_cast<float>(d);
    return f;
  }

  bool Bool(const nlohmann::json& j, const char* key, bool fallback, const std::string& place) const {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_boolean()) Fail(place + "/" + key, "expected true or false, found " + JsonExcerpt(j[key]));
    return j[key].get<bool>();
  }

  // With required false, a missing key and an empty string look the same to the caller; Layer uses
  // this to give both a generated name. With required true an empty string still passes, so
  // callers that need text test for it.
  std::string String(const nlohmann::json& j, const char* key, const std::string& place, bool required) const {
    if (!j.contains(key)) {
      if (required) Fail(place, std::string("\"") + key + "\" is required");
      return {};
    }
    if (!j[key].is_string()) Fail(place + "/" + key, "expected a string, found " + JsonExcerpt(j[key]));
    return j[key].get<std::string>();
  }

  glm::vec3 Vec3(const nlohmann::json& v, const std::string& place) const {
    if (!v.is_array() || v.size() != 3) Fail(place, "expected an array of 3 numbers, found " + JsonExcerpt(v));
    glm::vec3 out;
    for (int i = 0; i < 3; ++i) {
      // The comparison is negated so that a NaN, which compares false with everything, is refused
      // along with values that are too large.
      if (!v[i].is_number() || !(std::fabs(v[i].get<double>()) <= 1e30))
        Fail(place, "expected an array of 3 numbers, found " + JsonExcerpt(v));
      out[i] = static_cast<float>(v[i].get<double>());
    }
    return out;
  }

  // Has to run before any layer is read: speedParameter and conditions are resolved against
  // c.parameters and fail if the name is not there yet. A controller without the key simply has no
  // parameters.
  void Parameters(const nlohmann::json& j, AnimatorController& c) const {
    if (!j.contains("parameters")) return;
    const auto& list = j["parameters"];
    if (!list.is_array()) Fail("/parameters", "expected an array of parameters");
    std::set<std::string> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
      std::string place = "/parameters/" + std::to_string(i);
      const auto& p = list[i];
      Keys(p, place, {"name", "type", "default"});
      AnimatorParameter out;
      out.name = String(p, "name", place, true);
      if (out.name.empty()) Fail(place + "/name", "a parameter needs a name");
      // Unique names make the first match in FindParameter the sole match, so a stored index
      // cannot mean a different parameter of the same name.
      if (!seen.insert(out.name).second) Fail(place + "/name", "parameter '" + out.name + "' is given twice");
      std::string type = String(p, "type", place, true);
      if (type == "float") out.type = AnimatorParameterType::Float;
      else if (type == "int") out.type = AnimatorParameterType::Int;
      else if (type == "bool") out.type = AnimatorParameterType::Bool;
      else if (type == "trigger") out.type = AnimatorParameterType::Trigger;
      else Fail(place + "/type", "'" + type + "' is not one of float, int, bool, trigger");
      // The default must match the declared type, so the type has to be known by now. An int
      // parameter takes 2 but not 2.0, while a float parameter takes either.
      if (p.contains("default")) {
        const auto& d = p["default"];
        std::string dplace = place + "/default";
        switch (out.type) {
          case AnimatorParameterType::Float:
            out.defaultFloat = Number(p, "default", 0.0f, place);
            break;
          case AnimatorParameterType::Int:
            out.defaultInt = Int(d, dplace);
            break;
          case AnimatorParameterType::Bool:
            if (!d.is_boolean()) Fail(dplace, "expected true or false");
            out.defaultBool = d.get<bool>();
            break;
          case AnimatorParameterType::Trigger:
            Fail(dplace, "a trigger has no default (it starts unset)");
        }
      }
      c.parameters.push_back(std::move(out));
    }
  }

  // Joint indices are shared by all layers and states of the controller, and a new path is
  // appended. If one state poses "Arm" and the next poses "Leg" and "Arm", they get 0, then 1 and
  // 0. The list can grow until the last state is read, so tables sized by it must wait for the end
  // of FromJson.
  int JointIndex(AnimatorController& c, const std::string& path) const {
    for (std::size_t i = 0; i < c.joints.size(); ++i)
      if (c.joints[i] == path) return static_cast<int>(i);
    c.joints.push_back(path);
    return static_cast<int>(c.joints.size() - 1);
  }

  // Adds one track per joint path to the state. It needs s.duration already set, as key times are
  // checked against it. A joint is either still, with its channels given directly, or keyed, with
  // a "keys" array.
  void Pose(const nlohmann::json& pose, AnimatorStateDef& s, AnimatorController& c, const std::string& place) const {
    if (!pose.is_object()) Fail(place, "expected an object of joint path to pose");
    for (auto& [path, v] : pose.items()) {
      std::string jplace = place + "/" + path;
      Keys(v, jplace, {"position", "rotation", "keys"});
      JointTrack t;
      t.joint = JointIndex(c, path);
      // Reads one key and returns it with two flags telling whether position and rotation were
      // given. A channel that is absent keeps the default of JointKey, so the flags are what tells
      // it from a real value.
      auto key = [&](const nlohmann::json& k, const std::string& kplace, bool timed) {
        JointKey out;
        if (timed) {
          Keys(k, kplace, {"time", "position", "rotation"});
          if (!k.contains("time")) Fail(kplace, "a key needs a \"time\"");
          out.time = Number(k, "time", 0.0f, kplace);
          // Key times are in seconds, not normalized, and both ends are allowed: in a 2 s state, 0
          // and 2 pass and 2.1 fails.
          if (out.time < 0 || out.time > s.duration) Fail(kplace + "/time", "a key time must lie within the state's duration");
        }
        bool p = k.contains("position"), r = k.contains("rotation");
        if (!p && !r) Fail(kplace, "a pose needs a \"position\", a \"rotation\" or both");
        if (p) out.position = Vec3(k["position"], kplace + "/position");
        // The file gives Euler angles; they are kept as a quaternion so that Sample can slerp
        // between keys.
        if (r) out.rotation = math::Euler(Vec3(k["rotation"], kplace + "/rotation"));
        return std::make_pair(out, std::make_pair(p, r));
      };
      if (v.contains("keys")) {
        if (v.contains("position") || v.contains("rotation"))
          Fail(jplace, "give either \"keys\" or a still \"position\"/\"rotation\", not both");
        const auto& keys = v["keys"];
        if (!keys.is_array() || keys.empty()) Fail(jplace + "/keys", "expected a non-empty array of keys");
        for (std::size_t i = 0; i < keys.size(); ++i) {
          std::string kplace = jplace + "/keys/" + std::to_string(i);
          auto [k, channels] = key(keys[i], kplace, true);
          // The first key fixes the channels of the whole track. A later key lacking one would
          // otherwise make Sample blend towards a default value nobody wrote.
          if (i == 0) {
            t.hasPosition = channels.first;
            t.hasRotation = channels.second;
          } else if (t.hasPosition != channels.first || t.hasRotation != channels.second) {
            Fail(kplace, "every key of a joint must give the same channels (position, rotation)");
          }
          // Strictly increasing times keep the divisor in Sample above zero; two keys both at 0.5
          // are refused here. Keys are not sorted, so the file must list them in order.
          if (!t.keys.empty() && k.time <= t.keys.back().time) Fail(kplace + "/time", "key times must increase");
          t.keys.push_back(k);
        }
      } else {
        // A still pose becomes a track with a single key, which Sample returns for any time.
        auto [k, channels] = key(v, jplace, false);
        t.hasPosition = channels.first;
        t.hasRotation = channels.second;
        t.keys.push_back(k);
      }
      s.tracks.push_back(std::move(t));
    }
  }

  // Accepts integers that fit an int, and refuses numbers written with a fraction, such as 2.0.
  int Int(const nlohmann::json& v, const std::string& place) const {
    if (!v.is_number_integer()) Fail(place, "expected an integer, found " + JsonExcerpt(v));
    // The JSON library keeps unsigned and signed integers apart, so each is compared in its own
    // 64-bit type. Reading a huge unsigned value as signed first could turn it negative and let it
    // pass the upper limit. 3000000000 is above 2147483647 and fails instead of wrapping.
    if (v.is_number_unsigned() ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                               : (v.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                  v.get<std::int64_t>() > std::numeric_limits<int>::max()))
      Fail(place, "the integer " + JsonExcerpt(v) + " does not fit");
    return static_cast<int>(v.get<std::int64_t>());
  }

  HandlerArg Arg(const nlohmann::json& a, const std::string& place) const {
    if (a.is_boolean()) return a.get<bool>();
    // Must come before the general number test, which is true for integers too. The spelling in
    // the file picks the argument type: 3 arrives as an int, 3.0 as a float.
    if (a.is_number_integer()) return Int(a, place);
    if (a.is_number()) {
      if (!(std::fabs(a.get<double>()) <= 1e30)) Fail(place, "expected a finite number of sensible size");
      return static_cast<float>(a.get<double>());
    }
    if (a.is_string()) return a.get<std::string>();
    Fail(place, "an event argument is a bool, a number or a string");
  }

  // Reads one state, adding any new joint paths to c. Duration and loop are read before events and
  // pose, whose times are checked against them. That the name is unique in its layer is checked by
  // Layer, not here.
  AnimatorStateDef State(const nlohmann::json& j, AnimatorController& c, const std::string& place) const {
    Keys(j, place, {"name", "duration", "loop", "speed", "speedParameter", "events", "pose", "rootMotion"});
    AnimatorStateDef s;
    s.name = String(j, "name", place, true);
    if (s.name.empty()) Fail(place + "/name", "a state needs a name");
    s.duration = Number(j, "duration", 1.0f, place);
    if (!(s.duration > 0.0f)) Fail(place + "/duration", "a state's duration must be above 0 s");
    s.loop = Bool(j, "loop", false, place);
    // No range is imposed beyond that of Number, so zero and negative speeds are accepted.
    s.speed = Number(j, "speed", 1.0f, place);
    if (j.contains("speedParameter")) {
      std::string p = String(j, "speedParameter", place, true);
      s.speedParameter = c.FindParameter(p);
      // The index test has to stay first: FindParameter gives -1 for an unknown name, which must
      // not be used as an index.
      if (s.speedParameter < 0 || c.parameters[s.speedParameter].type != AnimatorParameterType::Float)
        Fail(place + "/speedParameter", "'" + p + "' is not a float parameter");
    }
    if (j.contains("events")) {
      const auto& events = j["events"];
      if (!events.is_array()) Fail(place + "/events", "expected an array of events");
      for (std::size_t i = 0; i < events.size(); ++i) {
        std::string eplace = place + "/events/" + std::to_string(i);
        Keys(events[i], eplace, {"time", "handler", "arg"});
        AnimationEventDef e;
        if (!events[i].contains("time")) Fail(eplace, "an event needs a \"time\"");
        e.time = Number(events[i], "time", 0.0f, eplace);
        e.handler = String(events[i], "handler", eplace, true);
        if (e.handler.empty()) Fail(eplace + "/handler", "an event needs a handler name");
        // The end itself is allowed here: in a 2 s state an event at 2 passes this test and is
        // refused below if the state loops.
        if (e.time < 0.0f || e.time > s.duration) Fail(eplace + "/time", "an event time must lie within the state's duration");
        // The end of a looping state is the start of its next loop; one of the two would fire twice.
        if (s.loop && e.time >= s.duration)
          Fail(eplace + "/time", "an event of a looping state must come before the end of the state (use 0)");
        if (events[i].contains("arg")) e.arg = Arg(events[i]["arg"], eplace + "/arg");
        s.events.push_back(std::move(e));
      }
      // The file may list events in any order, while they are to fire in time order. The stable
      // sort keeps events with equal times in the order of the file.
      std::stable_sort(s.events.begin(), s.events.end(),
                       [](const AnimationEventDef& a, const AnimationEventDef& b) { return a.time < b.time; });
    }
    if (j.contains("pose")) Pose(j["pose"], s, c, place + "/pose");
    if (j.contains("rootMotion")) {
      std::string rplace = place + "/rootMotion";
      Keys(j["rootMotion"], rplace, {"velocity", "angularVelocity"});
      if (j["rootMotion"].contains("velocity")) s.rootVelocity = Vec3(j["rootMotion"]["velocity"], rplace + "/velocity");
      s.rootAngularVelocity = Number(j["rootMotion"], "angularVelocity", 0.0f, rplace);
    }
    return s;
  }

  // A bare string is short for a condition with mode If, so "Jump" equals {"parameter": "Jump",
  // "mode": "If"}. As If is refused for numbers, the short form works for bools and triggers
  // alone.
  AnimatorCondition Condition(const nlohmann::json& j, const AnimatorController& c, const std::string& place) const {
    AnimatorCondition out;
    std::string parameter;
    std::string mode = "If";
    if (j.is_string()) {
      parameter = j.get<std::string>();
    } else {
      Keys(j, place, {"parameter", "mode", "threshold"});
      parameter = String(j, "parameter", place, true);
      if (j.contains("mode")) mode = String(j, "mode", place, true);
      out.threshold = Number(j, "threshold", 0.0f, place);
    }
    out.parameter = c.FindParameter(parameter);
    if (out.parameter < 0) Fail(place, "no parameter named '" + parameter + "'");
    AnimatorParameterType type = c.parameters[out.parameter].type;
    if (mode == "If") out.mode = AnimatorCondition::Mode::If;
    else if (mode == "IfNot") out.mode = AnimatorCondition::Mode::IfNot;
    else if (mode == "Greater") out.mode = AnimatorCondition::Mode::Greater;
    else if (mode == "Less") out.mode = AnimatorCondition::Mode::Less;
    else if (mode == "Equals") out.mode = AnimatorCondition::Mode::Equals;
    else if (mode == "NotEqual") out.mode = AnimatorCondition::Mode::NotEqual;
    else Fail(place + "/mode", "'" + mode + "' is not one of If, IfNot, Greater, Less, Equals, NotEqual");
    bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    bool flagMode = out.mode == AnimatorCondition::Mode::If || out.mode == AnimatorCondition::Mode::IfNot;
    // Needs its own test because a trigger counts as a flag below, where IfNot would pass.
    if (type == AnimatorParameterType::Trigger && out.mode != AnimatorCondition::Mode::If)
      Fail(place, "a trigger condition can only be If");
    // Both sides must agree: a float condition that leaves out the mode gets If, so flag is false,
    // flagMode is true and it fails here.
    if (flag != flagMode)
      Fail(place, flag ? "a bool or trigger condition is If or IfNot"
                       : "a float or int condition is Greater, Less, Equals or NotEqual");
    // Equals and NotEqual are left to int parameters, since exact comparison of floats hangs on
    // rounding.
    if (type == AnimatorParameterType::Float &&
        (out.mode == AnimatorCondition::Mode::Equals || out.mode == AnimatorCondition::Mode::NotEqual))
      Fail(place, "a float condition is Greater or Less");
    return out;
  }

  // Reads one layer and appends it to c. With top set, j is the whole controller acting as its
  // single layer: "parameters" is then an allowed key, already handled by the caller, and "weight"
  // is not. States are read before defaultState and transitions, which refer to them by name and
  // are stored as indices.
  void Layer(const nlohmann::json& j, AnimatorController& c, const std::string& place, bool top) const {
    if (top) Keys(j, place, {"name", "parameters", "defaultState", "states", "transitions"});
    else Keys(j, place, {"name", "weight", "defaultState", "states", "transitions"});
    AnimatorLayerDef layer;
    layer.name = top ? "Base Layer" : String(j, "name", place, false);
    // The size counts the layers already added, so an unnamed second layer becomes "Layer 1",
    // matching its index.
    if (layer.name.empty()) layer.name = "Layer " + std::to_string(c.layers.size());
    if (!top) layer.defaultWeight = math::Clamp01(Number(j, "weight", 1.0f, place));
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
      Fail(place + "/states", "a layer needs a non-empty array of states");
    const auto& states = j["states"];
    for (std::size_t i = 0; i < states.size(); ++i) {
      AnimatorStateDef s = State(states[i], c, place + "/states/" + std::to_string(i));
      // Checked before the push, so the state is compared with the earlier ones and not with
      // itself.
      if (layer.FindState(s.name) >= 0)
        Fail(place + "/states/" + std::to_string(i) + "/name", "state '" + s.name + "' is given twice in this layer");
      layer.states.push_back(std::move(s));
    }
    if (j.contains("defaultState")) {
      std::string d = String(j, "defaultState", place, true);
      layer.defaultState = layer.FindState(d);
      if (layer.defaultState < 0) Fail(place + "/defaultState", "no state named '" + d + "' in this layer");
    }
    if (j.contains("transitions")) {
      const auto& list = j["transitions"];
      if (!list.is_array()) Fail(place + "/transitions", "expected an array of transitions");
      for (std::size_t i = 0; i < list.size(); ++i) {
        std::string tplace = place + "/transitions/" + std::to_string(i);
        const auto& t = list[i];
        Keys(t, tplace, {"from", "to", "conditions", "exitTime", "duration", "offset", "canTransitionToSelf"});
        AnimatorTransition out;
        std::string from = String(t, "from", tplace, true);
        // Tested before the state names, so as a source these two words mean Any State even if the
        // layer has a state called that.
        if (from == "Any" || from == "Any State") {
          out.from = AnimatorTransition::kAnyState;
        } else {
          out.from = layer.FindState(from);
          if (out.from < 0) Fail(tplace + "/from", "no state named '" + from + "' in this layer (or \"Any\")");
        }
        std::string to = String(t, "to", tplace, true);
        out.to = layer.FindState(to);
        if (out.to < 0) Fail(tplace + "/to", "no state named '" + to + "' in this layer");
        if (t.contains("conditions")) {
          const auto& conds = t["conditions"];
          if (!conds.is_array()) Fail(tplace + "/conditions", "expected an array of conditions");
          for (std::size_t k = 0; k < conds.size(); ++k)
            out.conditions.push_back(Condition(conds[k], c, tplace + "/conditions/" + std::to_string(k)));
        }
        // Presence is kept in a flag of its own because 0 is a valid exit time. Values above 1 are
        // accepted as well. Since Any State transitions may not have one, the last check of this
        // loop obliges them to have a condition.
        if (t.contains("exitTime")) {
          out.hasExitTime = true;
          out.exitTime = Number(t, "exitTime", 1.0f, tplace);
          if (out.exitTime < 0.0f) Fail(tplace + "/exitTime", "an exit time is a normalized time of 0 or more");
          if (out.from == AnimatorTransition::kAnyState) Fail(tplace + "/exitTime", "an Any State transition has no exit time");
        }
        // The two units differ: duration is in seconds, offset is a normalized time of the
        // destination state.
        out.duration = Number(t, "duration", 0.0f, tplace);
        if (out.duration < 0.0f) Fail(tplace + "/duration", "a transition duration is 0 s or more");
        out.offset = Number(t, "offset", 0.0f, tplace);
        if (out.offset < 0.0f) Fail(tplace + "/offset", "an offset is a normalized time of 0 or more");
        out.canTransitionToSelf = Bool(t, "canTransitionToSelf", false, tplace);
        // Without a condition or an exit time a transition would fire in every frame.
        if (out.conditions.empty() && !out.hasExitTime)
          Fail(tplace, "a transition needs conditions, an exit time or both");
        layer.transitions.push_back(std::move(out));
      }
    }
    c.layers.push_back(std::move(layer));
  }

 private:
  std::string file_;
};

}  // namespace

// Gives the pose at t seconds into the state, held at the first key before it and at the last key
// after it. The track must have at least one key, which Pose ensures. Both outputs are written
// even if the track has one channel, so a caller has to consult hasPosition and hasRotation.
void JointTrack::Sample(float t, glm::vec3& position, glm::quat& rotation) const {
  if (keys.size() == 1 || t <= keys.front().time) {
    position = keys.front().position;
    rotation = keys.front().rotation;
    return;
  }
  if (t >= keys.back().time) {
    position = keys.back().position;
    rotation = keys.back().rotation;
    return;
  }
  // Here t lies strictly between the first and last key times, so the search ends on a valid index
  // with keys[i - 1].time < t <= keys[i].time.
  std::size_t i = 1;
  while (i < keys.size() && keys[i].time < t) ++i;
  const JointKey& a = keys[i - 1];
  const JointKey& b = keys[i];
  // With keys at 0.2 and 0.6 and t at 0.3, f is 0.1 / 0.4 = 0.25, a quarter of the way from a to
  // b.
  float f = (t - a.time) / (b.time - a.time);
  position = math::Lerp(a.position, b.position, f);
  rotation = math::Slerp(a.rotation, b.rotation, f);
}

// Compares names exactly, case included, and gives -1 if none matches; Layer relies on that both
// to resolve names and to detect duplicates.
int AnimatorLayerDef::FindState(std::string_view state) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == state) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view parameter) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameter) return static_cast<int>(i);
  return -1;
}

// Accepts two shapes: an object with "layers", or a single layer written at the top level next to
// the parameters. The file argument serves error messages; nothing is read from disk here.
std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const nlohmann::json& j, std::string name,
                                                                       const std::string& file) {
  ControllerReader r(file);
  auto c = std::make_shared<AnimatorController>();
  c->name = std::move(name);
  if (!j.is_object()) r.Fail("", "a controller must be a JSON object");
  if (j.contains("layers")) {
    r.Keys(j, "", {"parameters", "layers"});
    r.Parameters(j, *c);
    const auto& layers = j["layers"];
    if (!layers.is_array() || layers.empty()) r.Fail("/layers", "expected a non-empty array of layers");
    for (std::size_t i = 0; i < layers.size(); ++i) r.Layer(layers[i], *c, "/layers/" + std::to_string(i), false);
  } else {
    // The keys of this shape are checked in Layer, which runs after the parameters because its
    // conditions refer to them.
    r.Parameters(j, *c);
    r.Layer(j, *c, "", true);
  }
  // Overrides whatever weight the file gave the first layer, so 0.3 there becomes 1. Either branch
  // above has added at least one layer or thrown, so front() exists.
  c->layers.front().defaultWeight = 1.0f;
  // The joint list is final from here on. For each joint this collects the channels that at least
  // one state of some layer animates, as a bit mask.
  c->jointChannels.assign(c->joints.size(), 0);
  for (auto& layer : c->layers)
    for (auto& s : layer.states) {
      // Maps a joint index straight to the state's track, with -1 where the state leaves the joint
      // alone. With joints Arm and Leg, a state posing just Leg gets {-1, 0}.
      s.trackOfJoint.assign(c->joints.size(), -1);
      for (std::size_t t = 0; t < s.tracks.size(); ++t) {
        const JointTrack& track = s.tracks[t];
        s.trackOfJoint[track.joint] = static_cast<int>(t);
        if (track.hasPosition) c->jointChannels[track.joint] |= AnimatorController::kPositionChannel;
        if (track.hasRotation) c->jointChannels[track.joint] |= AnimatorController::kRotationChannel;
        // One track with two or more keys is enough to make the whole state count as moving.
        if (track.keys.size() > 1) s.still = false;
      }
    }
  // Where a layer's transitions start, so that an evaluation looks only at those that may fire.
  for (auto& layer : c->layers)
    for (std::size_t t = 0; t < layer.transitions.size(); ++t) {
      // Indices are appended in ascending order, so each list keeps the order of the file. They
      // point into layer.transitions, which must not be reordered afterwards.
      const int from = layer.transitions[t].from;
      if (from == AnimatorTransition::kAnyState) layer.anyStateTransitions.push_back(static_cast<int>(t));
      else layer.states[static_cast<std::size_t>(from)].transitionsFrom.push_back(static_cast<int>(t));
    }
  return c;
}

// The name is a path below "animators/" without the extension: "enemies/guard" reads
// animators/enemies/guard.json. Empty names, a leading slash and any ".." are refused before a
// path is built.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const Content& content, std::string_view name) {
  if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '/')
    throw ContentError(fmt::format("'{}' is not a controller name", name));
  std::string file = "animators/" + std::string(name) + ".json";
  nlohmann::json j;
  try {
    j = content.ReadJson(file);
  } catch (const ContentError& e) {
    // Adds the controller name to a read failure. FromJson stays outside the try because its
    // messages already begin with the file.
    throw ContentError(fmt::format("animator controller '{}': {}", name, e.what()));
  }
  return FromJson(j, std::string(name), file);
}

void Codec<AnimatorControllerPtr>::Load(AnimatorControllerPtr& v, const nlohmann::json& j, LoadContext&) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (j.is_object()) {
    // An inline object is built anew on each load and is not shared, unlike a controller given by
    // name.
    v = AnimatorController::FromJson(j, "(inline)", "inline controller");
    return;
  }
  if (!j.is_string()) ThrowTypeError(j, "a controller name, an inline controller or null");
  const Content* content = Content::Current();
  if (!content) throw ContentError("no content to read animator controllers from");
  // Built once per content and shared (controllers are immutable); a script's set-field (Parse)
  // still builds its own, so that setting one rebinds the animator as before.
  const auto& name = j.get_ref<const std::string&>();
  v = content->Shared<AnimatorController>("animator controller", name,
                                          [&] { return AnimatorController::Load(*content, name); });
}

// The text is either the word null, which clears the field, or a controller name; inline JSON is
// not understood here.
void Codec<AnimatorControllerPtr>::Parse(AnimatorControllerPtr& v, std::string_view s) {
  if (s == "null") {
    v = nullptr;
    return;
  }
  const Content* content = Content::Current();
  if (!content) throw ValueError("no content to read animator controllers from");
  try {
    // The assignment happens after Load has returned, so a failed load leaves the previous
    // controller in v.
    v = AnimatorController::Load(*content, s);
  } catch (const ContentError& e) {
    throw ValueError(e.what());
  }
}

}  // namespace vh
