/*
 * Turns the city and dinosaur JSON files into checked plain structs. Text comes from a path
 * through LoadFile or from an asset through LoadJsonAsset, and a reader such as ReadLayout
 * descends through it, calling Fault when a value breaks a rule. A `where` text grows on the way
 * down so that a message can name the entry. Sections are read in dependency order: kinds before
 * objects, objects before life, and inside life the routes and ref points before the entries that
 * name them. The Game functions keep their result for the whole run.
 */
#include "scenes/city_layout.h"

#include <fstream>
#include <iterator>
#include <set>

#include "platform/json_asset.h"
#include "platform/log.h"

namespace ds {
namespace {

namespace ja = json_asset;
using ja::Entry;
using ja::Fault;
using ja::Flag;
using ja::Int;
using ja::Json;
using ja::List;
using ja::Member;
using ja::Text;

// Positions, sizes and headings are floats.
float Number(const Json& obj, const char* key, const std::string& where) {
  return static_cast<float>(ja::Number(obj, key, where));
}

// The length is checked before any indexing. With `positive`, each axis is tested after the cast
// to float, so a double too small for a float, such as 1e-60, has become 0 and is refused. [2, 0,
// 5] passes as a position and fails as a size.
Vector3 Triple(const Json& obj, const char* key, const std::string& where, bool positive) {
  const Json& v = Member(obj, key, where);
  if (!v.is_array() || v.size() != 3) Fault(where, std::string("\"") + key + "\" is not a list of three numbers");
  Vector3 out;
  for (int i = 0; i < 3; ++i) {
    out[i] = static_cast<float>(ja::NumberValue(v[static_cast<std::size_t>(i)],
                                                std::string("\"") + key + "\"[" + std::to_string(i) + "]", where));
    if (positive && !(out[i] > 0)) Fault(where, std::string("\"") + key + "\" must be above 0 on every axis");
  }
  return out;
}

CityKind ReadKind(const Json& k, const std::string& where) {
  CityKind kind;
  kind.tag = Text(k, "tag", where);
  kind.size = Triple(k, "size", where, /*positive=*/true);
  const Json& children = List(k, "children", where);
  for (std::size_t i = 0; i < children.size(); ++i) {
    const std::string at = where + " " + Entry("children", i);
    const bool active = Flag(children[i], "active", at);
    kind.children.push_back({Text(children[i], "name", at), active});
  }
  return kind;
}

// An entry's own name, which its list keeps unique.
std::string Named(const Json& o, std::string& where, std::set<std::string>& names, const char* what) {
  // `where` is a reference and grows by the name, so the caller's later faults for this entry show
  // it too. The caller must therefore pass a fresh string for each entry. Lists that share one
  // `names` set share one name space.
  std::string name = Text(o, "name", where);
  where += " (\"" + name + "\")";
  if (!names.insert(name).second) Fault(where, std::string("the name is used by an earlier ") + what);
  return name;
}

// A list of positions, each "x y z" as a list of three numbers.
std::vector<Vector3> Points(const Json& list, const std::string& where) {
  // Triple reads a member by key, but a point is a bare list element. Each is wrapped in a
  // temporary object under the key "p", which lives until Triple has returned its Vector3 by
  // value.
  std::vector<Vector3> out;
  for (std::size_t k = 0; k < list.size(); ++k)
    out.push_back(Triple(Json{{"p", list[k]}}, "p", where + " " + Entry("points", k), false));
  return out;
}

// city.kinds must be filled before this runs, as each cut kind has to be one of its keys. Area
// names need to differ only from each other, because their set is local.
CityNavigation ReadNavigation(const Json& n, const CityLayout& city) {
  const std::string where = "life.navigation";
  CityNavigation nav;
  nav.cellSize = Number(n, "cellSize", where);
  nav.agentRadius = Number(n, "agentRadius", where);
  nav.agentHeight = Number(n, "agentHeight", where);
  nav.maxClimb = Number(n, "maxClimb", where);
  if (!(nav.cellSize >= 0.1f && nav.cellSize <= 2)) Fault(where, "\"cellSize\" must lie from 0.1 to 2");
  if (!(nav.agentRadius >= 0 && nav.agentHeight > 0 && nav.maxClimb >= 0))
    Fault(where, "the agent's radius, height and climb must not be negative");
  const Json& cuts = List(n, "cutKinds", where);
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    if (!cuts[i].is_string() || !city.kinds.contains(cuts[i].get<std::string>()))
      Fault(where + " " + Entry("cutKinds", i), "is not one of \"kinds\"");
    nav.cutKinds.push_back(cuts[i].get<std::string>());
  }
  const Json& areas = List(n, "areas", where);
  std::set<std::string> names;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    std::string at = where + " " + Entry("areas", i);
    CityArea a;
    a.name = Named(areas[i], at, names, "area");
    a.position = Triple(areas[i], "pos", at, false);
    a.size = Triple(areas[i], "size", at, true);
    a.heading = Number(areas[i], "heading", at);
    a.area = Int(areas[i], "area", at);
    if (a.area < 2 || a.area > 15) Fault(at, "\"area\" must lie from 2 to 15 (0 is the ground, 1 a cut-out)");
    nav.areas.push_back(std::move(a));
  }
  return nav;
}

