/*
 * Drives an object along a path by keeping a distance from its start and turning that into a
 * transform in Place. Update calls Advance, which steps the distance, resolves the path's ends,
 * places the object and then raises the end events. SetPercent sets the same distance directly and
 * raises none.
 */
#include "platform/path/path_follower.h"

#include <cmath>

#include "platform/core/math.h"
#include "platform/core/reflection.h"

namespace vh {
namespace {

constexpr int kMaxLapsPerFrame = 16;  // a tiny looped path and a huge step raise its event at most this often

}  // namespace

void PathFollower::Start() {
  SetPercent(startPercent);
  if (followOnStart) StartFollowing();
}

void PathFollower::StartFollowing() {
  // Reset before SetPercent, because Place reads the direction to choose the heading.
  direction_ = 1.0f;
  SetPercent(startPercent);
  following_ = true;
}

void PathFollower::Pause() { following_ = false; }

void PathFollower::Resume() { following_ = true; }

void PathFollower::SetPercent(float p) {
  WaypointPath* w = path.get();
  float length = w ? w->PathLength() : 0.0f;
  distance_ = math::Clamp01(p) * length;
  Place();
}

float PathFollower::percent() const {
  WaypointPath* w = path.get();
  float length = w ? w->PathLength() : 0.0f;
  // A missing or zero-length path reads 0 instead of dividing by zero.
  return length > 0.0f ? distance_ / length : 0.0f;
}

void PathFollower::Place() {
  WaypointPath* w = path.get();
  if (!w) return;
  transform().SetPosition(w->EvaluatePositionAtUnit(distance_, PathPositionUnits::Distance));
  if (applyRotation) {
    float heading = speed * direction_ < 0.0f ? -1.0f : 1.0f;  // face the way it travels
    glm::vec3 tangent = w->EvaluateTangentAtUnit(distance_, PathPositionUnits::Distance) * heading;
    transform().SetRotation(math::LookRotation(tangent, {0, 1, 0}));
  }
}

void PathFollower::Advance(float dt) {
  WaypointPath* w = path.get();
  if (!following_ || !w || dt <= 0.0f) return;
  float length = w->PathLength();
  // Written as a negation so that a NaN length is refused too.
  if (!(length > 0.0f)) return;
  float v = speed * direction_;
  if (v == 0.0f) return;
  // Stopped at an end earlier and resumed towards it: nothing to travel, nothing to announce.
  if (endBehaviour == PathEndBehaviour::Stop && ((v > 0.0f && distance_ >= length) || (v < 0.0f && distance_ <= 0.0f))) {
    following_ = false;
    return;
  }
  // With length 10, distance 9 and a step of 14, d is 23. Loop takes it to 13, then 3, and counts
  // two ends; PingPong takes it to -3, then 3, and counts one end and one beginning.
  float d = distance_ + v * dt;
  int ends = 0, beginnings = 0;
  for (int lap = 0; lap < kMaxLapsPerFrame; ++lap) {
    bool atEnd = v > 0.0f && d >= length;
    bool atStart = v < 0.0f && d <= 0.0f;
    if (!atEnd && !atStart) break;
    (atEnd ? ends : beginnings) += 1;
    if (endBehaviour == PathEndBehaviour::Stop) {
      d = atEnd ? length : 0.0f;
      following_ = false;
      break;
    }
    if (endBehaviour == PathEndBehaviour::Loop) {
      d = atEnd ? d - length : d + length;
    } else {  // PingPong: the overshoot is travelled back the other way
      d = atEnd ? 2.0f * length - d : -d;
      direction_ = -direction_;
      // v must flip with direction_, since the next lap's tests read v to tell which end was
      // passed.
      v = -v;
    }
  }
  // If the lap limit ran out, d may still lie outside the path; the clamp keeps distance_ valid.
  distance_ = math::Clamp(d, 0.0f, length);
  Place();
  // Raised after the object is in place, so a handler sees where the follower ended up.
  for (int i = 0; i < ends; ++i) onEndReached.Invoke();
  // Beginnings follow all the ends, whatever order the laps met them in.
  for (int i = 0; i < beginnings; ++i) onBeginningReached.Invoke();
}

void PathFollower::Update() { Advance(static_cast<float>(runtime().clock().deltaTime)); }

void RegisterPathFollower() {
  auto& r = TypeRegistry::Get();
  r.Register<PathFollower>("PathFollower")
      .Field("path", &PathFollower::path)
      .Field("speed", &PathFollower::speed)
      .Field("startPercent", &PathFollower::startPercent)
      .Field("endBehaviour", &PathFollower::endBehaviour)
      .Field("followOnStart", &PathFollower::followOnStart)
      .Field("applyRotation", &PathFollower::applyRotation)
      .Field("onEndReached", &PathFollower::onEndReached)
      .Field("onBeginningReached", &PathFollower::onBeginningReached)
      .Property("percent", [](PathFollower& f) { return f.percent(); })
      .Property("distance", [](PathFollower& f) { return f.distance(); })
      .Property("isFollowing", [](PathFollower& f) { return f.isFollowing(); })
      .Handler("StartFollowing", &PathFollower::StartFollowing)
      .Handler("Pause", &PathFollower::Pause)
      .Handler("Resume", &PathFollower::Resume);
}

}  // namespace vh
