#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/navigation.h"

namespace ds {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWater = 3;

// A 100 x 100 ground with a wall across the middle (open at both ends) and a pond in one corner.
class NavigationTest : public ::testing::Test {
 protected:
  Engine engine;
  NavigationSystem& nav = NavigationSystem::Ensure(engine);

  void SetUp() override {
    NavMeshSource source;
    source.groundMin = {-50, 0, -50};
    source.groundMax = {50, 0, 50};
    source.boxes.push_back({{0, 1, 0}, {60, 2, 2}, 0, NavMesh::kNotWalkable});
    source.boxes.push_back({{35, 0, 35}, {20, 1, 20}, 0, kWater});
    std::string error;
    ASSERT_TRUE(nav.Build(source, {}, error)) << error;
  }

  NavMeshAgent* Agent(const std::string& name, Vector3 at) {
    GameObject* o = engine.CreateObject(name);
    o->transform.localPosition = at;
    auto* agent = o->AddComponent<NavMeshAgent>();
    agent->speed = 5;
    agent->acceleration = 20;
    return agent;
  }

  void Seconds(double s) { engine.RunFrames(static_cast<int>(s / kFrame + 0.5), kFrame); }

  void Camera(Vector3 at) {
    GameObject* eye = engine.CreateObject("Main Camera");
    eye->tag = "MainCamera";
    eye->transform.localPosition = at;
    eye->AddComponent<ds::Camera>();
  }

  // Frames until the agent stands at its destination, and in how many of them its object moved.
  struct Walk {
    int frames = 0, moved = 0;
    float westmost = 0;
  };
  Walk WalkTo(NavMeshAgent* agent, Vector3 to, int limit) {
    Walk w;
    EXPECT_TRUE(agent->SetDestination(to));
    Vector3 was = agent->transform().position();
    while (w.frames < limit && glm::distance(agent->transform().position(), to) > 0.3f) {
      engine.Frame(kFrame);
      ++w.frames;
      const Vector3 now = agent->transform().position();
      w.moved += now != was;
      w.westmost = std::min(w.westmost, now.x);
      was = now;
    }
    return w;
  }

  static float PathLength(const std::vector<Vector3>& corners) {
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
    return length;
  }
};

TEST_F(NavigationTest, PathsGoAroundCutOutsAndAreasFollowTheMask) {
  std::vector<Vector3> corners;
  ASSERT_EQ(nav.CalculatePath({0, 0, -10}, {0, 0, 10}, NavMesh::AllAreas, corners), NavPathStatus::Complete);
  // Straight through would be 20; round the end of the 60-long wall is about 2 x hypot(30, 10).
  EXPECT_GT(PathLength(corners), 60);
  EXPECT_LT(PathLength(corners), 70);
  EXPECT_NEAR(corners.front().z, -10, 0.3f);
  EXPECT_NEAR(corners.back().z, 10, 0.3f);

  // The pond is walkable only by masks that allow its area; the ground is area 0 (mask 1).
  NavMeshHit hit;
  ASSERT_TRUE(nav.SamplePosition({35, 0, 35}, hit, 2, NavMesh::AllAreas));
  EXPECT_EQ(hit.area, kWater);
  EXPECT_NEAR(hit.distance, 0, 0.3f);
  ASSERT_TRUE(nav.SamplePosition({35, 0, 35}, hit, 15, 1));
  EXPECT_EQ(hit.area, NavMesh::kWalkable);
  EXPECT_GT(hit.distance, 9.5f);  // the nearest dry ground is the pond's edge, 10 away
  EXPECT_FALSE(nav.SamplePosition({35, 0, 35}, hit, 5, 1));
  EXPECT_FALSE(hit.hit);
  // Inside the wall nothing is walkable, and off the ground there is no mesh at all.
  EXPECT_FALSE(nav.SamplePosition({10, 0, 0}, hit, 1, NavMesh::AllAreas));
  EXPECT_FALSE(nav.SamplePosition({200, 0, 0}, hit, 10, NavMesh::AllAreas));
  EXPECT_EQ(nav.CalculatePath({0, 0, -10}, {200, 0, 0}, NavMesh::AllAreas, corners), NavPathStatus::Invalid);
}

TEST_F(NavigationTest, AgentWalksItsPathAtItsSpeedAndStopsAtTheEnd) {
  NavMeshAgent* agent = Agent("walker", {-20, 0, -20});
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({-20, 0, 20}));
  EXPECT_TRUE(agent->hasPath());
  Seconds(1);
  const Vector3 v = agent->velocity();
  EXPECT_NEAR(glm::length(v), 5, 0.05f);  // 20 units/s² reaches 5 units/s within a second
  // Its object turns towards where it goes (heading grows from +z towards +x).
  const float heading = glm::degrees(std::atan2(v.x, v.z));
  float faced = agent->transform().eulerAngles().y;
  if (faced > 180) faced -= 360;
  EXPECT_NEAR(faced, heading, 5);
  // The wall stands in the way: the agent goes round its end, past x = -30.
  float westmost = 0;
  for (int i = 0; i < 20 * 60; ++i) {
    engine.Frame(kFrame);
    westmost = std::min(westmost, agent->transform().position().x);
  }
  EXPECT_LT(westmost, -30);
  EXPECT_NEAR(glm::distance(agent->transform().position(), Vector3(-20, 0, 20)), 0, 0.5f);
  EXPECT_LT(glm::length(agent->velocity()), 0.1f);
}

