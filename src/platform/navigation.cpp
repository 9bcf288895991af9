#include "platform/navigation.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <utility>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include "platform/camera.h"
#include "platform/log.h"

namespace ds {
namespace {

// Recast numbers areas from 1 (0 is "nothing here"); ours start at 0, so Recast's id is ours + 1.
unsigned char RecastArea(int area) { return static_cast<unsigned char>(area + 1); }
int OurArea(unsigned char recast) { return static_cast<int>(recast) - 1; }
unsigned short AreaFlags(int mask) { return static_cast<unsigned short>(mask & 0xffff); }

// How far around an agent's object the mesh is searched when the agent is placed or moved.
constexpr float kPlaceHalfExtents[3] = {4, 4, 4};
// Destinations are looked for this far from the point asked for.
constexpr float kDestinationHalfExtents[3] = {10, 10, 10};
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxQueryNodes = 8192;
// An object moved by game code less than this far takes its agent along its path.
constexpr float kSlideAtMost = 2;
// Below this speed an agent keeps the heading it has.
constexpr float kTurnSpeed = 0.1f;
// Agents farther than this from the main camera step at a quarter of the frame rate, a quarter
// of them each frame; one that comes back within kNearAgain steps every frame again. Out there a
// walker's step of a few centimetres covers less than a pixel of a phone's screen.
constexpr float kFarAway = 100, kNearAgain = 90;
constexpr int kFarGroups = 4;
constexpr int kFirstCrowdSize = 16;

void Corners(const NavBox& b, float out[12]) {
  const float c = std::cos(glm::radians(b.heading)), s = std::sin(glm::radians(b.heading));
  const float hx = b.size.x / 2, hz = b.size.z / 2;
  const float local[4][2] = {{-hx, -hz}, {-hx, hz}, {hx, hz}, {hx, -hz}};
  for (int i = 0; i < 4; ++i) {
    // Heading h turns +z towards +x: x' = x cos h + z sin h, z' = -x sin h + z cos h.
    out[i * 3 + 0] = b.center.x + local[i][0] * c + local[i][1] * s;
    out[i * 3 + 1] = b.center.y;
    out[i * 3 + 2] = b.center.z - local[i][0] * s + local[i][1] * c;
  }
}

float HeadingOf(const Vector3& v) { return glm::degrees(std::atan2(v.x, v.z)); }

}  // namespace

// --- the system --------------------------------------------------------------------------------

struct NavigationSystem::Impl {
  // One of Detour's crowds, with the agents in its slots. Crowd 0 holds the agents near the
  // viewer and steps every frame; crowds 1 to kFarGroups hold the far ones and take turns, one a
  // frame, each stepping by the game time owed since its last turn.
  struct Crowd {
    dtCrowd* crowd = nullptr;
    int capacity = 0;
    int count = 0;
    std::vector<NavMeshAgent*> bySlot;  // crowd index -> agent
    float owed = 0;
  };

  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  std::array<Crowd, 1 + kFarGroups> crowds;
  NavMeshBuildSettings settings;
  double buildMs = 0;
  int polygons = 0;
  std::vector<NavMeshAgent*> agents;       // every switched-on agent, placed or not
  std::vector<int> filterMasks;            // crowd filter index -> area mask
  unsigned turn = 0;                       // frames stepped, to pick the far crowd whose turn it is

  ~Impl() { Drop(); }

  void Drop() {
    for (NavMeshAgent* a : agents) a->slot_ = -1;
    filterMasks.clear();
    for (Crowd& c : crowds) {
      dtFreeCrowd(c.crowd);
      c = {};
    }
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    query = nullptr;
    mesh = nullptr;
    polygons = 0;
  }

  dtCrowd* CrowdOf(const NavMeshAgent* a) const {
    return a->slot_ >= 0 ? crowds[static_cast<std::size_t>(a->crowd_)].crowd : nullptr;
  }
  int placed() const {
    int n = 0;
    for (const Crowd& c : crowds) n += c.count;
    return n;
  }

  dtQueryFilter Filter(int mask) const {
    dtQueryFilter f;
    f.setIncludeFlags(AreaFlags(mask));
    f.setExcludeFlags(0);
    return f;
  }