// The match is exact, so "Loop" is refused. No return follows the last Fault: the function relies
// on Fault not returning, as do the null checks elsewhere that dereference right after it.
CityRouteLoop ReadLoop(const Json& o, const std::string& where) {
  const std::string loop = Text(o, "loop", where);
  if (loop == "none") return CityRouteLoop::None;
  if (loop == "loop") return CityRouteLoop::Loop;
  if (loop == "pingpong") return CityRouteLoop::PingPong;
  Fault(where, "\"loop\" is \"" + loop + "\", not none, loop or pingpong");
}

// Every object the life section drives must be in the city, and drive only once.
const CityObject& Driven(const CityLayout& city, const Json& o, const std::string& where,
                         std::set<std::string>& driven) {
  // `driven` is one set for animals and vehicles, so an object cannot be both. The returned
  // reference points into city.objects, which ReadLife holds const and cannot change.
  const std::string name = Text(o, "object", where);
  const CityObject* obj = city.Object(name);
  if (!obj) Fault(where, "object \"" + name + "\" is not one of \"objects\"");
  if (!driven.insert(name).second) Fault(where, "object \"" + name + "\" is already given life by an earlier entry");
  return *obj;
}

CityLife ReadLife(const Json& l, const CityLayout& city) {
  CityLife life;
  life.navigation = ReadNavigation(Member(l, "navigation", "life"), city);

  // One set serves ref points, people pools and wanderers, so a wanderer cannot reuse a pool's
  // name. Routes have a set of their own below and may share a name with these.
  std::set<std::string> names;
  const Json& refs = List(l, "refPoints", "life");
  for (std::size_t i = 0; i < refs.size(); ++i) {
    std::string where = "life " + Entry("refPoints", i);
    CityRefPoints r;
    r.name = Named(refs[i], where, names, "entry");
    const Json& points = List(refs[i], "points", where);
    if (points.size() != kCityRefPoints)
      Fault(where,
            "holds " + std::to_string(points.size()) + " points, " + std::to_string(kCityRefPoints) + " expected");
    r.points = Points(points, where);
    life.refPoints.push_back(std::move(r));
  }

  const Json& pools = List(l, "peoplePools", "life");
  for (std::size_t i = 0; i < pools.size(); ++i) {
    std::string where = "life " + Entry("peoplePools", i);
    CityPeoplePool p;
    p.name = Named(pools[i], where, names, "entry");
    p.position = Triple(pools[i], "pos", where, false);
    p.heading = Number(pools[i], "heading", where);
    const Json& people = List(pools[i], "people", where);
    if (people.size() != kCityPoolPeople)
      Fault(where,
            "holds " + std::to_string(people.size()) + " people, a pool holds " + std::to_string(kCityPoolPeople));
    for (std::size_t k = 0; k < people.size(); ++k) {
      const std::string at = where + " " + Entry("people", k);
      p.people.push_back({Triple(people[k], "offset", at, false), Number(people[k], "heading", at)});
    }
    life.peoplePools.push_back(std::move(p));
  }

  const Json& wanderers = List(l, "wanderers", "life");
  for (std::size_t i = 0; i < wanderers.size(); ++i) {
    std::string where = "life " + Entry("wanderers", i);
    CityWanderer w;
    w.name = Named(wanderers[i], where, names, "entry");
    w.position = Triple(wanderers[i], "pos", where, false);
    life.wanderers.push_back(std::move(w));
  }
  // Runs once the three lists are in, so one pass covers them all. Trains are read later and make
  // the same check themselves.
  for (const std::string& n : names)
    if (city.Object(n)) Fault("life", "\"" + n + "\" is also the name of one of \"objects\"");

  std::set<std::string> driven;
  const Json& animals = List(l, "animals", "life");
  for (std::size_t i = 0; i < animals.size(); ++i) {
    const std::string where = "life " + Entry("animals", i);
    CityAnimal a;
    a.object = Driven(city, animals[i], where, driven).name;
    a.speed = Number(animals[i], "speed", where);
    a.towardsDino = Flag(animals[i], "towardsDino", where);
    a.fixAngle = Flag(animals[i], "fixAngle", where);
    a.hunt = Flag(animals[i], "hunt", where);
    const Json& herd = Member(animals[i], "refPoints", where);
    if (!herd.is_string()) Fault(where, "\"refPoints\" is not a text");
    a.refPoints = herd.get<std::string>();
    // An empty text is accepted and skips the look-up. Any other must match an entry of
    // life.refPoints, which is why that list is read before the animals.
    if (!a.refPoints.empty() && !life.RefPoints(a.refPoints))
      Fault(where, "\"refPoints\" names \"" + a.refPoints + "\", which is not one of life.refPoints");
    life.animals.push_back(std::move(a));
  }

  std::set<std::string> routeNames;
  const Json& routes = List(l, "routes", "life");
  for (std::size_t i = 0; i < routes.size(); ++i) {
    std::string where = "life " + Entry("routes", i);
    CityRoute r;
    r.name = Named(routes[i], where, routeNames, "route");
    r.loop = ReadLoop(routes[i], where);
    const Json& points = List(routes[i], "points", where);
    // This also keeps the `size() - 1` in waypoint's message from wrapping around on an empty
    // route.
    if (points.size() < 2) Fault(where, "a route needs at least 2 points");
    r.points = Points(points, where);
    life.routes.push_back(std::move(r));
  }
  // The reference points into life.routes and stays valid in the loops below because no route is
  // added from here on. A later push_back could move the routes and leave it dangling.
  auto routeOf = [&life](const Json& o, const std::string& where) -> const CityRoute& {
    const std::string name = Text(o, "route", where);
    const CityRoute* r = life.Route(name);
    if (!r) Fault(where, "route \"" + name + "\" is not one of life.routes");
    return *r;
  };
  // Waypoints count from 0: a route of 4 points takes 0 to 3, and both 4 and -1 are refused.
  auto waypoint = [](int at, const CityRoute& r, const std::string& where, const char* what) {
    if (at < 0 || at >= static_cast<int>(r.points.size()))
      Fault(where, std::string(what) + " " + std::to_string(at) + " is not a waypoint of route \"" + r.name +
                       "\" (0 to " + std::to_string(r.points.size() - 1) + ")");
  };

  const Json& vehicles = List(l, "vehicles", "life");
  for (std::size_t i = 0; i < vehicles.size(); ++i) {
    const std::string where = "life " + Entry("vehicles", i);
    CityVehicle v;
    v.object = Driven(city, vehicles[i], where, driven).name;
    const CityRoute& route = routeOf(vehicles[i], where);
    // The name is stored and not the reference, so a copied or moved CityLife never points into
    // another one's routes.
    v.route = route.name;
    v.start = Int(vehicles[i], "start", where);
    waypoint(v.start, route, where, "\"start\"");
    v.speed = Number(vehicles[i], "speed", where);
    if (!(v.speed > 0)) Fault(where, "\"speed\" must be above 0");
    // This list and `stops` may be left out: a null from Optional leaves the vector empty. Their
    // indices are checked against this vehicle's own route, so the route has to be resolved first.
    if (const Json* it = ja::Optional(vehicles[i], "changeSpeedAt", where)) {
      if (!it->is_array()) Fault(where, "\"changeSpeedAt\" is not a list");
      for (const Json& at : *it) {
        if (!at.is_number_integer()) Fault(where, "\"changeSpeedAt\" holds something other than whole numbers");
        waypoint(at.get<int>(), route, where, "\"changeSpeedAt\"");
        v.changeSpeedAt.push_back(at.get<int>());
      }
    }
    if (const Json* it = ja::Optional(vehicles[i], "stops", where)) {
      if (!it->is_array()) Fault(where, "\"stops\" is not a list");
      for (std::size_t k = 0; k < it->size(); ++k) {
        const std::string at = where + " " + Entry("stops", k);
        CityStop stop{Int((*it)[k], "at", at), Number((*it)[k], "seconds", at)};
        waypoint(stop.at, route, at, "\"at\"");
        if (!(stop.seconds >= 0)) Fault(at, "\"seconds\" must not be negative");
        v.stops.push_back(stop);
      }
    }
    life.vehicles.push_back(std::move(v));
  }

  const Json& trains = List(l, "trains", "life");
  // Starts as a copy of the ref point, pool and wanderer names, so a train's name must differ from
  // those as well as from earlier trains.
  std::set<std::string> trainNames = names;
  for (std::size_t i = 0; i < trains.size(); ++i) {
    std::string where = "life " + Entry("trains", i);
    CityTrain t;
    t.name = Named(trains[i], where, trainNames, "entry");
    if (city.Object(t.name)) Fault(where, "the name is also one of \"objects\"");
    t.route = routeOf(trains[i], where).name;
    t.speed = Number(trains[i], "speed", where);
    t.engineKind = Text(trains[i], "engine", where);
    t.wagonKind = Text(trains[i], "wagon", where);
    for (const std::string* k : {&t.engineKind, &t.wagonKind})
      if (!city.kinds.contains(*k)) Fault(where, "kind \"" + *k + "\" is not one of \"kinds\"");
    t.wagons = Int(trains[i], "wagons", where);
    t.gap = Number(trains[i], "gap", where);
    // A train with 0 wagons is accepted, but its gap must still be above 0.
    if (!(t.speed > 0) || t.wagons < 0 || !(t.gap > 0))
      Fault(where, "speed and gap must be above 0, wagons not negative");
    life.trains.push_back(std::move(t));
  }
  return life;
}

