/*
 * Runs path followers on simulated frames of a sixtieth of a second and checks where they are,
 * which clip plays and which messages arrive. Waypoints usually lie 10 apart and the speed is 10,
 * so a follower covers one leg in a second and elapsed time reads directly as distance. Each test
 * builds its routes with the fixture's helper, changes waits, messages or loop modes before the
 * first frame, then advances the engine and looks at the result. Time adds up within a test, so
 * each check depends on the seconds run before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/path_follower.h"
#include "platform/math.h"
#include "platform/reflect.h"

namespace ds {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Answers the route message "Honk".
class Horn final : public Component {
  DS_COMPONENT(Horn)
 public:
  int honks = 0;
  void Honk() { ++honks; }
  // Route messages are matched by operation name, so Honk has to be registered under the very text
  // the waypoint carries.
  static void Reflect(TypeBuilder<Horn>& t) { t.Op("Honk", &Horn::Honk); }
};

class PathFollowerTest : public ::testing::Test {
 protected:
  Engine engine;

  void SetUp() override { TypeRegistry::Register<Horn>(); }

  // Waypoints 10 apart along +x from the origin.
  PathFollower* Follower(const std::string& name, int points, PathLoop loop, GameObject* parent = nullptr) {
    GameObject* o = engine.CreateObject(name, parent);
    auto* f = o->AddComponent<PathFollower>();
    // The three values are position, wait in seconds and message; a wait of 0 and an empty message
    // make a plain waypoint.
    for (int i = 0; i < points; ++i) f->waypoints.push_back({{10.f * i, 0, 0}, 0, ""});
    f->speed = 10;
    f->loopType = loop;
    f->moveToPath = true;
    return f;
  }
  // Adding 0.5 rounds to the nearest frame, as the division may fall just short of a whole number
  // and the cast would then lose a frame. 1.5 s gives 90 frames.
  void Seconds(double s) { engine.RunFrames(static_cast<int>(s / kFrame + 0.5), kFrame); }
  static float X(const PathFollower* f) { return f->transform().position().x; }
};

TEST_F(PathFollowerTest, LoopModesDecideWhatComesAfterTheLastWaypoint) {
  // Round a corner: (0, 0, 0) -> (10, 0, 0) -> (10, 0, 10).
  std::vector<PathFollower*> all;
  for (PathLoop loop : {PathLoop::None, PathLoop::Loop, PathLoop::PingPong}) {
    PathFollower* f = Follower(std::string("f").append(std::to_string(static_cast<int>(loop))), 3, loop);
    f->waypoints[2].position = {10, 0, 10};
    all.push_back(f);
  }
  PathFollower *once = all[0], *loop = all[1], *pingPong = all[2];
  // Of the 15 units, 10 lead to the corner and 5 lead on along z, hence "10 0 5".
  Seconds(1.5);  // 15 units along, each the same way
  for (PathFollower* f : all) EXPECT_EQ(FormatVector(f->transform().position()), "10 0 5") << f->name();
  EXPECT_NEAR(once->transform().eulerAngles().y, 0, 0.01f);
  // Now 25 units in all on a route of 20: the follower without a loop has stopped at the end, the
  // other two are 5 units into their next leg.
  Seconds(1);
  EXPECT_EQ(FormatVector(once->transform().position()), "10 0 10");
  EXPECT_FALSE(once->isMoving());
  // The loop cuts back to the first waypoint (heading 225), the ping-pong turns round (180).
  EXPECT_NEAR(loop->transform().position().x, 10 - 5 / std::sqrt(2.f), 0.2f);
  // The way back to the origin is diagonal, so 5 units take 5 / sqrt(2), about 3.54, off both x
  // and z and leave about 6.46.
  EXPECT_NEAR(loop->transform().position().z, 10 - 5 / std::sqrt(2.f), 0.2f);
  EXPECT_NEAR(loop->transform().eulerAngles().y, 225, 0.01f);
  EXPECT_EQ(FormatVector(pingPong->transform().position()), "10 0 5");
  EXPECT_NEAR(pingPong->transform().eulerAngles().y, 180, 0.01f);
  // currentPoint is the waypoint being headed for: the first for the loop, the corner for the
  // ping-pong.
  EXPECT_EQ(loop->currentPoint(), 0);
  EXPECT_EQ(pingPong->currentPoint(), 1);
  Seconds(10);
  EXPECT_EQ(FormatVector(once->transform().position()), "10 0 10");
}

TEST_F(PathFollowerTest, WaitsAndRouteMessagesAtWaypoints) {
  PathFollower* bus = Follower("bus", 3, PathLoop::None);
  Horn* horn = bus->gameObject()->AddComponent<Horn>();
  bus->waypoints[1].wait = 2;
  bus->waypoints[1].message = "Honk";
  bus->waypoints[2].message = "Nobody";
  // Arrival is at 1 s, so this is 0.2 s into the wait of 2 s.
  Seconds(1.2);
  EXPECT_NEAR(X(bus), 10, 1e-4);
  EXPECT_EQ(horn->honks, 1);  // on arrival, before the wait
  EXPECT_FALSE(bus->isMoving());
  Seconds(1.5);
  EXPECT_NEAR(X(bus), 10, 1e-4);
  Seconds(1);
  EXPECT_NEAR(X(bus), 17, 0.5f);  // the wait ended at 3 s, 0.7 s ago
  EXPECT_EQ(horn->honks, 1);
  // The last waypoint is reached at about 4 s; its message has no matching operation, which is
  // logged and does not stop the run.
  Seconds(2);
  EXPECT_TRUE(LogCapture::Contains("PathFollower on bus: nothing answers the route message Nobody"));
}

TEST_F(PathFollowerTest, StopIsForGoodAndPlaysTheIdleClipEachTime) {
  PathFollower* car = Follower("car", 4, PathLoop::Loop);
  auto* player = car->gameObject()->AddComponent<AnimationPlayer>();
  player->AddClip("Drive", 1);
  player->AddClip("Park", 1);
  car->walkClip = "Drive";
  car->idleClip = "Park";
  car->waypoints[1].wait = 5;
  Seconds(0.5);
  EXPECT_EQ(player->currentClip(), "Drive");
  Seconds(0.6);  // waiting at the second waypoint
  EXPECT_EQ(player->currentClip(), "Park");
  car->Stop();
  const int idles = car->idleCount();
  // The wait would have ended at about 6 s, and this runs to about 11 s, well past it.
  Seconds(10);
  EXPECT_NEAR(X(car), 10, 1e-4);  // the pending wait never ends into motion
  EXPECT_TRUE(car->stopped());
  car->Stop();
  // The second Stop counts one more idle although the follower was already stopped.
  EXPECT_EQ(car->idleCount(), idles + 1);
  EXPECT_EQ(player->currentClip(), "Park");
}

TEST_F(PathFollowerTest, AnEngineAtTheEndOfItsRouteStopsItsTrain) {
  struct Case {
    const char* what;
    PathLoop loop;
    bool wagonsStop;
  };
  for (const Case& c : {Case{"no looping", PathLoop::None, true}, Case{"looping", PathLoop::Loop, false}}) {
    SCOPED_TRACE(c.what);
    GameObject* train = engine.CreateObject("train");
    // Two waypoints give the engine a route of 10 units, finished after 1 s, while the wagon has
    // 40 units of track and would still be moving at 1.5 s.
    PathFollower* engineCar = Follower("engine", 2, c.loop, train);
    engineCar->Isengine = true;
    // The wagons run the same route further back, on a longer track.
    PathFollower* wagon = Follower("wagon", 5, c.loop, train);
    wagon->moveToPath = false;
    wagon->transform().localPosition = {-8, 0, 0};
    GameObject* freight = engine.CreateObject("freight", train);  // no follower: left alone
    // A follower outside the train keeps going.
    PathFollower* other = Follower("other", 5, PathLoop::None);
    Seconds(1.5);
    EXPECT_EQ(wagon->stopped(), c.wagonsStop);
    EXPECT_EQ(engineCar->stopped(), c.wagonsStop);
    EXPECT_FALSE(other->stopped());
    const float wagonX = X(wagon);
    Seconds(1);
    // Exact equality is meant: a stopped wagon must not move at all.
    if (c.wagonsStop) EXPECT_EQ(X(wagon), wagonX);
    else EXPECT_GT(X(wagon), wagonX);
    EXPECT_TRUE(freight->activeSelf());
    engine.Destroy(train);
    engine.Destroy(other->gameObject());
    // Runs a single frame so that the destroyed objects are dealt with before the next row builds
    // its own train.
    Seconds(kFrame);
  }
}

}  // namespace
}  // namespace ds