  int FilterIndex(int mask) {
    for (std::size_t i = 0; i < filterMasks.size(); ++i)
      if (filterMasks[i] == mask) return static_cast<int>(i);
    if (filterMasks.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) {
      Debug::LogError("Navigation: more than " + std::to_string(DT_CROWD_MAX_QUERY_FILTER_TYPE) +
                      " different area masks; the agent walks every area");
      return 0;
    }
    filterMasks.push_back(mask);
    const int index = static_cast<int>(filterMasks.size() - 1);
    for (Crowd& c : crowds)
      if (c.crowd) *c.crowd->getEditableFilter(index) = Filter(mask);
    return index;
  }

  // A crowd is made small and grows by doubling (up to the settings' limit): Detour's step walks
  // every slot a crowd has, used or not.
  bool Make(Crowd& c, int capacity) {
    dtCrowd* made = dtAllocCrowd();
    if (!made || !made->init(capacity, 3.0f, mesh)) {
      dtFreeCrowd(made);
      return false;
    }
    for (std::size_t i = 0; i < filterMasks.size(); ++i)
      *made->getEditableFilter(static_cast<int>(i)) = Filter(filterMasks[i]);
    // The agents of a crowd that grows move over with all they are doing.
    std::vector<NavMeshAgent*> seated;
    seated.swap(c.bySlot);
    for (NavMeshAgent* a : seated) {
      if (!a) continue;
      const int slot = Copy(c.crowd->getAgent(a->slot_), *made);  // cannot fail: there is more room
      a->slot_ = slot;
      if (slot >= 0) Seat(c, a, slot, false);
      else --c.count;
    }
    dtFreeCrowd(c.crowd);
    c.crowd = made;
    c.capacity = capacity;
    return true;
  }

  bool Room(Crowd& c) {
    if (c.crowd && c.count < c.capacity) return true;
    if (!mesh) return false;
    const int wanted = std::min(c.crowd ? c.capacity * 2 : kFirstCrowdSize, std::max(1, settings.maxAgents));
    return wanted > c.capacity && Make(c, wanted);
  }

  void Seat(Crowd& c, NavMeshAgent* a, int slot, bool counted = true) {
    if (c.bySlot.size() <= static_cast<std::size_t>(slot)) c.bySlot.resize(static_cast<std::size_t>(slot) + 1, nullptr);
    c.bySlot[static_cast<std::size_t>(slot)] = a;
    if (counted) ++c.count;
    a->crowd_ = static_cast<int>(&c - crowds.data());
    a->slot_ = slot;
  }

  void Unseat(Crowd& c, NavMeshAgent* a) {
    c.crowd->removeAgent(a->slot_);
    c.bySlot[static_cast<std::size_t>(a->slot_)] = nullptr;
    --c.count;
    a->slot_ = -1;
  }

  // Puts a copy of an agent into another crowd as it stands: its path, its speed and its request
  // go with it, so nothing about its walk changes but the crowd that steps it. A request still
  // being planned is asked for again there (the plan lives in the old crowd's queue).
  static int Copy(const dtCrowdAgent* was, dtCrowd& to) {
    const int slot = to.addAgent(was->npos, &was->params);
    if (slot < 0) return -1;
    dtCrowdAgent* now = to.getEditableAgent(slot);
    now->corridor.reset(was->corridor.getFirstPoly(), was->corridor.getPos());
    if (was->corridor.getPathCount() > 0)
      now->corridor.setCorridor(was->corridor.getTarget(), was->corridor.getPath(), was->corridor.getPathCount());
    now->state = was->state;
    now->partial = was->partial;
    now->topologyOptTime = was->topologyOptTime;
    now->desiredSpeed = was->desiredSpeed;
    dtVcopy(now->npos, was->npos);
    dtVcopy(now->dvel, was->dvel);
    dtVcopy(now->nvel, was->nvel);
    dtVcopy(now->vel, was->vel);
    now->targetReplanTime = was->targetReplanTime;
    switch (was->targetState) {
      case DT_CROWDAGENT_TARGET_REQUESTING:
      case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
      case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
        to.requestMoveTarget(slot, was->targetRef, was->targetPos);
        break;
      default:
        now->targetState = was->targetState;
        now->targetRef = was->targetRef;
        dtVcopy(now->targetPos, was->targetPos);
        now->targetReplan = was->targetReplan;
        now->targetPathqRef = DT_PATHQ_INVALID;
        break;
    }
    return slot;
  }

