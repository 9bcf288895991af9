// The loaders of the city layout and the dinosaur models: the game's own files load whole, and a
// file with a bad entry is refused with an error naming the file and that entry.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "scenes/city_layout.h"

namespace ds {
namespace {

using Json = nlohmann::json;

// ASSERT_TRUE ends the test when a loader returns nothing, so the dereferences after it are only
// reached with loaded data, and the loader's own message is printed with the failure.
TEST(CityLayoutAsset, TheGameFilesLoadWhole) {
  std::string error;
  auto city = LoadCityLayout(std::string(DINOSTOMP_ASSET_DIR) + "/city.json", error);
  ASSERT_TRUE(city) << error;
  EXPECT_EQ(city->startPoints.size(), kCityStartPoints);
  // The city is a square centred on the origin, so a start point is inside it when x and z both
  // lie within halfExtent on either side, edges included. Height is not checked.
  for (const CityStartPoint& p : city->startPoints) {
    EXPECT_LE(std::abs(p.position.x), city->halfExtent);
    EXPECT_LE(std::abs(p.position.z), city->halfExtent);
  }
  // Every tag the level targets need is in the city.
  std::set<std::string> tags;
  // The tag belongs to the kind, not to the object, so a kind that no object uses adds nothing
  // here. An object with an unlisted kind makes at() throw and fails the test.
  for (const CityObject& o : city->objects) tags.insert(city->kinds.at(o.kind).tag);
  for (const char* needed : {"People", "Stag", "Zebra", "Sheep", "DinoChild2", "Bear", "Cow", "OilTanker", "boat",
                             "busstation", "schoolAsset", "Fan", "Vehicle", "Electric_Boxes", "StreetLight",
                             "Tree_Palm", "Dumpster"})
    EXPECT_TRUE(tags.contains(needed)) << needed;

  auto dinos = LoadDinosaurModels(std::string(DINOSTOMP_ASSET_DIR) + "/dinosaurs.json", error);
  ASSERT_TRUE(dinos) << error;
  EXPECT_EQ(dinos->size(), kDinosaurCount);
}

// A small valid layout that each case breaks in one place.
Json ValidLayout() {
  // The list has exactly the expected length, so the count check passes until a case removes an
  // entry.
  Json starts = Json::array();
  for (std::size_t i = 0; i < kCityStartPoints; ++i) starts.push_back({{"pos", {0.0, 0.0, 0.0}}, {"heading", 0.0}});
  // A braced list becomes a JSON object when each element is a pair starting with a string, and an
  // array otherwise. Empty children therefore need Json::array(). The order of the objects matters
  // too: the expected messages quote House_001 as index 0 and Fan_001 as index 1.
  return {{"version", 1},
          {"halfExtent", 100.0},
          {"kinds",
           {{"House", {{"tag", "House"}, {"size", {12, 9, 12}}, {"children", Json::array()}}},
            {"Fan", {{"tag", "Fan"}, {"size", {3, 10, 3}}, {"children", {{{"name", "Blades"}, {"active", true}}}}}}}},
          {"objects",
           {{{"kind", "House"}, {"name", "House_001"}, {"pos", {1, 0, 2}}, {"heading", 90}},
            {{"kind", "Fan"}, {"name", "Fan_001"}, {"pos", {5, 0, 5}}, {"heading", 0}}}},
          {"startPoints", starts}};
}

// The name goes into the temporary file's path as well as the test output, so keep it unique and
// free of characters a file name can't hold.
struct BrokenLayout {
  const char* name;
  std::function<void(Json&)> breakIt;
  const char* error;  // must appear in the message, after the file's path
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BrokenLayout. Without it a failing case would be printed as raw bytes.
void PrintTo(const BrokenLayout& c, std::ostream* os) { *os << c.name; }

class CityLayoutRefuses : public testing::TestWithParam<BrokenLayout> {};

TEST_P(CityLayoutRefuses, NamingTheFileAndTheEntry) {
  const BrokenLayout& c = GetParam();
  Json doc = ValidLayout();
  // The document is built anew for each case, so one case's damage can't reach another.
  c.breakIt(doc);
  // One file per case and process: CTest runs the cases side by side.
  const std::string path = testing::TempDir() + "/city_layout_" + std::string(c.name) + "_" +
                           std::to_string(::getpid()) + ".json";
  // The stream is a temporary that closes at the end of the statement, so the text is flushed to
  // disk before the loader opens the file.
  std::ofstream(path) << doc.dump();
  std::string error;
  EXPECT_FALSE(LoadCityLayout(path, error));
  // rfind with position 0 can only match at the very start, so a result of 0 means the message
  // begins with the path.
  EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
  EXPECT_NE(error.find(c.error), std::string::npos) << error;
  std::filesystem::remove(path);
}

// Indexes in the messages count from 0 but levels from 1, so startPoints[4] is level 5. Each
// message quotes the entry as it stands after the break: DuplicateName expects House_001 at index
// 1.
INSTANTIATE_TEST_SUITE_P(
    Entries, CityLayoutRefuses,
    testing::Values(
        BrokenLayout{"UnknownKind", [](Json& d) { d["objects"][1]["kind"] = "Fence"; },
                     "objects[1] (\"Fan_001\"): kind \"Fence\" is not one of \"kinds\""},
        BrokenLayout{"DuplicateName", [](Json& d) { d["objects"][1]["name"] = "House_001"; },
                     "objects[1] (\"House_001\"): the name is used by an earlier object"},
        BrokenLayout{"ShortPosition", [](Json& d) { d["objects"][0]["pos"] = {1, 2}; },
                     "objects[0] (\"House_001\"): \"pos\" is not a list of three numbers"},
        BrokenLayout{"TextHeading", [](Json& d) { d["objects"][0]["heading"] = "north"; },
                     "objects[0] (\"House_001\"): \"heading\" is not a number"},
        BrokenLayout{"FlatKind", [](Json& d) { d["kinds"]["House"]["size"] = {12, 0, 12}; },
                     "kinds.House: \"size\" must be above 0 on every axis"},
        BrokenLayout{"ChildWithoutState", [](Json& d) { d["kinds"]["Fan"]["children"][0].erase("active"); },
                     "kinds.Fan children[0]: has no \"active\""},
        BrokenLayout{"MissingTag", [](Json& d) { d["kinds"]["Fan"].erase("tag"); }, "kinds.Fan: has no \"tag\""},
        BrokenLayout{"NineteenStarts", [](Json& d) { d["startPoints"].erase(d["startPoints"].begin()); },
                     "\"startPoints\" holds 19 entries, one per level (20) expected"},
        BrokenLayout{"StartWithoutHeading", [](Json& d) { d["startPoints"][4].erase("heading"); },
                     "startPoints[4] (level 5): has no \"heading\""},
        BrokenLayout{"OtherVersion", [](Json& d) { d["version"] = 2; }, "is not version 1 of the layout"}));

TEST(CityLayoutRefuses, AFileThatIsNotJsonOrNotThere) {
  const std::string path = testing::TempDir() + "/city_layout_garbage_" + std::to_string(::getpid()) + ".json";
  // The object is cut off after a comma, so parsing fails before any entry can be looked at.
  std::ofstream(path) << "{ \"version\": 1,";
  std::string error;
  EXPECT_FALSE(LoadCityLayout(path, error));
  EXPECT_EQ(error, path + ": is not valid JSON");
  std::filesystem::remove(path);
  // The same path is tried again after its removal, which turns the parse error into a read error.
  // Comparing the whole string also shows that the old message is replaced, not added to.
  EXPECT_FALSE(LoadCityLayout(path, error));
  EXPECT_EQ(error, path + ": cannot be read");
}

TEST(DinosaurModelsRefuse, AShortListAndAnEntryWithoutItsModel) {
  const std::string path = testing::TempDir() + "/dinosaurs_test_" + std::to_string(::getpid()) + ".json";
  Json list = Json::array();
  for (std::size_t i = 0; i < kDinosaurCount; ++i)
    list.push_back({{"name", "Dino" + std::to_string(i)}, {"model", "mesh"}, {"size", {1, 2, 3}}});
  std::string error;

  // The document holds a copy of the list, so erasing an entry here leaves the full list for the
  // next two steps.
  Json shortList = {{"dinosaurs", list}};
  shortList["dinosaurs"].erase(shortList["dinosaurs"].begin());
  std::ofstream(path) << shortList.dump();
  EXPECT_FALSE(LoadDinosaurModels(path, error));
  EXPECT_NE(error.find("\"dinosaurs\" holds 19 entries, 20 expected"), std::string::npos) << error;

  Json noModel = {{"dinosaurs", list}};
  noModel["dinosaurs"][7].erase("model");
  // Opening the stream again truncates the file, so nothing of the previous document remains.
  std::ofstream(path) << noModel.dump();
  EXPECT_FALSE(LoadDinosaurModels(path, error));
  EXPECT_NE(error.find("dinosaurs[7] (\"Dino7\"): has no \"model\""), std::string::npos) << error;

  // The untouched list must load, which shows that the two refusals came from the breaks and not
  // from the list itself.
  std::ofstream(path) << Json{{"dinosaurs", list}}.dump();
  auto loaded = LoadDinosaurModels(path, error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ((*loaded)[7].size, Vector3(1, 2, 3));
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace ds