TEST_F(NavigationTest, StoppingDistanceEndsThePathEarly) {
  NavMeshAgent* agent = Agent("stopper", {-40, 0, -20});
  agent->stoppingDistance = 5;
  ASSERT_TRUE(agent->SetDestination({-10, 0, -20}));
  Seconds(10);
  EXPECT_FALSE(agent->hasPath());
  const float left = glm::distance(agent->transform().position(), Vector3(-10, 0, -20));
  EXPECT_GT(left, 4);
  EXPECT_LE(left, 5.5f);
}

TEST_F(NavigationTest, MovedObjectTakesItsAgentAlongAndSwitchedOffAgentsStay) {
  NavMeshAgent* agent = Agent("walker", {-20, 0, -20});
  ASSERT_TRUE(agent->SetDestination({-20, 0, -40}));
  Seconds(0.5);
  // Game code puts it elsewhere: it keeps its destination from there.
  agent->transform().localPosition = {20, 0, -20};
  Seconds(0.1);
  EXPECT_NEAR(agent->transform().position().x, 20, 1);
  Seconds(15);
  EXPECT_NEAR(glm::distance(agent->transform().position(), Vector3(-20, 0, -40)), 0, 0.5f);

  // Switched off it stands still and leaves the crowd; on again it has no destination.
  ASSERT_TRUE(agent->SetDestination({-20, 0, -20}));
  agent->SetEnabled(false);
  const Vector3 held = agent->transform().position();
  Seconds(2);
  EXPECT_EQ(agent->transform().position(), held);
  EXPECT_EQ(nav.activeAgents(), 0);
  agent->SetEnabled(true);
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  Seconds(1);
  EXPECT_NEAR(glm::distance(agent->transform().position(), held), 0, 0.01f);
}

TEST_F(NavigationTest, AgentsOffTheMeshStayPutAndGameTimeDrivesThem) {
  NavMeshAgent* lost = Agent("lost", {300, 0, 300});
  EXPECT_FALSE(lost->isOnNavMesh());
  EXPECT_FALSE(lost->SetDestination({0, 0, -20}));
  NavMeshAgent* agent = Agent("walker", {-20, 0, -20});
  ASSERT_TRUE(agent->SetDestination({-20, 0, -40}));
  engine.SetTimeScale(0);
  Seconds(2);
  EXPECT_NEAR(agent->transform().position().z, -20, 0.01f);
  engine.SetTimeScale(1);
  Seconds(1);
  EXPECT_LT(agent->transform().position().z, -21);
  EXPECT_EQ(lost->transform().position(), Vector3(300, 0, 300));
}