  // Moves an agent to another crowd.
  bool Carry(NavMeshAgent* a, Crowd& from, Crowd& to) {
    if (!Room(to)) return false;
    const int slot = Copy(from.crowd->getAgent(a->slot_), *to.crowd);
    if (slot < 0) return false;
    Unseat(from, a);
    Seat(to, a, slot);
    return true;
  }

  bool Nearest(const Vector3& at, const float* halfExtents, int mask, dtPolyRef& ref, Vector3& point) const {
    if (!query) return false;
    const dtQueryFilter filter = Filter(mask);
    float nearest[3];
    ref = 0;
    if (dtStatusFailed(query->findNearestPoly(&at.x, halfExtents, &filter, &ref, nearest)) || !ref) return false;
    point = {nearest[0], nearest[1], nearest[2]};
    return true;
  }

  dtCrowdAgentParams Params(const NavMeshAgent& a) {
    dtCrowdAgentParams p{};
    p.radius = std::max(0.05f, a.radius);
    p.height = std::max(0.1f, a.height);
    p.maxAcceleration = std::max(0.f, a.acceleration);
    p.maxSpeed = std::max(0.f, a.speed);
    // Neighbours and walls are looked for only close by: the crowd's cost grows with both.
    p.collisionQueryRange = p.radius * 6;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 0;
    // Detour's paths are shortest already; re-optimising them every frame costs more than it shows.
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = static_cast<unsigned char>(FilterIndex(a.areaMask));
    p.userData = nullptr;
    return p;
  }

  // A new agent starts near, stepped every frame; if it is far it joins a far crowd on that
  // crowd's turn.
  void Place(NavMeshAgent* a) {
    a->slot_ = -1;
    a->velocity_ = Vec3::zero;
    if (!mesh) return;
    const Vector3 at = a->transform().position();
    dtPolyRef ref = 0;
    Vector3 point;
    if (!Nearest(at, kPlaceHalfExtents, a->areaMask, ref, point)) {
      Debug::LogWarning("Navigation: " + a->gameObject()->name + " is not near the navigation mesh");
      return;
    }
    Crowd& near = crowds[0];
    const dtCrowdAgentParams params = Params(*a);
    const int slot = placed() < settings.maxAgents && Room(near) ? near.crowd->addAgent(&point.x, &params) : -1;
    if (slot < 0) {
      Debug::LogError("Navigation: the crowd is full (" + std::to_string(settings.maxAgents) + " agents); " +
                      a->gameObject()->name + " stays off the mesh");
      return;
    }
    Seat(near, a, slot);
    a->transform().SetPosition(point);
    a->written_ = a->transform().position();
    a->standing_ = point;
    if (a->hasDestination_) Request(a, a->target_);
  }

  void Unplace(NavMeshAgent* a) {
    if (a->slot_ >= 0) Unseat(crowds[static_cast<std::size_t>(a->crowd_)], a);
    a->slot_ = -1;
    a->velocity_ = Vec3::zero;
  }

  bool Request(NavMeshAgent* a, const Vector3& target) {
    dtPolyRef ref = 0;
    Vector3 point;
    if (!Nearest(target, kDestinationHalfExtents, a->areaMask, ref, point)) return false;
    if (!CrowdOf(a)->requestMoveTarget(a->slot_, ref, &point.x)) return false;
    a->target_ = point;
    a->hasDestination_ = true;
    return true;
  }

