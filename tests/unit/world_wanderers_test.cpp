// The navigation wanderer's choice of destination, on a small mesh of its own: a herd animal
// picks one of its 14 reference points, each as likely; a person picks walkable ground near
// itself, or heads for the world origin when none is that near.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/engine.h"
#include "platform/navigation.h"
#include "platform/random.h"
#include "world/NaviMeshManager.h"

namespace ds {
namespace {

constexpr int kPond = 3;
constexpr int kEveryArea = NavMesh::AllAreas;

// Ground from -100 to 100 on both axes; all of it water but a margin 20 wide along the edges.
class Wanderers : public ::testing::Test {
 protected:
  Engine engine;
  NavigationSystem& nav = NavigationSystem::Ensure(engine);

  void SetUp() override {
    NavMeshSource source;
    source.groundMin = {-100, 0, -100};
    source.groundMax = {100, 0, 100};
    source.boxes.push_back({{0, 0, 0}, {160, 1, 160}, 0, kPond});
    std::string error;
    ASSERT_TRUE(nav.Build(source, {}, error)) << error;
    Random::InitState(11);
  }

  NaviMeshManager* Wanderer(Vector3 at, bool human) {
    GameObject* o = engine.CreateObject("wanderer");
    o->transform.localPosition = at;
    o->AddComponent<NavMeshAgent>()->areaMask = kEveryArea;  // it may stand in the pond
    auto* w = o->AddComponent<NaviMeshManager>();
    w->isHumann = human;
    engine.Frame(1.0 / 60);  // started: it has taken its agent
    return w;
  }
};

TEST_F(Wanderers, APersonWithNoWalkableGroundNearHeadsForTheOrigin) {
  NaviMeshManager* far = Wanderer({20, 0, 20}, true);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(far->RandomNavmeshLocation(NaviMeshManager::kRadius), Vec3::zero);
  far->ChangeDestination();
  EXPECT_NEAR(glm::length(far->m_agent->destination()), 0, 0.01f);

  // On the dry margin it picks the dry ground near itself.
  NaviMeshManager* near = Wanderer({-90, 0, 0}, true);
  for (int i = 0; i < 20; ++i) {
    const Vector3 p = near->RandomNavmeshLocation(NaviMeshManager::kRadius);
    NavMeshHit hit;
    EXPECT_TRUE(nav.SamplePosition(p, hit, 0.01f, 1 << NavMesh::kWalkable)) << FormatVector(p);
    EXPECT_LE(glm::distance(p, Vector3(-90, 0, 0)), 2 * NaviMeshManager::kRadius);
  }
}

TEST_F(Wanderers, AnAnimalPicksAmongItsFourteenPointsTheSameOneTwiceAllowed) {
  GameObject* herd = engine.CreateObject("herd");
  for (int i = 0; i < 16; ++i) {  // two more than it may use
    GameObject* p = engine.CreateObject("point" + std::to_string(i), herd);
    p->transform.localPosition = {-90.f + i, 0, 90};
  }
  NaviMeshManager* animal = Wanderer({-90, 0, 80}, false);
  animal->RefPontObj = herd;
  std::set<int> picked;
  bool twiceInARow = false;
  int last = -1;
  for (int i = 0; i < 300; ++i) {
    const Vector3 p = animal->RandomNavmeshLocation(NaviMeshManager::kRadius);
    ASSERT_TRUE(animal->goal);
    const int index = animal->goal->GetSiblingIndex();
    EXPECT_EQ(p, animal->goal->transform.position());
    twiceInARow = twiceInARow || index == last;
    last = index;
    picked.insert(index);
  }
  EXPECT_EQ(picked.size(), 14u);
  EXPECT_EQ(*picked.rbegin(), 13);
  EXPECT_TRUE(twiceInARow);

  // Only an agent that is switched on is given a destination.
  animal->m_agent->SetEnabled(false);
  animal->ChangeDestination();
  animal->m_agent->SetEnabled(true);
  EXPECT_FALSE(animal->m_agent->hasPath());
  animal->ChangeDestination();
  EXPECT_TRUE(animal->m_agent->hasPath());
}

}  // namespace
}  // namespace ds
