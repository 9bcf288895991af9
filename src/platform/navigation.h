#pragma once
// Navigation: a mesh of the walkable ground (built with Recast), paths and nearest points on it
// (Detour's queries) and agents moved over it by Detour's crowd.
//
// - The mesh is built from a description, not read off the scene: a flat rectangle of ground at
//   one height, boxes cut out of it (nothing walks where one stands, and the mesh keeps the agent
//   radius away from its sides) and boxes that give the ground under them another area. Areas are
//   numbered as masks read them: area 0 is the ordinary walkable ground, area 1 never walkable (a
//   cut-out), areas 2 to 15 are the designer's own (water, ...). A polygon of area a answers mask
//   bit a, so mask 1 is "walkable ground only" and AllAreas every area. Building again replaces
//   the mesh and puts every agent on the new one; a scene's teardown drops it.
// - A NavMeshAgent that is switched on (component enabled on an active object) is placed at the
//   mesh point nearest its object, within a few units; one that finds none stays where it is and
//   answers isOnNavMesh false. Switched off, it leaves the crowd; switched on again it is placed
//   afresh where its object stands, with no destination.
// - Agents move once a frame, after the delayed calls, waiting routines and tweens and before
//   LateUpdate, by the frame's game time (nothing moves at time scale 0). Agents farther than
//   100 units from the main camera move every fourth frame instead, by the time of the four
//   frames, a quarter of them each frame; they come back to every frame within 90 units, and
//   without a camera every agent moves every frame. SetDestination plans a
//   path to the mesh point nearest the destination; the crowd accelerates the agent at
//   `acceleration` up to `speed`, steers it along its path and stops it once it is within
//   stoppingDistance of the end. After the move the agent writes its position to its object and
//   turns the object's heading towards its velocity by at most angularSpeed degrees a second. An
//   object that game code moved since the agent last wrote it takes its agent along: the agent
//   jumps to the mesh point nearest the new place and keeps its destination.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/reflect.h"

namespace ds {

class NavMeshAgent;

/// A box standing on the ground: cut out of the mesh (area NavMesh::kNotWalkable) or giving the
/// ground under it another area. `size` is the box's extent along its own x, y and z; `heading`
/// turns it about +y.
struct NavBox {
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};
  float heading = 0;
  int area = 1;
};

/// What the mesh is built from.
struct NavMeshSource {
  /// The ground: the rectangle from (min.x, min.z) to (max.x, max.z) at height min.y.
  Vector3 groundMin{0, 0, 0}, groundMax{0, 0, 0};
  std::vector<NavBox> boxes;
};

struct NavMeshBuildSettings {
  /// Horizontal resolution of the mesh, world units per cell.
  float cellSize = 0.5f;
  float cellHeight = 0.2f;
  /// The mesh keeps this far from cut-outs and the ground's edge.
  float agentRadius = 0.5f;
  float agentHeight = 2;
  float maxClimb = 0.4f;
  /// Agents the crowd can hold at once.
  int maxAgents = 1024;
};

struct NavMeshHit {
  Vector3 position{0, 0, 0};
  float distance = 0;
  int area = 0;
  bool hit = false;
};

enum class NavPathStatus {
  Complete,  ///< the path ends at the mesh point nearest the destination
  Partial,   ///< the destination cannot be reached; the path ends as near to it as it can
  Invalid,   ///< no mesh, or no mesh near the start or the destination
};

/// Detour's mesh, queries and crowd, moved in the engine's frame.
class NavigationSystem final : public EngineSystem {
 public:
  NavigationSystem();
  ~NavigationSystem() override;
  NavigationSystem(const NavigationSystem&) = delete;
  NavigationSystem& operator=(const NavigationSystem&) = delete;

  static NavigationSystem& Ensure(Engine& engine);