  // Game code moved the object: the agent goes with it, keeping its destination. A short move
  // slides the agent's path along the mesh; a jump places it afresh and plans again.
  void Follow(NavMeshAgent* a, const Vector3& at) {
    dtCrowd* crowd = CrowdOf(a);
    dtCrowdAgent* ag = crowd ? crowd->getEditableAgent(a->slot_) : nullptr;
    if (!ag) return;
    const Vector3 was{ag->npos[0], ag->npos[1], ag->npos[2]};
    if (glm::distance(was, at) < kSlideAtMost && ag->corridor.getPathCount() > 0) {
      ag->corridor.movePosition(&at.x, query, crowd->getFilter(ag->params.queryFilterType));
      dtVcopy(ag->npos, ag->corridor.getPos());
      a->standing_ = Vector3(NAN);
      return;
    }
    dtPolyRef ref = 0;
    Vector3 point;
    if (!Nearest(at, kPlaceHalfExtents, a->areaMask, ref, point)) return;
    ag->corridor.reset(ref, &point.x);
    ag->boundary.reset();
    dtVcopy(ag->npos, &point.x);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    ag->topologyOptTime = 0;
    ag->nneis = 0;
    a->standing_ = Vector3(NAN);
    if (a->hasDestination_ && !Request(a, a->target_)) a->hasDestination_ = false;
  }

  // After its crowd stepped by `dt`: the agent writes its place and heading to its object.
  void Write(NavMeshAgent* a, float dt) {
    dtCrowd* crowd = CrowdOf(a);
    const dtCrowdAgent* ag = crowd->getAgent(a->slot_);
    const Vector3 pos{ag->npos[0], ag->npos[1], ag->npos[2]};
    Vector3 vel{ag->vel[0], ag->vel[1], ag->vel[2]};
    if (a->hasDestination_ && a->stoppingDistance > 0 && glm::distance(pos, a->target_) <= a->stoppingDistance) {
      crowd->resetMoveTarget(a->slot_);
      dtVset(crowd->getEditableAgent(a->slot_)->vel, 0, 0, 0);
      a->hasDestination_ = false;
      vel = Vec3::zero;
    }
    a->velocity_ = vel;
    Transform& t = a->transform();
    // An agent standing still leaves its object alone, so nothing downstream sees a move.
    if (pos == a->standing_) return;
    a->standing_ = pos;
    t.SetPosition(pos);
    if (glm::length(Vector2(vel.x, vel.z)) > kTurnSpeed) {
      const Vector3 facing = t.rotation() * Vec3::forward;
      const float now = HeadingOf(facing);
      float turn = HeadingOf(vel) - now;
      while (turn > 180) turn -= 360;
      while (turn < -180) turn += 360;
      const float most = a->angularSpeed * dt;
      t.SetRotation(AngleAxis(now + std::clamp(turn, -most, most), Vec3::up));
    }
    a->written_ = t.position();
  }

  void Step(float dt) {
    for (NavMeshAgent* a : agents) {
      if (a->slot_ < 0) continue;
      const Vector3 at = a->transform().position();
      if (at != a->written_) Follow(a, at);
      // Designer values may change at any time.
      dtCrowd* crowd = CrowdOf(a);
      dtCrowdAgent* ag = crowd->getEditableAgent(a->slot_);
      if (ag->params.maxSpeed != a->speed || ag->params.maxAcceleration != a->acceleration ||
          ag->params.radius != a->radius) {
        const dtCrowdAgentParams params = Params(*a);
        crowd->updateAgentParameters(a->slot_, &params);
      }
    }
    const int due = 1 + static_cast<int>(turn++ % kFarGroups);
    for (int g = 1; g <= kFarGroups; ++g) crowds[static_cast<std::size_t>(g)].owed += dt;
    Crowd& near = crowds[0];
    Crowd& far = crowds[static_cast<std::size_t>(due)];
    const float farDt = std::exchange(far.owed, 0.f);
    if (near.count > 0) near.crowd->update(dt, nullptr);
    if (far.count > 0) far.crowd->update(farDt, nullptr);
    for (NavMeshAgent* a : agents) {
      if (a->slot_ < 0) continue;
      if (a->crowd_ == 0) Write(a, dt);
      else if (a->crowd_ == due) Write(a, farDt);
    }
    Regroup(near, far);
  }