CityLayout ReadLayout(const Json& doc) {
  CityLayout city;
  // The version is tested before anything else is read, so a document of another version is
  // refused for that reason and not for some member it lacks.
  if (Number(doc, "version", "") != 1) Fault("", "is not version 1 of the layout");
  city.halfExtent = Number(doc, "halfExtent", "");
  if (!(city.halfExtent > 0)) Fault("", "\"halfExtent\" must be above 0");

  const Json& kinds = Member(doc, "kinds", "");
  if (!kinds.is_object() || kinds.empty()) Fault("", "\"kinds\" is not a table of kinds");
  for (const auto& [name, k] : kinds.items()) city.kinds.emplace(name, ReadKind(k, "kinds." + name));

  const Json& objects = List(doc, "objects", "");
  std::set<std::string> names;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    std::string where = Entry("objects", i);
    const Json& o = objects[i];
    CityObject obj;
    obj.name = Text(o, "name", where);
    where += " (\"" + obj.name + "\")";
    obj.kind = Text(o, "kind", where);
    if (!city.kinds.contains(obj.kind)) Fault(where, "kind \"" + obj.kind + "\" is not one of \"kinds\"");
    if (!names.insert(obj.name).second) Fault(where, "the name is used by an earlier object");
    obj.position = Triple(o, "pos", where, /*positive=*/false);
    obj.heading = Number(o, "heading", where);
    city.objects.push_back(std::move(obj));
  }

  const Json& starts = List(doc, "startPoints", "");
  if (starts.size() != kCityStartPoints)
    Fault("", "\"startPoints\" holds " + std::to_string(starts.size()) + " entries, one per level (" +
                  std::to_string(kCityStartPoints) + ") expected");
  // The place in the list is the level: entry 0 belongs to level 1. Reordering the file therefore
  // moves the starts to other levels.
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const std::string where = Entry("startPoints", i) + " (level " + std::to_string(i + 1) + ")";
    city.startPoints.push_back({Triple(starts[i], "pos", where, false), Number(starts[i], "heading", where)});
  }
  // This comes last because ReadLife looks names up in the finished kinds and objects. When the
  // section is absent, city.life keeps its default state.
  if (const Json* life = ja::Optional(doc, "life", "")) city.life = ReadLife(*life, city);
  return city;
}

