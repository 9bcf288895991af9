/*
 * Moves an object along its waypoints by spending a distance budget each frame. Start picks the
 * first target, and Update then drives everything: it counts down a wait, walks towards the target
 * and hands each arrival to Arrive. That sends the route message, then ends the route, begins a
 * wait or lets Advance choose the next index. moving_, stopped_ and waitLeft_ are the shared state
 * that Update checks again after each of these calls, since any of them may halt the follower.
 */
#include "platform/path_follower.h"

#include <algorithm>
#include <cmath>

#include "platform/animation.h"
#include "platform/log.h"

namespace ds {
namespace {
[[maybe_unused]] const bool kRegistered = (TypeRegistry::Register<PathFollower>(), true);
}  // namespace

void PathFollower::Start() {
  if (waypoints.empty()) return;
  // Needs the non-empty check above, as the upper bound would otherwise be -1. With 3 waypoints a
  // startPoint of 7 becomes 2.
  current_ = std::clamp(startPoint, 0, static_cast<int>(waypoints.size()) - 1);
  if (moveToPath) transform().SetPosition(waypoints[static_cast<std::size_t>(current_)].position);
  moving_ = true;
  PlayWalk();
}

void PathFollower::Update() {
  if (!moving_ || stopped_) return;
  float dt = static_cast<float>(engine().deltaTime());
  if (waitLeft_ > 0) {
    waitLeft_ -= dt;
    if (waitLeft_ > 0) return;
    // The wait may end mid-frame; the rest of the frame is spent moving.
    dt = -waitLeft_;
    // With 0.01 s left and a 0.016 s frame, waitLeft_ reaches -0.006, so 0.006 s goes to moving.
    waitLeft_ = 0;
    Advance();
    // A route of one waypoint ends in Advance, even when it loops.
    if (!moving_ || stopped_) return;
    PlayWalk();
  }
  float budget = speed * dt;
  // A fast follower may pass several close waypoints in one frame.
  for (int guard = 0; guard < 64 && budget > 0 && moving_ && !stopped_ && waitLeft_ <= 0; ++guard) {
    const Vector3 at = transform().position();
    const Vector3 to = waypoints[static_cast<std::size_t>(current_)].position;
    const Vector3 gap = to - at;
    const float distance = glm::length(gap);
    // A purely vertical gap has no heading, so the old one is kept. A gap along +x gives 90
    // degrees.
    if (distance > 1e-6f && (gap.x != 0 || gap.z != 0))
      transform().SetEulerAngles({0, glm::degrees(std::atan2(gap.x, gap.z)), 0});
    if (distance > budget) {
      transform().SetPosition(at + gap * (budget / distance));
      return;
    }
    transform().SetPosition(to);
    // Coincident waypoints use up no budget, so on a looping route the guard count is what ends
    // the loop.
    budget -= distance;
    Arrive();
  }
}

void PathFollower::Arrive() {
  const PathWaypoint& here = waypoints[static_cast<std::size_t>(current_)];
  if (!here.message.empty()) SendRouteMessage(here.message);
  if (stopped_) return;  // the message may have stopped it
  // Tested before the wait, so a wait on the last waypoint of a non-looping route has no effect.
  const bool last = loopType == PathLoop::None && current_ == static_cast<int>(waypoints.size()) - 1;
  if (last) {
    EndOfRoute();
    return;
  }
  if (here.wait > 0) {
    waitLeft_ = here.wait;
    PlayIdle();
    return;
  }
  Advance();
}

void PathFollower::Advance() {
  const int n = static_cast<int>(waypoints.size());
  if (n <= 1) {
    EndOfRoute();
    return;
  }
  switch (loopType) {
    case PathLoop::None: current_ = std::min(current_ + 1, n - 1); break;
    case PathLoop::Loop: current_ = (current_ + 1) % n; break;
    case PathLoop::PingPong:
      // With 3 waypoints, index 2 going up would reach 3, so the direction flips and the next
      // index is 1.
      if (current_ + direction_ < 0 || current_ + direction_ >= n) direction_ = -direction_;
      current_ += direction_;
      break;
  }
}

// Leaves stopped_ false unless the follower is an engine, whose own Stop then counts a second idle
// play.
void PathFollower::EndOfRoute() {
  moving_ = false;
  PlayIdle();
  if (!Isengine) return;
  GameObject* train = gameObject()->parent();
  if (!train) {
    Stop();
    return;
  }
  // Copied first: a follower's Stop may not change the tree, but the walk must not depend on it.
  const std::vector<GameObject*> cars = train->children();
  for (GameObject* car : cars)
    if (auto* follower = car->GetComponent<PathFollower>()) follower->Stop();
}

void PathFollower::Stop() {
  stopped_ = true;
  moving_ = false;
  waitLeft_ = 0;
  PlayIdle();
}

void PathFollower::PlayIdle() {
  // Counted even when there is no clip or player.
  ++idlePlays_;
  Animate(idleClip);
}

void PathFollower::PlayWalk() { Animate(walkClip); }

void PathFollower::Animate(const std::string& clip) {
  if (clip.empty()) return;
  if (auto* player = gameObject()->GetComponentInChildren<AnimationPlayer>(true)) player->CrossFade(clip);
}

void PathFollower::SendRouteMessage(const std::string& op) {
  for (const auto& c : gameObject()->components()) {
    if (c->destroyed()) continue;
    const TypeInfo* type = TypeRegistry::Find(c->TypeName());
    const OpInfo* call = type ? type->Op(op) : nullptr;
    // An operation that takes arguments is passed over and the search goes on to later components.
    if (call && call->arity == 0) {
      call->call(c.get(), {});
      return;
    }
  }
  Debug::LogError("PathFollower on " + gameObject()->name + ": nothing answers the route message " + op);
}

void PathFollower::Reflect(TypeBuilder<PathFollower>& t) {
  using P = PathFollower;
  t.Field("speed", &P::speed)
      .Field("loopType", &P::loopType)
      .Field("startPoint", &P::startPoint)
      .Field("moveToPath", &P::moveToPath)
      .Field("walkClip", &P::walkClip)
      .Field("idleClip", &P::idleClip)
      .Field("Isengine", &P::Isengine)
      .Computed("isMoving", [](const P& p) { return p.isMoving(); })
      .Computed("stopped", [](const P& p) { return p.stopped(); })
      .Computed("currentPoint", [](const P& p) { return p.currentPoint(); })
      .Computed("idleCount", [](const P& p) { return p.idleCount(); })
      .Computed("waypointCount", [](const P& p) { return static_cast<int>(p.waypoints.size()); });
  t.Op("Stop", &P::Stop);
}

}  // namespace ds
