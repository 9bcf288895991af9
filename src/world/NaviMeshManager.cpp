/*
 * Sends a navigation agent to a new random destination on a repeating timer. Start takes the agent
 * and starts the timer, ChangeDestination asks RandomNavmeshLocation for a point, and a dinosaur
 * hit disables both agent and component.
 */
#include "world/NaviMeshManager.h"

#include <cmath>

#include "platform/random.h"

namespace ds {
namespace {

// Uniform inside the unit ball: a direction and a radius growing as the cube root.
Vector3 InsideUnitSphere() {
  // A uniform height with a uniform angle spreads directions evenly over the sphere. `ring` is the
  // circle's radius at that height: z = 0.6 gives 0.8.
  const float z = Random::Range(-1.0f, 1.0f);
  const float a = Random::Range(0.0f, glm::two_pi<float>());
  const float r = std::cbrt(Random::value());
  const float ring = std::sqrt(std::max(0.0f, 1 - z * z));
  return Vector3(ring * std::cos(a), ring * std::sin(a), z) * r;
}

}  // namespace

void NaviMeshManager::Start() {
  m_agent = gameObject()->GetComponent<NavMeshAgent>();
  InvokeRepeating("ChangeDestination", kFirst, kEvery);
}

void NaviMeshManager::ChangeDestination() {
  NavMeshAgent* agent = m_agent.get();
  if (!agent || !agent->isActiveAndEnabled()) return;
  agent->SetDestination(RandomNavmeshLocation(kRadius));
}

Vector3 NaviMeshManager::RandomNavmeshLocation(float radius) {
  if (isHumann) {
    const Vector3 candidate = transform().position() + InsideUnitSphere() * radius;
    NavMeshHit hit;
    if (NavMesh::SamplePosition(candidate, hit, radius, kWalkableMask)) return hit.position;
    return Vec3::zero;
  }
  // Without a parent or a chosen child, the destination is the object's own position.
  if (!RefPontObj) return transform().position();
  goal = RefPontObj->GetChild(Random::Range(0, kRefPoints));
  return goal ? goal->transform.position() : transform().position();
}

void NaviMeshManager::OnDinosaurHit(HitReaction) {
  // A hit may come before Start has filled `m_agent`, so the agent is looked up then.
  if (NavMeshAgent* agent = m_agent.get() ? m_agent.get() : gameObject()->GetComponent<NavMeshAgent>())
    agent->SetEnabled(false);
  SetEnabled(false);
}

void NaviMeshManager::Reflect(TypeBuilder<NaviMeshManager>& t) {
  using N = NaviMeshManager;
  t.Field("m_agent", &N::m_agent).Field("RefPontObj", &N::RefPontObj).Field("goal", &N::goal);
  t.Field("isHumann", &N::isHumann);
  t.Op("ChangeDestination", &N::ChangeDestination);
}

}  // namespace ds
