#pragma once
// An animator controller: the parameters, layers, states, transitions, animation events and simple
// joint poses that an Animator plays. Immutable once built; animators share it.
//
// Authored as JSON, either in its own file content/animators/NAME.json (the Animator's "controller"
// field is then "NAME") or inline as the value of that field:
//
//   {
//     "parameters": [ {"name": "Kiss", "type": "trigger"}, {"name": "Speed", "type": "float", "default": 1} ],
//     "layers": [ {
//       "name": "Base", "defaultState": "Idle",
//       "states": [
//         {"name": "Idle", "duration": 2, "loop": true,
//          "pose": {"Head": {"rotation": [0, 10, 0]},
//                   "": {"keys": [{"time": 0, "rotation": [0, -30, 0]}, {"time": 2, "rotation": [0, 30, 0]}]}}},
//         {"name": "Kiss", "duration": 1.5, "events": [{"time": 0.8, "handler": "HeartAlert"}]}
//       ],
//       "transitions": [
//         {"from": "Idle", "to": "Kiss", "conditions": ["Kiss"], "duration": 0.25},
//         {"from": "Kiss", "to": "Idle", "exitTime": 1.0},
//         {"from": "Any", "to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]}
//       ]
//     } ]
//   }
//
// A controller with one layer may give "defaultState", "states" and "transitions" at the top level
// instead of "layers". Times are seconds of the state's own clock; pose paths are child paths from
// the animator's object ("" is the object itself), rotations Euler degrees, positions local units.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/reflection.h"

namespace vh {

class Content;

enum class AnimatorParameterType : std::uint8_t { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimatorCondition {
  // If: trigger set or bool true; IfNot: bool false; the others compare a float or int parameter.
  enum class Mode : std::uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };
  int parameter = 0;  // index into AnimatorController::parameters
  Mode mode = Mode::If;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // state index in the layer, or kAnyState
  int to = 0;
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1.0f;   // normalized time of the source state
  float duration = 0.0f;   // s of cross-fade; 0 switches at once
  float offset = 0.0f;     // normalized start time of the destination
  bool canTransitionToSelf = false;  // for Any State transitions
};

struct AnimationEventDef {
  float time = 0.0f;  // s into the state
  std::string handler;
  HandlerArg arg;
};

struct JointKey {
  float time = 0.0f;  // s into the state
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
};

struct JointTrack {
  int joint = 0;  // index into AnimatorController::joints
  bool hasPosition = false;
  bool hasRotation = false;
  std::vector<JointKey> keys;  // by time; one key is a still pose

  // Local position and rotation at time t (s, already wrapped or clamped into the state).
  void Sample(float t, glm::vec3& position, glm::quat& rotation) const;
};

struct AnimatorStateDef {
  std::string name;
  float duration = 1.0f;  // s at speed 1
  bool loop = false;
  float speed = 1.0f;
  int speedParameter = -1;  // float parameter multiplying the speed, or -1
  std::vector<AnimationEventDef> events;  // sorted by time
  std::vector<JointTrack> tracks;
  std::vector<int> trackOfJoint;  // per controller joint: index into tracks, or -1
  glm::vec3 rootVelocity{0.0f};   // local units per second of root motion
  float rootAngularVelocity = 0.0f;  // degrees per second about the object's up axis
  // Derived when the controller is built:
  bool still = true;                   // no track has more than one key: the pose is the same at any time
  std::vector<int> transitionsFrom;    // indices into the layer's transitions from this state, in order
};

struct AnimatorLayerDef {
  std::string name;
  float defaultWeight = 1.0f;  // the base layer always counts as 1
  int defaultState = 0;
  std::vector<AnimatorStateDef> states;
  std::vector<AnimatorTransition> transitions;  // in evaluation order
  std::vector<int> anyStateTransitions;         // derived: indices of the Any State ones, in order

  [[nodiscard]] int FindState(std::string_view state) const;
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayerDef> layers;  // at least one
  std::vector<std::string> joints;       // every pose path any state animates
  static constexpr std::uint8_t kPositionChannel = 1;
  static constexpr std::uint8_t kRotationChannel = 2;
  std::vector<std::uint8_t> jointChannels;  // per joint: the channels some state animates

  [[nodiscard]] int FindParameter(std::string_view parameter) const;

  // Builds a controller from its JSON; throws ContentError("FILE: /place: what").
  static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& j, std::string name,
                                                            const std::string& fileForMessages);
  // Reads content/animators/NAME.json of the given content.
  static std::shared_ptr<const AnimatorController> Load(const Content& content, std::string_view name);
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

// The "controller" field: a controller name (its file under animators/), an inline controller, or null.
template <>
struct Codec<AnimatorControllerPtr> {
  static std::string TypeName() { return "AnimatorController"; }
  static void Load(AnimatorControllerPtr& v, const nlohmann::json& j, LoadContext& ctx);
  static std::string Text(const AnimatorControllerPtr& v) { return v ? v->name : "null"; }
  static void Parse(AnimatorControllerPtr& v, std::string_view s);
};

}  // namespace vh