  // Both crowds have just stepped to the same moment, so an agent can change between them
  // without gaining or losing time: near ones that went far join the far crowd (as long as it
  // holds no more than its share of the far agents), far ones that came near join the near one.
  void Regroup(Crowd& near, Crowd& far) {
    const Camera* viewer = Camera::main();
    const Vector3 eye = viewer ? viewer->transform().position() : Vec3::zero;
    auto distance = [&](const NavMeshAgent* a) {
      const float* p = CrowdOf(a)->getAgent(a->slot_)->npos;
      return glm::distance(Vector3(p[0], p[1], p[2]), eye);
    };
    int leaving = 0, farAgents = 0;
    for (std::size_t g = 1; g < crowds.size(); ++g) farAgents += crowds[g].count;
    if (viewer)
      for (NavMeshAgent* a : agents) leaving += a->slot_ >= 0 && a->crowd_ == 0 && distance(a) > kFarAway;
    const int share = (farAgents + leaving + kFarGroups - 1) / kFarGroups;
    for (NavMeshAgent* a : agents) {
      if (a->slot_ < 0) continue;
      if (a->crowd_ == 0) {
        if (viewer && far.count < share && distance(a) > kFarAway) Carry(a, near, far);
      } else if (&crowds[static_cast<std::size_t>(a->crowd_)] == &far) {
        if (!viewer || distance(a) < kNearAgain) Carry(a, far, near);
      }
    }
  }
};

NavigationSystem::NavigationSystem() : impl_(std::make_unique<Impl>()) { TypeRegistry::Register<NavMeshAgent>(); }
NavigationSystem::~NavigationSystem() = default;

NavigationSystem& NavigationSystem::Ensure(Engine& engine) {
  if (auto* s = engine.GetSystem<NavigationSystem>()) return *s;
  return engine.AddSystem<NavigationSystem>();
}

bool NavigationSystem::Build(const NavMeshSource& source, const NavMeshBuildSettings& settings, std::string& error) {
  const auto started = std::chrono::steady_clock::now();
  std::string baked;
  if (!Bake(source, settings, baked, error) || !Load(baked, settings, error)) return false;
  impl_->buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  return true;
}

bool NavigationSystem::Bake(const NavMeshSource& source, const NavMeshBuildSettings& s, std::string& baked,
                            std::string& error) {
  rcContext ctx(false);
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = 45;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  cfg.maxEdgeLen = static_cast<int>(24 / s.cellSize);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  const float y = source.groundMin.y;
  // The ground's top must fall on a cell boundary, so the mesh lies exactly at its height.
  cfg.bmin[0] = source.groundMin.x;
  cfg.bmin[1] = y - 5 * s.cellHeight;
  cfg.bmin[2] = source.groundMin.z;
  cfg.bmax[0] = source.groundMax.x;
  cfg.bmax[1] = y + s.agentHeight + 5 * s.cellHeight;
  cfg.bmax[2] = source.groundMax.z;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (cfg.width <= 0 || cfg.height <= 0) {
    error = "the ground is empty";
    return false;
  }
  std::unique_ptr<rcHeightfield, void (*)(rcHeightfield*)> solid(rcAllocHeightfield(), rcFreeHeightField);
  if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    error = "the ground is too large for a height field";
    return false;
  }
  const float x0 = source.groundMin.x, z0 = source.groundMin.z, x1 = source.groundMax.x, z1 = source.groundMax.z;
  // Recast puts the surface a cell above the top of what it rasterizes: the ground goes in a cell
  // low so the mesh lies at its height.
  const float g = y - s.cellHeight;
  const float verts[] = {x0, g, z0, x0, g, z1, x1, g, z1, x1, g, z0};
  const int tris[] = {0, 1, 2, 0, 2, 3};  // counter-clockwise seen from above: facing up
  const unsigned char areas[] = {RecastArea(NavMesh::kWalkable), RecastArea(NavMesh::kWalkable)};
  rcRasterizeTriangles(&ctx, verts, 4, tris, areas, 2, *solid, cfg.walkableClimb);

