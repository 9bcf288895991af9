#pragma once
// A waypoint path follower: moves its object along a route of waypoints at a steady speed.
//
// - The route is data: world positions in order, each with a wait (seconds spent there before
//   going on) and a route message (an operation called by name on the object's components when it
//   gets there: the first component whose type registers an operation of that name with no
//   arguments answers; a message nobody answers is an error line). Messages come before the wait.
// - Loop modes: None stops at the last waypoint; Loop goes on from the last to the first; PingPong
//   turns back at either end. The follower starts with its first frame (Start), at its object's
//   place, heading for `startPoint`; with `moveToPath` it is put on that waypoint first instead.
//   It faces its way (heading only) while it moves.
// - Walk and idle clips (optional) are cross-faded on the object's AnimationPlayer (its own or the
//   first below it): walk while moving, idle while waiting and once stopped.
// - Reaching the last waypoint without looping ends the motion and plays the idle clip; an engine
//   (`Isengine`) then calls Stop on every follower among the children of its own parent (its
//   siblings and itself), so the wagons of its train stop with it. Stop ends the movement at once
//   and for good: pending waits and the motion are cancelled and the idle clip is played (again,
//   when it was already stopped). It moves on game time, in Update.
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/reflect.h"

namespace ds {

enum class PathLoop { None = 0, Loop = 1, PingPong = 2 };

struct PathWaypoint {
  Vector3 position{0, 0, 0};
  /// Seconds spent at the waypoint before going on.
  float wait = 0;
  /// An operation called on the object's components on arrival; empty for none.
  std::string message;
};

class PathFollower final : public Component {
  DS_COMPONENT(PathFollower)
 public:
  std::vector<PathWaypoint> waypoints;
  /// World units per second.
  float speed = 5;
  PathLoop loopType = PathLoop::None;
  /// The waypoint it first heads for.
  int startPoint = 0;
  /// Put the object on startPoint when it starts, instead of driving there from where it stands.
  bool moveToPath = false;
  std::string walkClip;
  std::string idleClip;
  /// The engine of a train: at the end of a route without looping it stops its whole train.
  bool Isengine = false;

  void Start() override;
  void Update() override;

  /// Ends the movement at once and for good and plays the idle clip.
  void Stop();

  bool isMoving() const { return moving_ && !stopped_ && waitLeft_ <= 0; }
  bool stopped() const { return stopped_; }
  /// The waypoint it is heading for (or waiting at).
  int currentPoint() const { return current_; }
  /// Times the idle clip was asked for (stops and waits), for checks.
  int idleCount() const { return idlePlays_; }

  static void Reflect(TypeBuilder<PathFollower>& t);

 private:
  void Arrive();
  void Advance();
  void EndOfRoute();
  void PlayIdle();
  void PlayWalk();
  void Animate(const std::string& clip);
  void SendRouteMessage(const std::string& op);

  bool moving_ = false;
  bool stopped_ = false;
  int current_ = 0;
  int direction_ = 1;
  float waitLeft_ = 0;
  int idlePlays_ = 0;
};

}  // namespace ds