// The dinosaurs' list, one entry per dinosaur.
const Json& Dinosaurs(const Json& doc) {
  // Both dinosaur readers take the list from here and keep its order, so element i of the models
  // and element i of the prices describe the same dinosaur.
  const Json& list = List(doc, "dinosaurs", "");
  if (list.size() != kDinosaurCount)
    Fault("", "\"dinosaurs\" holds " + std::to_string(list.size()) + " entries, " + std::to_string(kDinosaurCount) +
                  " expected");
  return list;
}

std::vector<DinosaurModel> ReadDinosaurs(const Json& doc) {
  const Json& list = Dinosaurs(doc);
  std::vector<DinosaurModel> out;
  std::set<std::string> names;
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string where = Entry("dinosaurs", i);
    DinosaurModel d;
    d.name = Text(list[i], "name", where);
    where += " (\"" + d.name + "\")";
    if (!names.insert(d.name).second) Fault(where, "the name is used by an earlier dinosaur");
    d.model = Text(list[i], "model", where);
    d.size = Triple(list[i], "size", where, /*positive=*/true);
    out.push_back(std::move(d));
  }
  return out;
}

std::vector<int> ReadDinosaurPrices(const Json& doc) {
  const Json& list = Dinosaurs(doc);
  std::vector<int> prices;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string where = Entry("dinosaurs", i) + " (\"" + Text(list[i], "name", Entry("dinosaurs", i)) + "\")";
    const Json& price = Member(list[i], "price", where);
    // The range is tested as long long before the narrowing get<int>: 2147483648 is one above the
    // largest int and is refused here, where a direct int read would turn it into another number.
    if (!price.is_number_integer() || price.get<long long>() < 0 || price.get<long long>() > 2147483647)
      Fault(where, "\"price\" is not a whole number of coins, 0 or more");
    prices.push_back(price.get<int>());
  }
  return prices;
}