  std::unique_ptr<rcCompactHeightfield, void (*)(rcCompactHeightfield*)> chf(rcAllocCompactHeightfield(),
                                                                             rcFreeCompactHeightfield);
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    error = "the height field could not be compacted";
    return false;
  }
  solid.reset();
  // Cut-outs first, so the erosion keeps agents their radius away from them too.
  float box[12];
  for (const NavBox& b : source.boxes) {
    if (b.area != NavMesh::kNotWalkable) continue;
    Corners(b, box);
    rcMarkConvexPolyArea(&ctx, box, 4, y - 1, y + std::max(b.size.y, 1.f), RC_NULL_AREA, *chf);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
    error = "the walkable area could not be eroded";
    return false;
  }
  for (const NavBox& b : source.boxes) {
    if (b.area == NavMesh::kNotWalkable) continue;
    if (b.area < 0 || b.area > 15) {
      error = "area " + std::to_string(b.area) + " is outside 0 to 15";
      return false;
    }
    Corners(b, box);
    rcMarkConvexPolyArea(&ctx, box, 4, y - 1, y + std::max(b.size.y, 1.f), RecastArea(b.area), *chf);
  }
  // Watershed regions: compact polygons, over which Detour's paths come out shortest (monotone
  // partitioning is quicker but leaves long strips that send paths on detours).
  if (!rcBuildDistanceField(&ctx, *chf) || !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    error = "the regions could not be built";
    return false;
  }
  std::unique_ptr<rcContourSet, void (*)(rcContourSet*)> contours(rcAllocContourSet(), rcFreeContourSet);
  if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    error = "the contours could not be built";
    return false;
  }
  std::unique_ptr<rcPolyMesh, void (*)(rcPolyMesh*)> polys(rcAllocPolyMesh(), rcFreePolyMesh);
  if (!rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
    error = "the polygons could not be built";
    return false;
  }
  rcPolyMesh& pm = *polys;
  // Detour finds nothing through polygons without flags.
  for (int i = 0; i < pm.npolys; ++i) pm.flags[i] = static_cast<unsigned short>(1u << OurArea(pm.areas[i]));

  dtNavMeshCreateParams params{};
  params.verts = pm.verts;
  params.vertCount = pm.nverts;
  params.polys = pm.polys;
  params.polyAreas = pm.areas;
  params.polyFlags = pm.flags;
  params.polyCount = pm.npolys;
  params.nvp = pm.nvp;
  // No detail mesh: on flat ground Detour's own triangulation of the polygons is the surface.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.maxClimb;
  std::memcpy(params.bmin, pm.bmin, sizeof params.bmin);
  std::memcpy(params.bmax, pm.bmax, sizeof params.bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    error = "Detour refused the polygons (" + std::to_string(pm.nverts) + " vertices, " + std::to_string(pm.npolys) +
            " polygons)";
    return false;
  }
  baked.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
  dtFree(data);
  return true;
}

bool NavigationSystem::Load(const std::string& baked, const NavMeshBuildSettings& s, std::string& error) {
  const auto started = std::chrono::steady_clock::now();
  Impl& w = *impl_;
  for (NavMeshAgent* a : w.agents) w.Unplace(a);
  w.Drop();
  w.settings = s;
  if (baked.empty()) {
    error = "the mesh is empty";
    return false;
  }
  // Detour keeps (and frees) its own copy.
  auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(baked.size()), DT_ALLOC_PERM));
  std::memcpy(data, baked.data(), baked.size());
  w.mesh = dtAllocNavMesh();
  if (dtStatusFailed(w.mesh->init(data, static_cast<int>(baked.size()), DT_TILE_FREE_DATA))) {
    dtFree(data);
    w.Drop();
    error = "Detour could not read the mesh";
    return false;
  }
  w.query = dtAllocNavMeshQuery();
  if (dtStatusFailed(w.query->init(w.mesh, kMaxQueryNodes)) || !w.Room(w.crowds[0])) {
    w.Drop();
    error = "Detour could not make the queries or the crowd";
    return false;
  }
  const dtMeshTile* tile = static_cast<const dtNavMesh*>(w.mesh)->getTile(0);
  w.polygons = tile && tile->header ? tile->header->polyCount : 0;
  for (NavMeshAgent* a : w.agents) w.Place(a);
  w.buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  return true;
}