// Far from the camera an agent steps every fourth frame by four frames' way: it takes the same
// way round the wall and arrives when it would have, within a step.
TEST_F(NavigationTest, AgentsFarFromTheCameraStepInTurnsAndKeepTheirWay) {
  NavMeshAgent* near = Agent("near", {-20, 0, -20});
  const Walk everyFrame = WalkTo(near, {-20, 0, 20}, 30 * 60);
  EXPECT_EQ(everyFrame.moved, everyFrame.frames);
  engine.Destroy(near->gameObject());
  Camera({0, 10, 250});
  NavMeshAgent* far = Agent("far", {-20, 0, -20});
  const Walk inTurns = WalkTo(far, {-20, 0, 20}, 30 * 60);
  EXPECT_LT(inTurns.westmost, -30);
  EXPECT_NEAR(inTurns.frames, everyFrame.frames, 4);
  EXPECT_NEAR(inTurns.moved, inTurns.frames / 4.0, 2);
  Seconds(2);
  EXPECT_NEAR(glm::distance(far->transform().position(), Vector3(-20, 0, 20)), 0, 0.3f);
  EXPECT_LT(glm::length(far->velocity()), 0.1f);
}

// Walking towards the camera it steps every frame again once within 90 units, without a jump.
TEST_F(NavigationTest, AnAgentComingNearTheCameraStepsEveryFrameAgain) {
  Camera({-20, 5, 120});
  NavMeshAgent* agent = Agent("walker", {-20, 0, -20});
  ASSERT_TRUE(agent->SetDestination({-20, 0, 45}));
  const Vector3 eye{-20, 5, 120};
  int frames = 0;
  while (glm::distance(agent->transform().position(), eye) > 85 && frames++ < 30 * 60) engine.Frame(kFrame);
  ASSERT_LT(frames, 30 * 60);
  for (int i = 0; i < 30; ++i) {
    const Vector3 was = agent->transform().position();
    engine.Frame(kFrame);
    const float step = glm::distance(agent->transform().position(), was);
    EXPECT_GT(step, 0) << "frame " << i;
    EXPECT_LT(step, 5 * kFrame * 1.01f) << "frame " << i;
  }
  Seconds(5);
  EXPECT_NEAR(glm::distance(agent->transform().position(), Vector3(-20, 0, 45)), 0, 0.3f);
}

// The crowds grow as agents come (each starts small), up to the settings' limit.
TEST_F(NavigationTest, ManyAgentsAllWalkAndTheLimitHolds) {
  NavMeshBuildSettings settings;
  settings.maxAgents = 40;
  NavMeshSource source;
  source.groundMin = {-50, 0, -50};
  source.groundMax = {50, 0, 50};
  std::string error;
  ASSERT_TRUE(nav.Build(source, settings, error)) << error;
  Camera({0, 10, -160});  // the south rows are far, the north ones near
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 40; ++i) {
    std::string name = "walker ";
    name += std::to_string(i);
    NavMeshAgent* a = Agent(name, {-39.f + 2.f * static_cast<float>(i), 0, -40});
    ASSERT_TRUE(a->isOnNavMesh()) << i;
    ASSERT_TRUE(a->SetDestination(a->transform().position() + Vector3(0, 0, 80)));
    agents.push_back(a);
  }
  NavMeshAgent* spare = Agent("spare", {0, 0, 0});
  EXPECT_FALSE(spare->isOnNavMesh());
  Seconds(25);
  for (NavMeshAgent* a : agents) {
    SCOPED_TRACE(a->gameObject()->name);
    EXPECT_NEAR(a->transform().position().z, 40, 0.5f);
    EXPECT_FALSE(a->hasPath() && glm::length(a->velocity()) > 0.1f);
  }
  EXPECT_EQ(nav.activeAgents(), 40);
}

TEST_F(NavigationTest, RebuildingPutsAgentsOnTheNewMeshAndSceneTeardownDropsIt) {
  NavMeshAgent* agent = Agent("walker", {-20, 0, -20});
  NavMeshSource smaller;
  smaller.groundMin = {-30, 0, -30};
  smaller.groundMax = {0, 0, 0};
  std::string error;
  ASSERT_TRUE(nav.Build(smaller, {}, error)) << error;
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({40, 0, 40}));
  nav.BeforeSceneUnload();
  EXPECT_FALSE(nav.hasMesh());
  EXPECT_FALSE(agent->isOnNavMesh());
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({-20, 0, -20}, hit, 5, NavMesh::AllAreas));
}

}  // namespace
}  // namespace ds