std::optional<std::string> ReadFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The return type is whatever ReadJsonText gives for this reader, so one template serves the
// layout, the models and the prices. A file that cannot be opened ends here, with `error` set by
// ReadFile.
template <class Read>
auto LoadFile(const std::string& path, std::string& error, Read read)
    -> decltype(ja::ReadJsonText({}, path, error, read)) {
  std::optional<std::string> text = ReadFile(path, error);
  if (!text) return std::nullopt;
  return ja::ReadJsonText(*text, path, error, read);
}

template <class T>
T OrEmpty(std::optional<T> loaded, const std::string& error) {
  // `error` is a reference, so it is read only here, after the load in the same argument list has
  // filled it. Taken by value, it could be copied while still empty. A failure becomes a log line
  // and a default-built T.
  if (loaded) return std::move(*loaded);
  Debug::LogError(error);
  return T{};
}

}  // namespace

// A linear search that gives a pointer into `routes`, good until that vector grows or its CityLife
// is gone. Null means no such name, which callers must test for. RefPoints and Object work the
// same way.
const CityRoute* CityLife::Route(const std::string& name) const {
  for (const CityRoute& r : routes)
    if (r.name == name) return &r;
  return nullptr;
}

const CityRefPoints* CityLife::RefPoints(const std::string& name) const {
  for (const CityRefPoints& r : refPoints)
    if (r.name == name) return &r;
  return nullptr;
}

const CityObject* CityLayout::Object(const std::string& name) const {
  for (const CityObject& o : objects)
    if (o.name == name) return &o;
  return nullptr;
}

std::optional<CityLayout> LoadCityLayout(const std::string& path, std::string& error) {
  return LoadFile(path, error, ReadLayout);
}

std::optional<std::vector<DinosaurModel>> LoadDinosaurModels(const std::string& path, std::string& error) {
  return LoadFile(path, error, ReadDinosaurs);
}

std::optional<std::vector<int>> LoadDinosaurPrices(const std::string& path, std::string& error) {
  return LoadFile(path, error, ReadDinosaurPrices);
}

// The static is built on the first call, once even if threads race for it, and later calls return
// the same object. A failed load is kept too: it is logged once and the city stays empty for the
// rest of the run.
const CityLayout& GameCityLayout() {
  static const CityLayout city = [] {
    std::string error;
    return OrEmpty(ja::LoadJsonAsset("city.json", error, ReadLayout), error);
  }();
  return city;
}

// A failed load leaves this list empty, without kDinosaurCount default entries, so code that
// indexes it by dinosaur has to check the size.
const std::vector<DinosaurModel>& GameDinosaurModels() {
  static const std::vector<DinosaurModel> models = [] {
    std::string error;
    return OrEmpty(ja::LoadJsonAsset("dinosaurs.json", error, ReadDinosaurs), error);
  }();
  return models;
}

// The file is read a second time by a reader of its own. A bad price therefore empties only this
// list while the models still load, and the two lists can differ in length.
const std::vector<int>& GameDinosaurPrices() {
  static const std::vector<int> prices = [] {
    std::string error;
    return OrEmpty(ja::LoadJsonAsset("dinosaurs.json", error, ReadDinosaurPrices), error);
  }();
  return prices;
}

}  // namespace ds
