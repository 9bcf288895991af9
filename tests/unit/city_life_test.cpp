// The city's life as data: the game's own file holds enough of every targeted kind for every
// level with room to spare, its baked navigation mesh matches it, and a broken "life" section is
// refused with an error naming the entry.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "level/CityTaskScript.h"
#include "level/DinoCollider.h"
#include "platform/assets.h"
#include "platform/navigation.h"
#include "scenes/city_layout.h"
#include "scenes/city_life.h"

namespace ds {
namespace {

using Json = nlohmann::json;

// ASSERT macros only work in functions returning void, so a failed load is recorded with EXPECT
// and an empty layout is returned. Callers carry on after such a failure and must cope with a city
// without objects or life.
CityLayout GameCity() {
  std::string error;
  auto city = LoadCityLayout(std::string(DINOSTOMP_ASSET_DIR) + "/city.json", error);
  EXPECT_TRUE(city) << error;
  return city ? *city : CityLayout{};
}

// Trampled people come back tagged as already hit, so only what stands in the city at the start
// counts; half as much again as the most any level asks for.
TEST(CityLifeAsset, EveryLevelsTargetsHaveRoomToSpare) {
  // The life section is optional, and the counting below dereferences it without further checks,
  // so the test stops here if it is absent.
  const CityLayout city = GameCity();
  ASSERT_TRUE(city.life);
  std::map<std::string, int> tagged;
  // A map entry starts at 0 when its tag is first seen, so tags need no setting up.
  for (const CityObject& o : city.objects) ++tagged[city.kinds.at(o.kind).tag];
  // People are added to whatever the objects already gave. Each pool counts as kCityPoolPeople
  // because the loader refuses a pool of another size.
  tagged["People"] += static_cast<int>(city.life->peoplePools.size() * kCityPoolPeople + city.life->wanderers.size());
  // A train contributes one engine and its number of wagons, each under the tag of its own kind,
  // which may be the same tag.
  for (const CityTrain& t : city.life->trains) {
    ++tagged[city.kinds.at(t.engineKind).tag];
    tagged[city.kinds.at(t.wagonKind).tag] += t.wagons;
  }
  FolderAssets assets(DINOSTOMP_ASSET_DIR);
  // LoadCityLevels is given a bare file name and reads through the asset source set here. The
  // source is cleared again before the assertions, since a failing ASSERT returns at once and
  // would leave the global pointing at a destroyed local.
  Assets::Use(&assets);
  std::string error;
  const auto levels = LoadCityLevels("levels.json", error);
  const auto tags = DinoCollider::ScoringTags();
  Assets::Use(nullptr);
  ASSERT_TRUE(levels) << error;
  ASSERT_FALSE(tags.empty());
  for (const CityLevel& level : *levels)
    for (const CityTargetRow& row : level.Rows()) {
      // Damage is not counted in tagged objects, so these rows have nothing to be compared with.
      if (row.kind == TargetKind::damage) continue;
      int available = 0;
      // Several tags may feed the same counter, so their numbers are summed. A tag the city lacks
      // adds 0.
      for (const DinoCollider::ScoringTag& t : tags)
        if (t.counter == row.kind) available += tagged[std::string(t.tag)];
      // This is available >= 1.5 x count in whole numbers, which avoids losing the half. A row
      // asking for 5 needs 8 in the city: 16 >= 15 passes, while 7 gives 14 and fails.
      EXPECT_GE(available * 2, row.count * 3) << "level " << level.level << " needs " << row.count << " of kind "
                                              << static_cast<int>(row.kind) << ", the city has " << available;
    }
}

TEST(CityLifeAsset, TheBakedNavigationMeshMatchesTheCity) {
  const CityLayout city = GameCity();
  std::ifstream in(std::string(DINOSTOMP_ASSET_DIR) + "/" + kCityNavMeshAsset, std::ios::binary);
  ASSERT_TRUE(in) << "no baked mesh: run dinostomp bake-navmesh";
  // Braces are used because parentheses would let this line be read as a function declaration.
  const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::uint64_t fingerprint = 0;
  std::string mesh;
  ASSERT_TRUE(DecodeNavMeshFile(file, fingerprint, mesh));
  // The fingerprint covers both the geometry and the settings, so changing either one, an agent's
  // radius for instance, calls for a new bake.
  EXPECT_EQ(fingerprint, NavigationSystem::Fingerprint(CityNavMeshSource(city), CityNavMeshSettings(city)))
      << "the city changed since the mesh was baked: run dinostomp bake-navmesh";
  // Every building is cut out of it.
  Engine engine;
  NavigationSystem& nav = NavigationSystem::Ensure(engine);
  std::string error;
  ASSERT_TRUE(nav.Load(mesh, CityNavMeshSettings(city), error)) << error;
  // Only objects of kind House are probed. Finding a point on the mesh within 1 unit of a house's
  // position would mean that the house was not cut out.
  for (const CityObject& o : city.objects) {
    if (o.kind != "House") continue;
    NavMeshHit hit;
    EXPECT_FALSE(nav.SamplePosition(o.position, hit, 1, NavMesh::AllAreas)) << o.name;
  }
}

// A small city with one of everything the life section names.
Json ValidCity() {
  // The start points, reference points and pool people are generated from the loader's own
  // constants, so the lists keep their required lengths if those constants change.
  Json starts = Json::array();
  for (std::size_t i = 0; i < kCityStartPoints; ++i) starts.push_back({{"pos", {0.0, 0.0, 0.0}}, {"heading", 0.0}});
  Json points = Json::array(), people = Json::array();
  for (std::size_t i = 0; i < kCityRefPoints; ++i) points.push_back({1.0 * static_cast<double>(i), 0.0, 5.0});
  for (std::size_t i = 0; i < kCityPoolPeople; ++i) people.push_back({{"offset", {0, 0, i}}, {"heading", 0}});
  // One kind serves for the driven vehicle and for the train's engine and wagons.
  const Json box = {{"tag", "Vehicle"}, {"size", {2, 2, 4}}, {"children", Json::array()}};
  // The life section refers to other entries by name, so a rename must be made on both sides:
  // Stag_001 and Vehicle_001 are objects, Herd is a list of reference points, and Loop is a route.
  // Loop has three waypoints, 0 to 2, which keeps the speed change at 1 and the stop at 2 valid.
  // Vehicle_001 stands on waypoint 0, where it starts.
  return {{"version", 1},
          {"halfExtent", 100.0},
          {"kinds",
           {{"House", {{"tag", "House"}, {"size", {12, 9, 12}}, {"children", Json::array()}}},
            {"Stag", {{"tag", "Stag"}, {"size", {1, 2, 2}}, {"children", Json::array()}}},
            {"People", {{"tag", "People"}, {"size", {0.6, 1.8, 0.6}}, {"children", Json::array()}}},
            {"Vehicle", box}}},
          {"objects",
           {{{"kind", "House"}, {"name", "House_001"}, {"pos", {20, 0, 20}}, {"heading", 0}},
            {{"kind", "Stag"}, {"name", "Stag_001"}, {"pos", {5, 0, 5}}, {"heading", 0}},
            {{"kind", "Vehicle"}, {"name", "Vehicle_001"}, {"pos", {0, 0, -50}}, {"heading", 90}}}},
          {"startPoints", starts},
          {"life",
           {{"navigation",
             {{"cellSize", 0.5}, {"agentRadius", 0.5}, {"agentHeight", 2}, {"maxClimb", 0.4},
              {"cutKinds", {"House"}},
              {"areas", {{{"name", "Pond"}, {"pos", {-50, 0, 50}}, {"size", {10, 1, 10}}, {"heading", 0}, {"area", 3}}}}}},
            {"refPoints", {{{"name", "Herd"}, {"points", points}}}},
            {"peoplePools", {{{"name", "Pool"}, {"pos", {0, 0, 0}}, {"heading", 0}, {"people", people}}}},
            {"wanderers", {{{"name", "Walker"}, {"pos", {10, 0, 0}}}}},
            {"animals",
             {{{"object", "Stag_001"}, {"speed", 3}, {"towardsDino", false}, {"fixAngle", false}, {"hunt", false},
               {"refPoints", "Herd"}}}},
            {"routes", {{{"name", "Loop"}, {"loop", "loop"}, {"points", {{0, 0, -50}, {50, 0, -50}, {50, 0, 0}}}}}},
            {"vehicles",
             {{{"object", "Vehicle_001"}, {"route", "Loop"}, {"start", 0}, {"speed", 8}, {"changeSpeedAt", {1}},
               {"stops", {{{"at", 2}, {"seconds", 3}}}}}}},
            {"trains",
             {{{"name", "Train"}, {"route", "Loop"}, {"speed", 5}, {"engine", "Vehicle"}, {"wagon", "Vehicle"},
               {"wagons", 2}, {"gap", 5}}}}}}};
}

// Writes the document to a temporary file, loads it and removes the file whether or not the load
// succeeded. The tag and the process id keep cases that run side by side apart. A refusal comes
// back as an empty optional with the reason in error.
std::optional<CityLayout> Load(const Json& doc, const std::string& tag, std::string& error) {
  const std::string path = testing::TempDir() + "/city_life_" + tag + "_" + std::to_string(::getpid()) + ".json";
  std::ofstream(path) << doc.dump();
  auto city = LoadCityLayout(path, error);
  std::filesystem::remove(path);
  return city;
}

TEST(CityLife, AValidSectionLoadsWhole) {
  std::string error;
  auto city = Load(ValidCity(), "valid", error);
  ASSERT_TRUE(city) << error;
  ASSERT_TRUE(city->life);
  // This refers into city, so it must not be used after city is assigned again further down.
  const CityLife& life = *city->life;
  EXPECT_EQ(life.navigation.areas.at(0).area, 3);
  EXPECT_EQ(life.peoplePools.at(0).people.size(), kCityPoolPeople);
  EXPECT_EQ(life.animals.at(0).refPoints, "Herd");
  EXPECT_EQ(life.vehicles.at(0).stops.at(0).seconds, 3);
  EXPECT_EQ(life.Route("Loop")->loop, CityRouteLoop::Loop);
  // The mesh is built from it: the cut kinds cut, the areas marked.
  const NavMeshSource source = CityNavMeshSource(*city);
  // The one House gives the first box and the Pond area the second. The stag and the vehicle add
  // none, because their kinds are not listed in cutKinds.
  ASSERT_EQ(source.boxes.size(), 2u);
  EXPECT_EQ(source.boxes[0].area, NavMesh::kNotWalkable);
  EXPECT_EQ(source.boxes[1].area, 3);
  // A layout without a life section is still valid: it loads, and life stays empty.
  Json still = ValidCity();
  still.erase("life");
  city = Load(still, "still", error);
  ASSERT_TRUE(city) << error;
  EXPECT_FALSE(city->life);
}

// breakIt receives only the life section, so a case that needs a clash with the rest of the city
// has to reuse a name from ValidCity.
struct BrokenLife {
  const char* name;
  std::function<void(Json&)> breakIt;
  const char* error;
};
void PrintTo(const BrokenLife& c, std::ostream* os) { *os << c.name; }

class CityLifeRefuses : public testing::TestWithParam<BrokenLife> {};

TEST_P(CityLifeRefuses, NamingTheEntry) {
  Json doc = ValidCity();
  // Indexing gives a reference, so the change is made in doc itself.
  GetParam().breakIt(doc["life"]);
  std::string error;
  EXPECT_FALSE(Load(doc, GetParam().name, error));
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// DrivenTwice names an object that exists but already belongs to the animals entry, so it reaches
// the double-use check and not the unknown-object one. StopPastTheEnd and AreaOfTheGround use the
// nearest value outside the range: 3 where waypoints end at 2, and 1 where areas begin at 2.
INSTANTIATE_TEST_SUITE_P(
    Entries, CityLifeRefuses,
    testing::Values(
        BrokenLife{"PoolOfTen", [](Json& l) { l["peoplePools"][0]["people"].erase(0); },
                   "life peoplePools[0] (\"Pool\"): holds 10 people, a pool holds 11"},
        BrokenLife{"ThirteenPoints", [](Json& l) { l["refPoints"][0]["points"].erase(0); },
                   "life refPoints[0] (\"Herd\"): holds 13 points, 14 expected"},
        BrokenLife{"AnimalNotInTheCity", [](Json& l) { l["animals"][0]["object"] = "Stag_999"; },
                   "life animals[0]: object \"Stag_999\" is not one of \"objects\""},
        BrokenLife{"UnknownHerd", [](Json& l) { l["animals"][0]["refPoints"] = "Flock"; },
                   "life animals[0]: \"refPoints\" names \"Flock\", which is not one of life.refPoints"},
        BrokenLife{"DrivenTwice", [](Json& l) { l["vehicles"][0]["object"] = "Stag_001"; },
                   "life vehicles[0]: object \"Stag_001\" is already given life by an earlier entry"},
        BrokenLife{"UnknownRoute", [](Json& l) { l["vehicles"][0]["route"] = "Ring"; },
                   "life vehicles[0]: route \"Ring\" is not one of life.routes"},
        BrokenLife{"StopPastTheEnd", [](Json& l) { l["vehicles"][0]["stops"][0]["at"] = 3; },
                   "life vehicles[0] stops[0]: \"at\" 3 is not a waypoint of route \"Loop\" (0 to 2)"},
        BrokenLife{"OtherLoop", [](Json& l) { l["routes"][0]["loop"] = "circle"; },
                   "life routes[0] (\"Loop\"): \"loop\" is \"circle\", not none, loop or pingpong"},
        BrokenLife{"AreaOfTheGround", [](Json& l) { l["navigation"]["areas"][0]["area"] = 1; },
                   "life.navigation areas[0] (\"Pond\"): \"area\" must lie from 2 to 15"},
        BrokenLife{"UnknownCutKind", [](Json& l) { l["navigation"]["cutKinds"][0] = "Tower"; },
                   "life.navigation cutKinds[0]: is not one of \"kinds\""},
        BrokenLife{"WandererNamedLikeAnObject", [](Json& l) { l["wanderers"][0]["name"] = "House_001"; },
                   "\"House_001\" is also the name of one of \"objects\""},
        BrokenLife{"TrainOfAnUnknownKind", [](Json& l) { l["trains"][0]["wagon"] = "Carriage"; },
                   "life trains[0] (\"Train\"): kind \"Carriage\" is not one of \"kinds\""}));

}  // namespace
}  // namespace ds