std::uint64_t NavigationSystem::Fingerprint(const NavMeshSource& source, const NavMeshBuildSettings& s) {
  // FNV-1a over the numbers as they are stored.
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  auto num = [&mix](float f) { mix(&f, sizeof f); };
  auto vec = [&num](const Vector3& v) { num(v.x), num(v.y), num(v.z); };
  vec(source.groundMin);
  vec(source.groundMax);
  for (const NavBox& b : source.boxes) {
    vec(b.center);
    vec(b.size);
    num(b.heading);
    mix(&b.area, sizeof b.area);
  }
  num(s.cellSize), num(s.cellHeight), num(s.agentRadius), num(s.agentHeight), num(s.maxClimb);
  return h;
}

namespace {
constexpr char kFileMagic[8] = {'D', 'S', 'N', 'A', 'V', '0', '0', '1'};
}

std::string EncodeNavMeshFile(std::uint64_t fingerprint, const std::string& baked) {
  std::string out(kFileMagic, sizeof kFileMagic);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((fingerprint >> (8 * i)) & 0xff));
  return out + baked;
}

bool DecodeNavMeshFile(const std::string& file, std::uint64_t& fingerprint, std::string& baked) {
  if (file.size() <= 16 || file.compare(0, sizeof kFileMagic, kFileMagic, sizeof kFileMagic) != 0) return false;
  fingerprint = 0;
  for (int i = 0; i < 8; ++i)
    fingerprint |= std::uint64_t{static_cast<unsigned char>(file[8 + static_cast<std::size_t>(i)])} << (8 * i);
  baked = file.substr(16);
  return true;
}

bool NavigationSystem::hasMesh() const { return impl_->mesh != nullptr; }
double NavigationSystem::lastBuildMilliseconds() const { return impl_->buildMs; }
int NavigationSystem::polygonCount() const { return impl_->polygons; }

