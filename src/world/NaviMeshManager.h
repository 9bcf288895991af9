#pragma once
// A wanderer on the navigation mesh: every 10 s (the first time 1 s after it starts) it gives its
// agent a new destination, whether or not the last was reached, and only while the agent is
// switched on. Animals pick one of the 14 reference points under `RefPontObj` (each equally
// likely, the same one twice allowed); people (`isHumann`) pick the walkable point (area mask 1)
// nearest a random point within 15 units of themselves, or the world origin when there is none
// that near. A scoring hit switches off the wanderer and its agent for good.
#include "level/HitReceiver.h"
#include "platform/engine.h"
#include "platform/navigation.h"
#include "platform/reflect.h"

namespace ds {

class NaviMeshManager final : public Component, public HitReceiver {
  DS_COMPONENT(NaviMeshManager)
 public:
  static constexpr int kRefPoints = 14;
  static constexpr float kEvery = 10;
  static constexpr float kFirst = 1;
  static constexpr float kRadius = 15;
  static constexpr int kWalkableMask = 1;

  /// The object's own agent, taken when it starts.
  Ref<NavMeshAgent> m_agent;
  /// Parent of the reference points, children 0 to 13.
  Ref<GameObject> RefPontObj;
  /// The reference point chosen last.
  Ref<GameObject> goal;
  /// Wander to random reachable points instead of reference points.
  bool isHumann = false;

  void Start() override;
  void OnDinosaurHit(HitReaction reaction) override;

  void ChangeDestination();
  Vector3 RandomNavmeshLocation(float radius);

  static void Reflect(TypeBuilder<NaviMeshManager>& t);
};

}  // namespace ds
