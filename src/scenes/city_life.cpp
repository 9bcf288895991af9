/*
 * Turns the optional life section of a city layout into objects and components at level start.
 * BuildCityLife sets up navigation, then fills one Life record with the city's objects by name,
 * the dinosaur and a root object, and hands it to a chain of builders. The order matters: the
 * herds must exist before the animals look them up. Builders either add components to objects the
 * city already has, or create new ones through KindObject. The functions that describe the mesh's
 * source and settings serve both the bake and the load, so a stored mesh can be matched to the
 * city by fingerprint.
 */
#include "scenes/city_life.h"

#include <cmath>
#include <map>
#include <string_view>
#include <unordered_map>

#include "platform/animation.h"
#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/model.h"
#include "platform/path_follower.h"
#include "platform/physics.h"
#include "scenes/level_cameras.h"
#include "scenes/scene_models.h"
#include "world/CarSpeedControoler.h"
#include "world/NaviMeshManager.h"
#include "world/PeopleRunning.h"
#include "world/RoamAnim1.h"
#include "world/generatepeople.h"
#include "world/myrefMaps.h"

namespace ds {
namespace {

// --- designer values ---------------------------------------------------------------------------

// The walkable ground reaches just past the edge walls, which stand 10 outside the city.
constexpr float kGroundBeyondCity = 12;

// Animals: the clips RoamAnim1 plays, and the call each kind loops.
struct ClipSpec {
  const char* name;
  float length;
  bool loop;
};
constexpr ClipSpec kAnimalClips[] = {{"WalkNew", 1.0f, true}, {"RunNew", 0.6f, true}, {"DieNew", 1.2f, false}};
// Keyed by the object's tag, not its kind name. An animal whose tag is not listed gets no
// AudioSource at all.
const std::map<std::string_view, const char*> kAnimalCalls{
    {"Stag", "stag_call"},  {"Zebra", "zebra_call"}, {"Sheep", "sheep_bleat"}, {"DinoChild2", "dino_call"},
    {"DinoChild1", "dino_call"}, {"Bear", "bear_growl"}, {"Cow", "cow_moo"}};
constexpr float kAnimalCallLength = 2.5f;
// Wandering animals amble between their herd's points.
constexpr float kHerdSpeed = 2.5f, kHerdAngularSpeed = 180, kHerdAcceleration = 4, kHerdRadius = 0.6f;
// People walking the mesh.
constexpr float kWalkerSpeed = 1.6f, kWalkerAngularSpeed = 240, kWalkerAcceleration = 6, kWalkerRadius = 0.35f;
// Only bit 0 is set, which is area number 0. The layout's own areas are numbered from 2, so none
// of them falls in this mask.
constexpr int kGroundOnly = 1;  // area mask: the walkable ground, not the water

// Vehicles: the driving and standing clips their followers cross-fade, and the wheel animator
// the speed control drives.
constexpr ClipSpec kVehicleClips[] = {{"Drive", 1.0f, true}, {"Idle", 1.0f, true}};
constexpr const char* kChangeSpeed = "ChangeSpeed";

// --- small builders ----------------------------------------------------------------------------

// An object of a city kind, standing on its base with the kind's children, as the city has them.
GameObject* KindObject(Engine& e, const CityLayout& city, const std::string& kindName, const std::string& name,
                       GameObject* parent) {
  // The kind must be in the layout: at() throws on an unknown name. BuildPeople asks for "People"
  // by literal, so a city with pools or wanderers needs a kind of that name.
  const CityKind& kind = city.kinds.at(kindName);
  GameObject* o = e.CreateObject(name, parent);
  o->tag = kind.tag;
  auto* box = o->AddComponent<BoxCollider>();
  box->size = kind.size;
  // Lifts the collider by half its height so that the object's origin is at its base: a box 3 high
  // is centred at 1.5 and reaches from 0 to 3.
  box->center = {0, kind.size.y / 2, 0};
  for (const CityKindChild& child : kind.children) e.CreateObject(child.name, o)->SetActive(child.active);
  if (std::string model = GameModelChoice().For(kindName, name); !model.empty())
    o->AddComponent<MeshRenderer>()->model = std::move(model);
  return o;
}

void AddClips(GameObject* o, std::span<const ClipSpec> clips) {
  auto* player = o->AddComponent<AnimationPlayer>();
  for (const ClipSpec& c : clips) player->AddClip(c.name, c.length, c.loop);
}

PathLoop LoopOf(CityRouteLoop loop) {
  switch (loop) {
    case CityRouteLoop::None: return PathLoop::None;
    case CityRouteLoop::Loop: return PathLoop::Loop;
    case CityRouteLoop::PingPong: return PathLoop::PingPong;
  }
  return PathLoop::None;
}

// Keeps one waypoint per route point in the same order, because BuildTraffic later sets waits and
// messages by index. Until then each has no wait and an empty message.
std::vector<PathWaypoint> Waypoints(const CityRoute& route) {
  std::vector<PathWaypoint> out;
  for (const Vector3& p : route.points) out.push_back({p, 0, ""});
  return out;
}

// --- navigation --------------------------------------------------------------------------------

struct Bake {
  // The fingerprint and mesh mean something only while read is true; it stays false when the file
  // can't be read or decoded.
  std::uint64_t fingerprint = 0;
  std::string mesh;
  bool read = false;
};

// Read once per run, like the city itself.
const Bake& StoredBake() {
  // The static is initialised on the first call and kept, so a bake written while the game runs is
  // not picked up until the next start.
  static const Bake bake = [] {
    Bake b;
    std::string error;
    if (auto file = Assets::Read(kCityNavMeshAsset, error)) b.read = DecodeNavMeshFile(*file, b.fingerprint, b.mesh);
    return b;
  }();
  return bake;
}

void BuildNavigation(Engine& e, const CityLayout& city) {
  NavigationSystem& nav = NavigationSystem::Ensure(e);
  const NavMeshSource source = CityNavMeshSource(city);
  const NavMeshBuildSettings settings = CityNavMeshSettings(city);
  const Bake& bake = StoredBake();
  std::string error;
  // The tests run left to right: the fingerprint is worked out only for a bake that was read, and
  // the mesh is loaded only if it matches. A load that fails also falls through to building the
  // mesh here.
  if (bake.read && bake.fingerprint == NavigationSystem::Fingerprint(source, settings) &&
      nav.Load(bake.mesh, settings, error))
    return;
  Debug::LogWarning("Navigation: " + Assets::Describe(kCityNavMeshAsset) +
                    (bake.read ? " was baked from another city" : " is missing or unreadable") +
                    "; building the mesh at load (dinostomp bake-navmesh writes it)");
  // A failed build is logged and not passed on, so the rest of the city's life is still built.
  if (!nav.Build(source, settings, error)) Debug::LogError("Navigation: the city's mesh cannot be built: " + error);
}

// --- the builders --------------------------------------------------------------------------------

struct Life {
  // Dereferences the optional life section, so the caller must have checked that it is there. The
  // layout is held by reference and has to outlive this record.
  Life(Engine& e, const CityLayout& c) : engine(e), city(c), data(*c.life) {}
  Engine& engine;
  const CityLayout& city;
  const CityLife& data;
  GameObject* root = nullptr;
  GameObject* dinosaur = nullptr;
  // The keys are views into the objects' own name strings, so no object in here may be renamed or
  // destroyed while the builders run.
  std::unordered_map<std::string_view, GameObject*> cityObjects;
  std::unordered_map<std::string, GameObject*> herds;