bool NavigationSystem::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) const {
  hit = {};
  if (!(maxDistance > 0)) return false;
  const float ext[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref = 0;
  Vector3 point;
  if (!impl_->Nearest(source, ext, areaMask, ref, point)) return false;
  const float d = glm::distance(point, source);
  if (d > maxDistance) return false;
  unsigned char area = 0;
  impl_->mesh->getPolyArea(ref, &area);
  hit = {point, d, OurArea(area), true};
  return true;
}

NavPathStatus NavigationSystem::CalculatePath(const Vector3& from, const Vector3& to, int areaMask,
                                              std::vector<Vector3>& corners, float searchRadius) const {
  corners.clear();
  const Impl& w = *impl_;
  const float ext[3] = {searchRadius, searchRadius, searchRadius};
  dtPolyRef startRef = 0, endRef = 0;
  Vector3 start, end;
  if (!w.Nearest(from, ext, areaMask, startRef, start) || !w.Nearest(to, ext, areaMask, endRef, end))
    return NavPathStatus::Invalid;
  const dtQueryFilter filter = w.Filter(areaMask);
  std::array<dtPolyRef, kMaxPathPolys> path{};
  int count = 0;
  const dtStatus status =
      w.query->findPath(startRef, endRef, &start.x, &end.x, &filter, path.data(), &count, kMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) return NavPathStatus::Invalid;
  Vector3 last = end;
  const bool partial = path[static_cast<std::size_t>(count - 1)] != endRef;
  if (partial) w.query->closestPointOnPoly(path[static_cast<std::size_t>(count - 1)], &end.x, &last.x, nullptr);
  std::array<float, kMaxPathPolys * 3> points{};
  int n = 0;
  w.query->findStraightPath(&start.x, &last.x, path.data(), count, points.data(), nullptr, nullptr, &n,
                            kMaxPathPolys);
  for (int i = 0; i < n; ++i) corners.emplace_back(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
  return partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

int NavigationSystem::activeAgents() const {
  int n = 0;
  for (const NavMeshAgent* a : impl_->agents) n += a->slot_ >= 0;
  return n;
}

void NavigationSystem::AfterUpdate() {
  Impl& w = *impl_;
  const float dt = static_cast<float>(Engine::Current().deltaTime());
  if (!w.mesh || !(dt > 0)) return;
  w.Step(dt);
}

void NavigationSystem::BeforeSceneUnload() {
  for (NavMeshAgent* a : impl_->agents) impl_->Unplace(a);
  impl_->Drop();
}

void NavigationSystem::Add(NavMeshAgent* a) {
  Impl& w = *impl_;
  if (std::find(w.agents.begin(), w.agents.end(), a) != w.agents.end()) return;
  w.agents.push_back(a);
  a->hasDestination_ = false;
  w.Place(a);
}

void NavigationSystem::Remove(NavMeshAgent* a) {
  Impl& w = *impl_;
  auto it = std::find(w.agents.begin(), w.agents.end(), a);
  if (it == w.agents.end()) return;
  w.Unplace(a);
  w.agents.erase(it);
}

bool NavigationSystem::Destine(NavMeshAgent* a, const Vector3& target) {
  if (!impl_->CrowdOf(a)) return false;
  return impl_->Request(a, target);
}

void NavigationSystem::Halt(NavMeshAgent* a) {
  a->hasDestination_ = false;
  if (dtCrowd* crowd = impl_->CrowdOf(a)) crowd->resetMoveTarget(a->slot_);
}

// --- facade --------------------------------------------------------------------------------------

namespace {
NavigationSystem* System() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetSystem<NavigationSystem>() : nullptr;
}
}  // namespace

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
  NavigationSystem* s = System();
  hit = {};
  return s && s->SamplePosition(source, hit, maxDistance, areaMask);
}

NavPathStatus NavMesh::CalculatePath(const Vector3& from, const Vector3& to, int areaMask,
                                     std::vector<Vector3>& corners) {
  NavigationSystem* s = System();
  corners.clear();
  return s ? s->CalculatePath(from, to, areaMask, corners) : NavPathStatus::Invalid;
}

// --- the agent -----------------------------------------------------------------------------------

bool NavMeshAgent::SetDestination(const Vector3& target) {
  auto* s = engine().GetSystem<NavigationSystem>();
  return s && s->Destine(this, target);
}

void NavMeshAgent::ResetPath() {
  if (auto* s = engine().GetSystem<NavigationSystem>()) s->Halt(this);
  hasDestination_ = false;
}

bool NavMeshAgent::Warp(const Vector3& position) {
  auto* s = engine().GetSystem<NavigationSystem>();
  if (!s || slot_ < 0) return false;
  transform().SetPosition(position);
  s->impl_->Follow(this, position);
  const dtCrowdAgent* ag = s->impl_->CrowdOf(this)->getAgent(slot_);
  transform().SetPosition({ag->npos[0], ag->npos[1], ag->npos[2]});
  written_ = transform().position();
  return true;
}

Vector3 NavMeshAgent::destination() const { return hasDestination_ ? target_ : transform().position(); }

float NavMeshAgent::remainingDistance() const {
  return hasDestination_ ? glm::distance(transform().position(), target_) : 0.0f;
}

void NavMeshAgent::OnEnable() {
  registered_ = true;
  NavigationSystem::Ensure(engine()).Add(this);
}

void NavMeshAgent::OnDisable() {
  if (!registered_) return;
  registered_ = false;
  if (auto* s = engine().GetSystem<NavigationSystem>()) s->Remove(this);
}

void NavMeshAgent::OnDestroy() { OnDisable(); }

void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
  using A = NavMeshAgent;
  t.Field("speed", &A::speed)
      .Field("angularSpeed", &A::angularSpeed)
      .Field("acceleration", &A::acceleration)
      .Field("stoppingDistance", &A::stoppingDistance)
      .Field("radius", &A::radius)
      .Field("height", &A::height)
      .Field("areaMask", &A::areaMask)
      .Computed("isOnNavMesh", [](const A& a) { return a.isOnNavMesh(); })
      .Computed("hasPath", [](const A& a) { return a.hasPath(); })
      .Computed("destination", [](const A& a) { return a.destination(); })
      .Computed("remainingDistance", [](const A& a) { return a.remainingDistance(); })
      .Computed("velocity", [](const A& a) { return a.velocity(); });
  t.Op("ResetPath", &A::ResetPath);
}

}  // namespace ds