  /// Builds (or rebuilds) the mesh; false with `error` set when Recast or Detour refuse it.
  bool Build(const NavMeshSource& source, const NavMeshBuildSettings& settings, std::string& error);
  /// Recast's part of a build on its own: the mesh as bytes that Load takes and a file can keep.
  static bool Bake(const NavMeshSource& source, const NavMeshBuildSettings& settings, std::string& baked,
                   std::string& error);
  /// Puts a baked mesh in place of the current one, as Build does.
  bool Load(const std::string& baked, const NavMeshBuildSettings& settings, std::string& error);
  /// Identifies what a bake was made from: equal for equal sources and settings.
  static std::uint64_t Fingerprint(const NavMeshSource& source, const NavMeshBuildSettings& settings);
  bool hasMesh() const;
  /// How long the last build took, in milliseconds of real time; polygons it made.
  double lastBuildMilliseconds() const;
  int polygonCount() const;

  /// The mesh point nearest `source` within `maxDistance`, on an area `areaMask` allows.
  bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) const;
  /// The corners of the shortest path from the mesh point nearest `from` to the one nearest `to`
  /// (each looked for within `searchRadius`), start and end included.
  NavPathStatus CalculatePath(const Vector3& from, const Vector3& to, int areaMask, std::vector<Vector3>& corners,
                              float searchRadius = 10) const;
  /// Agents in the crowd now.
  int activeAgents() const;

  void AfterUpdate() override;
  void BeforeSceneUnload() override;

 private:
  friend class NavMeshAgent;
  struct Impl;
  void Add(NavMeshAgent* agent);
  void Remove(NavMeshAgent* agent);
  bool Destine(NavMeshAgent* agent, const Vector3& target);
  void Halt(NavMeshAgent* agent);
  std::unique_ptr<Impl> impl_;
};

/// A baked mesh as a file holds it: the fingerprint of what it was baked from, then the mesh.
std::string EncodeNavMeshFile(std::uint64_t fingerprint, const std::string& baked);
/// False when `file` is not one EncodeNavMeshFile wrote.
bool DecodeNavMeshFile(const std::string& file, std::uint64_t& fingerprint, std::string& baked);

/// Static access for game code, through the current engine.
class NavMesh {
 public:
  static constexpr int AllAreas = -1;
  static constexpr int kWalkable = 0;
  static constexpr int kNotWalkable = 1;
  /// False when nothing is found or no mesh exists.
  static bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask);
  static NavPathStatus CalculatePath(const Vector3& from, const Vector3& to, int areaMask,
                                     std::vector<Vector3>& corners);
};

/// Moves its object over the navigation mesh.
class NavMeshAgent final : public Component {
  DS_COMPONENT(NavMeshAgent)
 public:
  /// Top speed, world units per second.
  float speed = 3.5f;
  /// How fast the object turns to face its way, degrees per second.
  float angularSpeed = 120;
  /// World units per second squared, speeding up and slowing down.
  float acceleration = 8;
  /// It stops once the end of its path is this near.
  float stoppingDistance = 0;
  float radius = 0.5f;
  float height = 2;
  /// Areas it may walk on (bit a for area a).
  int areaMask = NavMesh::AllAreas;

  /// Plans a way to the mesh point nearest `target`; false (and no destination) when there is no
  /// mesh point near it or the agent is not on the mesh.
  bool SetDestination(const Vector3& target);
  /// Forgets the destination; the agent slows to a halt.
  void ResetPath();
  /// Puts the agent (and its object) at the mesh point nearest `position`.
  bool Warp(const Vector3& position);

  bool isOnNavMesh() const { return slot_ >= 0; }
  bool hasPath() const { return hasDestination_; }
  /// The mesh point the agent is heading for (its own position when it has none).
  Vector3 destination() const;
  /// Straight-line distance left to the destination (0 without one).
  float remainingDistance() const;
  Vector3 velocity() const { return velocity_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  static void Reflect(TypeBuilder<NavMeshAgent>& t);

 private:
  friend class NavigationSystem;
  int slot_ = -1;  // index in its crowd, -1 while off the mesh
  int crowd_ = 0;  // which of the system's crowds steps it
  bool registered_ = false;
  bool hasDestination_ = false;
  Vector3 target_{0, 0, 0};
  Vector3 written_{0, 0, 0};   // the position it last gave its object
  Vector3 standing_{0, 0, 0};  // the crowd's position for it when it last wrote its object
  Vector3 velocity_{0, 0, 0};
};

}  // namespace ds
