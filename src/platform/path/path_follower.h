#pragma once
// A path follower: moves its object along a WaypointPath at `speed` units of distance a second once
// started, in the update pass. StartFollowing begins from `startPercent`; Pause stops it where it is
// and Resume continues from there (Resume on a follower never started begins from where it stands
// on the path). At the end of the path it stops, loops back to the start or turns round
// (endBehaviour); onEndReached runs each time it reaches the end, onBeginningReached each time a
// ping-pong run (or a negative speed) reaches the start. The object is put on the path at its start
// position when the follower starts its life.
#include "platform/core/events.h"
#include "platform/path/waypoint_path.h"

namespace vh {

enum class PathEndBehaviour : std::uint8_t { Stop, Loop, PingPong };

template <>
struct EnumNames<PathEndBehaviour> {
  static constexpr std::pair<const char*, int> list[] = {{"Stop", 0}, {"Loop", 1}, {"PingPong", 2}};
  static constexpr const std::pair<const char*, int>* names = list;
  static constexpr int count = 3;
};

class PathFollower : public Component {
 public:
  Ref<WaypointPath> path;
  float speed = 1.0f;         // units of distance per second; negative runs backwards
  float startPercent = 0.0f;  // 0..1, where StartFollowing begins
  PathEndBehaviour endBehaviour = PathEndBehaviour::Stop;
  bool followOnStart = false;  // start moving by itself when the component starts
  bool applyRotation = true;   // face along the path
  EventList onEndReached;
  EventList onBeginningReached;

  void StartFollowing();
  void Pause();
  void Resume();
  // Jumps to a fraction of the path (0..1) and places the object; keeps following or not.
  void SetPercent(float percent);

  [[nodiscard]] bool isFollowing() const { return following_; }
  [[nodiscard]] float percent() const;
  [[nodiscard]] float distance() const { return distance_; }  // units from the path's start

  // Advances by dt seconds (Update does this with the frame time).
  void Advance(float dt);

  void Start() override;
  void Update() override;

 private:
  void Place();
  float distance_ = 0.0f;
  float direction_ = 1.0f;  // -1 on the way back of a ping-pong
  bool following_ = false;
};

// Registers PathFollower with the type registry.
void RegisterPathFollower();

}  // namespace vh