  // Gives null for a name the city doesn't have; the animal and vehicle builders then skip that
  // entry.
  GameObject* CityObject(const std::string& name) const {
    auto it = cityObjects.find(name);
    return it == cityObjects.end() ? nullptr : it->second;
  }
};

void BuildHerds(Life& l) {
  GameObject* herds = l.engine.CreateObject("Herds", l.root);
  for (const CityRefPoints& r : l.data.refPoints) {
    GameObject* points = l.engine.CreateObject(r.name, herds);
    for (std::size_t i = 0; i < r.points.size(); ++i) {
      GameObject* p = l.engine.CreateObject("RefPoint" + std::to_string(i + 1), points);
      p->transform.localPosition = r.points[i];
    }
    // The herd's map, as designers keep it beside the points.
    points->AddComponent<myrefMaps>()->RefMap = points;
    l.herds[r.name] = points;
  }
}

// Herd animals pass their herd's object as refPoints; walking people pass null and have human set.
void Wander(GameObject* o, GameObject* refPoints, bool human) {
  auto* agent = o->AddComponent<NavMeshAgent>();
  agent->speed = human ? kWalkerSpeed : kHerdSpeed;
  agent->angularSpeed = human ? kWalkerAngularSpeed : kHerdAngularSpeed;
  agent->acceleration = human ? kWalkerAcceleration : kHerdAcceleration;
  agent->radius = human ? kWalkerRadius : kHerdRadius;
  agent->areaMask = kGroundOnly;
  auto* wanderer = o->AddComponent<NaviMeshManager>();
  wanderer->isHumann = human;
  wanderer->RefPontObj = refPoints;
}

void BuildAnimals(Life& l) {
  for (const CityAnimal& a : l.data.animals) {
    GameObject* o = l.CityObject(a.object);
    if (!o) continue;
    AddClips(o, kAnimalClips);
    if (auto call = kAnimalCalls.find(o->tag); call != kAnimalCalls.end()) {
      auto* sound = o->AddComponent<AudioSource>();
      sound->clip = {call->second, kAnimalCallLength};
      sound->playOnAwake = true;
    }
    auto* roam = o->AddComponent<RoamAnim1>();
    roam->Animal1 = o;
    roam->Dinos = l.dinosaur;
    roam->Animal1Speed = a.speed;
    roam->TowardsDino = a.towardsDino;
    roam->Is_ToFixAngle = a.fixAngle;
    roam->Is_Hunt = a.hunt;
    // at() throws if the herd was not built, so BuildHerds has to run first and the name must
    // match one of the reference point sets.
    if (!a.refPoints.empty()) Wander(o, l.herds.at(a.refPoints), false);
  }
}

void BuildPeople(Life& l) {
  GameObject* people = l.engine.CreateObject("People", l.root);
  for (const CityPeoplePool& pool : l.data.peoplePools) {
    GameObject* container = l.engine.CreateObject(pool.name, people);
    container->transform.localPosition = pool.position;
    container->transform.SetLocalEulerAngles({0, pool.heading, 0});
    for (std::size_t i = 0; i < pool.people.size(); ++i) {
      std::string name = pool.name + "_Person";
      // Pads the number to two digits: index 8 becomes _Person09 and index 9 becomes _Person10.
      if (i + 1 < 10) name += "0";
      name += std::to_string(i + 1);
      GameObject* person = KindObject(l.engine, l.city, "People", name, container);
      person->transform.localPosition = pool.people[i].offset;
      person->transform.SetLocalEulerAngles({0, pool.people[i].heading, 0});
      person->AddComponent<Animator>();
      person->AddComponent<PeopleRunning>();
    }
    container->AddComponent<generatepeople>();
  }
  for (const CityWanderer& w : l.data.wanderers) {
    GameObject* person = KindObject(l.engine, l.city, "People", w.name, people);
    person->transform.localPosition = w.position;
    person->AddComponent<Animator>();
    Wander(person, nullptr, true);
  }
}

// Each call builds its own waypoint list, so vehicles sharing a route can have different stops and
// messages. Cars of a train go through here too.
PathFollower* Drive(GameObject* o, const CityRoute& route, float speed) {
  AddClips(o, kVehicleClips);
  auto* follower = o->AddComponent<PathFollower>();
  follower->waypoints = Waypoints(route);
  follower->speed = speed;
  follower->loopType = LoopOf(route.loop);
  // The clips are picked by position in kVehicleClips, so driving must stay first and standing
  // second.
  follower->walkClip = kVehicleClips[0].name;
  follower->idleClip = kVehicleClips[1].name;
  return follower;
}

void BuildTraffic(Life& l) {
  for (const CityVehicle& v : l.data.vehicles) {
    GameObject* o = l.CityObject(v.object);
    if (!o) continue;
    const CityRoute& route = *l.data.Route(v.route);
    PathFollower* follower = Drive(o, route, v.speed);
    // It stands on waypoint `start` and drives on from there.
    const int n = static_cast<int>(route.points.size());
    // The follower's first target is the waypoint after the one it stands on. With 5 points and
    // start 4, a route without a loop gives min(5, 4) = 4, the last point, while a looping one
    // gives 5 % 5 = 0.
    follower->startPoint = route.loop == CityRouteLoop::None ? std::min(v.start + 1, n - 1) : (v.start + 1) % n;
    // Stops index the waypoints from 0 and must lie within the route. If two stops name the same
    // waypoint, the later one's wait replaces the earlier.
    for (const CityStop& stop : v.stops) follower->waypoints[static_cast<std::size_t>(stop.at)].wait = stop.seconds;
    // The animator and speed control are added only to vehicles that have a waypoint sending the
    // message.
    if (!v.changeSpeedAt.empty()) {
      o->AddComponent<Animator>();
      o->AddComponent<CarSpeedControoler>();
      for (int at : v.changeSpeedAt) follower->waypoints[static_cast<std::size_t>(at)].message = kChangeSpeed;
    }
  }
}

void BuildTrains(Life& l) {
  for (const CityTrain& t : l.data.trains) {
    const CityRoute& route = *l.data.Route(t.route);
    GameObject* train = l.engine.CreateObject(t.name, l.root);
    // The cars stand in a line behind the first waypoint, against the first leg's direction.
    const Vector3 first = route.points[0];
    // Unit vector from the second waypoint to the first, so the route needs two points that
    // differ; normalising a zero vector gives no usable direction.
    const Vector3 back = glm::normalize(route.points[0] - route.points[1]);
    // Negating back gives the travel direction, and atan2 of x over z turns it into degrees about
    // y. From (0,0,0) to (10,0,0), back is (-1,0,0) and the heading is 90.
    const float heading = glm::degrees(std::atan2(-back.x, -back.z));
    // Runs to wagons inclusive because car 0 is the engine: 3 wagons make four cars, and 0 leaves
    // the engine alone.
    for (int k = 0; k <= t.wagons; ++k) {
      std::string name = t.name;
      if (k == 0) name += "_Engine";
      else name.append("_Wagon").append(std::to_string(k));
      GameObject* car = KindObject(l.engine, l.city, k == 0 ? t.engineKind : t.wagonKind, name, train);
      // Car k stands k gaps behind the first waypoint, so with a gap of 5 the second wagon is 10
      // back.
      car->transform.localPosition = first + back * (t.gap * static_cast<float>(k));
      car->transform.SetLocalEulerAngles({0, heading, 0});
      PathFollower* follower = Drive(car, route, t.speed);
      follower->Isengine = k == 0;
    }
  }
}

}  // namespace

NavMeshSource CityNavMeshSource(const CityLayout& city) {
  NavMeshSource source;
  // A half extent of 100 gives ground from -112 to 112 on x and z, flat at height 0.
  const float reach = city.halfExtent + kGroundBeyondCity;
  source.groundMin = {-reach, 0, -reach};
  source.groundMax = {reach, 0, reach};
  if (!city.life) return source;
  const CityNavigation& nav = city.life->navigation;
  for (const CityObject& o : city.objects) {
    if (std::find(nav.cutKinds.begin(), nav.cutKinds.end(), o.kind) == nav.cutKinds.end()) continue;
    const Vector3 size = city.kinds.at(o.kind).size;
    // An object's position is at its base, so the box is raised by half its height to cover the
    // object. The area boxes below go in without this lift.
    source.boxes.push_back({o.position + Vector3(0, size.y / 2, 0), size, o.heading, NavMesh::kNotWalkable});
  }
  for (const CityArea& a : nav.areas) source.boxes.push_back({a.position, a.size, a.heading, a.area});
  return source;
}

NavMeshBuildSettings CityNavMeshSettings(const CityLayout& city) {
  NavMeshBuildSettings settings;
  if (!city.life) return settings;
  const CityNavigation& nav = city.life->navigation;
  settings.cellSize = nav.cellSize;
  settings.agentRadius = nav.agentRadius;
  settings.agentHeight = nav.agentHeight;
  settings.maxClimb = nav.maxClimb;
  return settings;
}

// Writes file only on success; on failure it is left as it was. The fingerprint comes from the
// same source and settings that BuildNavigation computes, so an unchanged layout matches its bake.
bool BakeCityNavMesh(const CityLayout& city, std::string& file, std::string& error) {
  const NavMeshSource source = CityNavMeshSource(city);
  const NavMeshBuildSettings settings = CityNavMeshSettings(city);
  std::string mesh;
  if (!NavigationSystem::Bake(source, settings, mesh, error)) return false;
  file = EncodeNavMeshFile(NavigationSystem::Fingerprint(source, settings), mesh);
  return true;
}

void BuildCityLife(Engine& engine, const CityLayout& city) {
  // Comes before the check for a life section, so a city without one still gets its cameras.
  BuildLevelCameras(engine);
  if (!city.life) return;
  BuildNavigation(engine, city);
  Life life(engine, city);
  // Takes only the direct children of the city object. emplace keeps the first entry, so among
  // children of the same name the first one is the one found.
  if (GameObject* cityRoot = engine.Find("City"))
    for (GameObject* o : cityRoot->children()) life.cityObjects.emplace(o->name, o);
  life.dinosaur = engine.Find("PlayerDino");
  life.root = engine.CreateObject("CityLife");
  BuildHerds(life);
  BuildAnimals(life);
  BuildPeople(life);
  BuildTraffic(life);
  BuildTrains(life);
}

}  // namespace ds
