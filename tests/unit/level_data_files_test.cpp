// The designer files behind the city levels: the level file (levels.json: pictures, times, target
// rows, mission texts, map markers) and the scoring file (scoring.json: what each tag pays and
// does). Broken copies are read from a scratch asset folder and must be refused whole, naming the
// file and the entry; the shipped files must load and agree with themselves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "level/CityTaskScript.h"
#include "level/DinoCollider.h"
#include "level/DinoObjCollider.h"
#include "level/ScoringTable.h"
#include "menu/MenuScript.h"
#include "platform/assets.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/reflect.h"
#include "state/CityLevels.h"

namespace ds {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A scratch asset folder that every read goes to while the test runs.
class AssetFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is made before reads are redirected to it, and the log is cleared so that lines
    // from earlier tests do not linger.
    fs::create_directories(dir);
    Assets::Use(&source);
    LogCapture::Clear();
  }
  void TearDown() override {
    // The global asset source is reset while the fixture's source still exists; otherwise it would
    // be left pointing at a destroyed member.
    Assets::Use(nullptr);
    std::error_code ec;
    // The error_code overload reports a failed removal through ec instead of throwing out of the
    // teardown.
    fs::remove_all(dir, ec);
  }
  // The stream is a temporary, so it is flushed and closed at the end of the statement and the
  // loader can read the file straight after. Writing the same name again replaces the old content.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  std::string PathOf(const std::string& name) const { return (dir / name).string(); }

  // The process id keeps test programs that run at the same time out of each other's folder.
  fs::path dir = fs::path(::testing::TempDir()) / ("ds_assets_" + std::to_string(::getpid()));
  // Must stay below dir, whose value it is built from.
  FolderAssets source{dir.string()};
};

// --- the level file ------------------------------------------------------------------------

Json ValidLevels() {
  Json doc = {{"version", 2}, {"levels", Json::array()}};
  // Counting from 1 gives each level its own picture and time: level 20, at index 19, has "pic20"
  // and 120. A loader that mixed up the entries would show it.
  for (int i = 1; i <= 20; ++i)
    doc["levels"].push_back({{"picture", "pic" + std::to_string(i)},
                             {"time", 100 + i},
                             {"targets",
                              {{{"kind", "People"}, {"count", 3}, {"text", "a"}},
                               {{"kind", "damage"}, {"count", 300}, {"text", "b"}}}},
                             {"markers", Json::array()}});
  return doc;
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class LevelFile : public AssetFolder {};

// Each case spoils one thing in a valid table and expects no result plus an error that holds both
// the file's path and the entry. The second half shows that a file which cannot be parsed or read
// is refused as well, and that a good table comes through with its values in place.
TEST_F(LevelFile, MalformedLevelTableIsRefusedNamingFileAndEntry) {
  struct Case {
    const char* what;
    std::function<void(Json&)> spoil;
    const char* names;  // what the error must point at
  };
  // Messages give the level as players count it and the array index beside it, so an edit to
  // levels[6] must be reported as level 7. Target rows and markers are counted from 0 only.
  const std::vector<Case> cases = {
      {"nineteen levels", [](Json& d) { d["levels"].erase(19); }, "19 entries"},
      {"twenty-one levels", [](Json& d) { d["levels"].push_back(d["levels"][0]); }, "21 entries"},
      {"no rows", [](Json& d) { d["levels"][6]["targets"] = Json::array(); }, "level 7 (levels[6])"},
      {"five rows",
       [](Json& d) {
         // Three rows on top of the two valid ones make five, one more than the four texts a menu
         // entry holds. The added kinds differ from each other and from the first two, so the
         // duplicate-kind rule cannot be what refuses the level.
         auto& rows = d["levels"][6]["targets"];
         for (const char* kind : {"Stag", "Zebra", "Sheep"})
           rows.push_back({{"kind", kind}, {"count", 1}, {"text", "x"}});
       },
       "level 7 (levels[6])"},
      {"empty picture", [](Json& d) { d["levels"][2]["picture"] = ""; }, "level 3"},
      {"number as text", [](Json& d) { d["levels"][9]["targets"][1]["text"] = 5; },
       "level 10 (levels[9]) targets[1]"},
      {"text with a colon", [](Json& d) { d["levels"][9]["targets"][0]["text"] = "Stomp: 3"; },
       "level 10 (levels[9]) targets[0]: \"text\" must not contain ':'"},
      {"unknown kind", [](Json& d) { d["levels"][4]["targets"][0]["kind"] = "Peeple"; },
       "level 5 (levels[4]) targets[0]: kind \"Peeple\" is not a target kind"},
      {"kind twice", [](Json& d) { d["levels"][4]["targets"][1]["kind"] = "People"; },
       "level 5 (levels[4]) targets[1]: kind \"People\" has an earlier row"},
      {"zero count", [](Json& d) { d["levels"][11]["targets"][0]["count"] = 0; }, "level 12 (levels[11]) targets[0]"},
      {"fractional count", [](Json& d) { d["levels"][11]["targets"][0]["count"] = 2.5; },
       "\"count\" is not a whole number"},
      {"zero time", [](Json& d) { d["levels"][0]["time"] = 0; }, "level 1 (levels[0]): \"time\" must be above 0"},
      {"no time", [](Json& d) { d["levels"][0].erase("time"); }, "level 1 (levels[0]): has no \"time\""},
      {"unknown marker list", [](Json& d) { d["levels"][13]["markers"] = {"FanRadars", "HorseRadars"}; },
       "level 14 (levels[13]) markers[1]: \"HorseRadars\" is not a marker list"},
      {"misspelt key", [](Json& d) { d["levels"][8]["marker"] = Json::array(); },
       "level 9 (levels[8]): \"marker\" is not a known key"},
      {"old version", [](Json& d) { d["version"] = 1; }, "version 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case, so one spoiled entry never carries over into the next.
    Json doc = ValidLevels();
    c.spoil(doc);
    Write("levels.json", doc.dump());
    std::string error;
    EXPECT_FALSE(LoadCityLevels("levels.json", error));
    // The full path is expected although the loader was given only the bare name, so a designer
    // can tell which folder the bad file came from.
    EXPECT_NE(error.find(PathOf("levels.json") + ": "), std::string::npos) << error;
    EXPECT_NE(error.find(c.names), std::string::npos) << error;
  }

  std::string error;
  Write("levels.json", "{ not json");
  EXPECT_FALSE(LoadCityLevels("levels.json", error));
  EXPECT_NE(error.find("is not valid JSON"), std::string::npos) << error;
  // Nothing writes this name into the scratch folder, so the read itself has to fail.
  EXPECT_FALSE(LoadCityLevels("absent.json", error));
  EXPECT_NE(error.find(PathOf("absent.json") + ": cannot be read"), std::string::npos) << error;

  Json doc = ValidLevels();
  // Index 13 is level 14. The two list names differ in their first letter's case, and both
  // spellings must be accepted as written.
  doc["levels"][13]["markers"] = {"FanRadars", "stagRadars"};
  // Only the first row of level 20 is replaced; its damage row stays second, which lets the checks
  // below see that row order is kept.
  doc["levels"][19]["targets"][0] = {{"kind", "Prasaaurolophs"}, {"count", 7}, {"text", "c"}};
  Write("levels.json", doc.dump());
  const auto levels = LoadCityLevels("levels.json", error);
  // An assertion and not an expectation, because the lines below dereference the result.
  ASSERT_TRUE(levels) << error;
  ASSERT_EQ(levels->size(), 20u);
  const CityLevel& last = (*levels)[19];
  EXPECT_EQ(last.level, 20);
  EXPECT_EQ(last.time, 120);
  EXPECT_EQ(last.picture, "pic20");
  ASSERT_EQ(last.rows.size(), 2u);
  EXPECT_EQ(last.rows[0].kind, TargetKind::Prasaaurolophs);
  EXPECT_EQ(last.rows[0].count, 7);
  EXPECT_EQ(last.rows[1].kind, TargetKind::damage);
  EXPECT_EQ(last.rows[1].text, "b");
  EXPECT_EQ((*levels)[13].markers, (std::vector<MarkerList>{MarkerList::Fan, MarkerList::Stag}));
}

// The words a mission text uses for each kind it can name.
const std::map<TargetKind, const char*> kKindWords{
    {TargetKind::Hydrant, "hydrant"},         {TargetKind::ElectrcBox, "electric box"},
    {TargetKind::Tree, "tree"},               {TargetKind::Boats, "boat"},
    {TargetKind::HouseTrailer, "trailer"},    {TargetKind::Vehicles, "vehicle"},
    {TargetKind::StreetLight, "street light"}, {TargetKind::People, "people"},
    {TargetKind::Dumpster, "dumpster"},       {TargetKind::Electricpole, "electric pole"},
    {TargetKind::Busstation, "bus station"},  {TargetKind::schoolStuff, "school item"},
    {TargetKind::fan, "fan"},                 {TargetKind::OilTankers, "oil tanker"},
    {TargetKind::damage, "damage"},           {TargetKind::Stag, "stag"},
    {TargetKind::Zebra, "zebra"},             {TargetKind::Sheep, "sheep"},
    {TargetKind::Prasaaurolophs, "parasaurolophus"}, {TargetKind::Apatosaurus, "apatosaurus"},
    {TargetKind::Bear, "bear"},               {TargetKind::Cow, "cow"},
};

// Collects each run of digits as one number, in text order: "Stomp 3 of 20" gives 3 and 20. Signs
// and decimal points only separate runs, so "2.5" gives 2 and 5. Text without digits gives an
// empty list, and a run too long for int makes std::stoi throw.
std::vector<int> NumbersIn(const std::string& text) {
  std::vector<int> out;
  for (std::size_t i = 0; i < text.size();) {
    // The cast matters for bytes outside ASCII: where char is signed they are negative, and
    // std::isdigit is undefined for such values.
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    out.push_back(std::stoi(text.substr(i, end - i)));
    // Goes on after the whole run; stepping by one would read 300 again as 00 and 0.
    i = end;
  }
  return out;
}

// What the player reads must be what the level asks for: the one number in each mission text is
// the row's count (a damage row's is its damage score), and the text names the row's kind.
TEST(ShippedLevelFile, EveryMissionTextStatesItsRowsKindAndCount) {
  // No scratch folder is set up here, so this reads the game's own level file through the default
  // asset source.
  const std::vector<CityLevel>& levels = CityLevels();
  // Stops here on a failed load; with an empty list the loops below would check nothing and the
  // test would pass.
  ASSERT_EQ(levels.size(), 20u) << "the shipped level file did not load";
  for (const CityLevel& level : levels) {
    for (std::size_t i = 0; i < level.rows.size(); ++i) {
      const CityTargetRow& row = level.rows[i];
      SCOPED_TRACE("level " + std::to_string(level.level) + " row " + std::to_string(i + 1) + ": " + row.text);
      // Comparing whole lists also catches a text with no number or with a second one, not just a
      // wrong count.
      EXPECT_EQ(NumbersIn(row.text), std::vector<int>{row.count});
      // A new target kind needs an entry in kKindWords first, as at() throws for a missing key.
      // The search is case-sensitive, so the word must appear in lower case, but plurals such as
      // "hydrants" still match.
      EXPECT_TRUE(row.text.find(kKindWords.at(row.kind)) != std::string::npos)
          << "the text does not name " << TargetKindName(row.kind);
    }
  }
}

TEST(ShippedLevelFile, MenuTableShowsEachLevelsTextsWithEmptyRowsPastTheLast) {
  const std::vector<CityLevel>& levels = CityLevels();
  const auto& table = MenuScript::LevelTable();
  // The sizes must agree before the loop, which indexes both tables with the same number.
  ASSERT_EQ(table.size(), levels.size());
  for (std::size_t l = 0; l < levels.size(); ++l) {
    SCOPED_TRACE("level " + std::to_string(l + 1));
    EXPECT_EQ(table[l].lvlimage, levels[l].picture);
    // Starts as four empty strings and is filled from the front, so a level with two rows expects
    // its two texts and then two empty ones. The loader's limit on rows keeps the index below 4.
    std::vector<std::string> texts(4);
    for (std::size_t i = 0; i < levels[l].rows.size(); ++i) texts[i] = levels[l].rows[i].text;
    EXPECT_EQ(table[l].MissionData, texts);
  }
  // Compares addresses: the lookup must return the entry inside the shared list, not a copy.
  // Levels count from 1, so 0 and 21 fall just outside and give null.
  EXPECT_EQ(FindCityLevel(1), &levels[0]);
  EXPECT_EQ(FindCityLevel(20), &levels[19]);
  EXPECT_EQ(FindCityLevel(0), nullptr);
  EXPECT_EQ(FindCityLevel(21), nullptr);
}

// --- the scoring file ----------------------------------------------------------------------

Json ValidScoring() {
  // The four rows differ on purpose: one with the common keys, one with a fractional force and
  // noY, one with an animalLog, and one without counter or effect. The cases below rely on these
  // positions, so new rows belong at the end.
  return {{"version", 1},
          {"tags",
           {{{"tag", "Hydrant"}, {"bodyFree", true}, {"points", 5}, {"counter", "Hydrant"}, {"floatingText", true},
             {"effect", "HydrantLog"}, {"force", 100}},
            {{"tag", "boat"}, {"bodyFree", true}, {"points", 30}, {"counter", "Boats"}, {"floatingText", true},
             {"effect", "Boat"}, {"force", 60.5}, {"noY", true}},
            {{"tag", "Zebra"}, {"bodyFree", false}, {"points", 50}, {"counter", "Zebra"}, {"floatingText", true},
             {"effect", "Animal"}, {"force", 50}, {"animalLog", "This is disable here"}},
            {{"tag", "SecondHit"}, {"bodyFree", true}, {"points", 0}, {"floatingText", false}, {"force", 60}}}}};
}

// Again only a suite name over the shared scratch folder.
class ScoringFile : public AssetFolder {};

// Follows the pattern of the level file: one fault per case, the path and the row in the error,
// then a good table read back field by field.
TEST_F(ScoringFile, MalformedScoringTableIsRefusedNamingFileAndRow) {
  struct Case {
    const char* what;
    std::function<void(Json&)> spoil;
    const char* names;
  };
  // Most messages quote the row's tag next to its index. A repeated tag or an unknown key is
  // reported by index alone, and an empty list by the key "tags".
  const std::vector<Case> cases = {
      {"unknown effect", [](Json& d) { d["tags"][1]["effect"] = "Sink"; },
       "tags[1] (\"boat\"): effect \"Sink\" is not one of"},
      {"unknown counter", [](Json& d) { d["tags"][1]["counter"] = "Boat"; },
       "tags[1] (\"boat\"): counter \"Boat\" is not a target kind"},
      {"damage counter", [](Json& d) { d["tags"][0]["counter"] = "damage"; },
       "tags[0] (\"Hydrant\"): damage has no counter"},
      {"negative points", [](Json& d) { d["tags"][2]["points"] = -5; },
       "tags[2] (\"Zebra\"): \"points\" must be 0 or more"},
      {"negative force", [](Json& d) { d["tags"][3]["force"] = -1; },
       "tags[3] (\"SecondHit\"): \"force\" must be 0 or more"},
      {"flag as text", [](Json& d) { d["tags"][1]["noY"] = "yes"; },
       "tags[1] (\"boat\"): \"noY\" is not true or false"},
      {"no body rule", [](Json& d) { d["tags"][2].erase("bodyFree"); }, "tags[2] (\"Zebra\"): has no \"bodyFree\""},
      {"log without counter", [](Json& d) { d["tags"][3]["animalLog"] = "x"; }, "\"animalLog\" needs a \"counter\""},
      {"tag twice", [](Json& d) { d["tags"][3]["tag"] = "boat"; }, "tags[3]: tag \"boat\" has an earlier row"},
      {"misspelt key", [](Json& d) { d["tags"][0]["point"] = 5; }, "tags[0]: \"point\" is not a known key"},
      {"no rows", [](Json& d) { d["tags"] = Json::array(); }, "\"tags\" is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new valid table for each case, so that only the fault under test can cause the refusal.
    Json doc = ValidScoring();
    c.spoil(doc);
    Write("scoring.json", doc.dump());
    std::string error;
    EXPECT_FALSE(LoadScoringTable("scoring.json", error));
    EXPECT_NE(error.find(PathOf("scoring.json") + ": "), std::string::npos) << error;
    EXPECT_NE(error.find(c.names), std::string::npos) << error;
  }

  Write("scoring.json", ValidScoring().dump());
  std::string error;
  const auto rows = LoadScoringTable("scoring.json", error);
  ASSERT_TRUE(rows) << error;
  ASSERT_EQ(rows->size(), 4u);  // in the file's order: later rows see what earlier ones re-tagged
  EXPECT_EQ((*rows)[0].tag, "Hydrant");
  EXPECT_EQ((*rows)[0].effect, HitEffect::HydrantLog);
  EXPECT_EQ((*rows)[1].tag, "boat");
  EXPECT_EQ((*rows)[1].counter, TargetKind::Boats);
  // The fraction must survive, so force cannot be read as a whole number the way points are.
  EXPECT_FLOAT_EQ((*rows)[1].force, 60.5f);
  EXPECT_TRUE((*rows)[1].noY);
  // The file leaves this key out, so the check pins its default to false.
  EXPECT_FALSE((*rows)[1].remove);
  EXPECT_FALSE((*rows)[2].bodyFree);
  EXPECT_EQ((*rows)[2].animalLog, "This is disable here");
  EXPECT_EQ((*rows)[3].tag, "SecondHit");
  // A row without a counter yields an empty optional, which stays distinct from every real target
  // kind.
  EXPECT_EQ((*rows)[3].counter, std::nullopt);
  EXPECT_FALSE((*rows)[3].floatingText);
}

// Compares the table read directly from the file with the one DinoCollider hands out, row by row,
// so a row that was dropped, added or moved is noticed.
TEST(ShippedScoringFile, LoadsAndTheBotSeesItsRowsInOrder) {
  std::string error;
  const auto rows = LoadScoringTable("scoring.json", error);
  ASSERT_TRUE(rows) << error;
  const std::vector<DinoCollider::ScoringTag> tags = DinoCollider::ScoringTags();
  // Guards the indexing below. The list cannot be empty at back() either, since the loader refuses
  // a file without rows.
  ASSERT_EQ(tags.size(), rows->size());
  for (std::size_t i = 0; i < tags.size(); ++i) {
    EXPECT_EQ(tags[i].tag, (*rows)[i].tag);
    EXPECT_EQ(tags[i].points, (*rows)[i].points);
    EXPECT_EQ(tags[i].counter, (*rows)[i].counter);
  }
  // The catch-all for objects already hit must come last, or it would see nothing re-tagged.
  EXPECT_EQ(tags.back().tag, "SecondHit");
}

// --- per-kind tables under their field names -------------------------------------------------

int ReadInt(Component* c, const std::string& name) {
  // The component's type must be registered beforehand, because the result of Find is used at
  // once.
  const FieldInfo* f = TypeRegistry::Find(c->TypeName())->Field(name);
  if (!f) {
    // Records a failure without ending the test, so the -1 returned next is only a filler and the
    // test still fails if the caller expected that value.
    ADD_FAILURE() << c->TypeName() << " has no field " << name;
    return -1;
  }
  const Value v = f->get(c);
  // A value that is not a number also gives -1, this time without a failure of its own; a fraction
  // would be cut off by the cast.
  return v.isNumber() ? static_cast<int>(v.number()) : -1;
}

bool SetField(Component* c, const std::string& name, Value v) {
  // False has three causes: no field of that name, a field without a setter, or a setter that
  // turns the value down. The checks run in that order, so a missing setter is never called.
  const FieldInfo* f = TypeRegistry::Find(c->TypeName())->Field(name);
  return f && f->set && f->set(c, v);
}

// Writes by field name and reads by target kind, then the other way round, so a name wired to the
// wrong table slot shows up.
TEST(PerKindFields, EachEntryReadsAndSetsUnderItsOwnName) {
  // Registration comes first because both helpers look fields up through the registry.
  TypeRegistry::Register<CityTaskScript>();
  TypeRegistry::Register<DinoCollider>();
  TypeRegistry::Register<DinoObjCollider>();
  Engine engine;
  auto* tasks = engine.CreateObject("Tasks")->AddComponent<CityTaskScript>();
  auto* scorer = engine.CreateObject("Dino")->AddComponent<DinoCollider>();
  auto* part = engine.CreateObject("Tail")->AddComponent<DinoObjCollider>();

  ASSERT_TRUE(SetField(tasks, "Count_OilTankers", 4));
  ASSERT_TRUE(SetField(tasks, "Count_damage", 500));
  EXPECT_EQ(tasks->RequiredCount(TargetKind::OilTankers), 4);
  EXPECT_EQ(tasks->RequiredCount(TargetKind::damage), 500);
  // An entry nobody set stays 0, which shows the two writes above did not spill into another slot.
  EXPECT_EQ(tasks->RequiredCount(TargetKind::Tree), 0);
  // RequiredCount returns a reference, so assigning through it changes the stored entry that the
  // named field then reads.
  tasks->RequiredCount(TargetKind::HouseTrailer) = 2;
  EXPECT_EQ(ReadInt(tasks, "Count_HouseTrailer"), 2);

  // The board rows are set by the target set-up only, as before: readable, not settable.
  GameObject* row = engine.CreateObject("BoardRow1");
  tasks->TickObj(TargetKind::Boats) = row;
  const Value boatRow = TypeRegistry::Find("CityTaskScript")->Field("TickObj_Boat")->get(tasks);
  // std::get throws if the value holds something other than an object pointer, so this line checks
  // the type as well as the row.
  EXPECT_EQ(std::get<GameObject*>(boatRow.v), row);
  EXPECT_FALSE(SetField(tasks, "TickObj_Boat", Value(row)));

  // The scorer's counters keep their own spellings, and the subclass answers the same names.
  ASSERT_TRUE(SetField(scorer, "Count_ElectroBox", 3));
  // The field name and the enumerator are spelled differently, so the link between them has to be
  // an explicit entry and cannot be derived from the name.
  EXPECT_EQ(scorer->Counter(TargetKind::ElectrcBox), 3);
  scorer->Counter(TargetKind::HouseTrailer) = 6;
  EXPECT_EQ(ReadInt(scorer, "Count_HouserTrailer"), 6);
  // Matches the scoring file's rule that damage has no counter: the scorer must not offer such a
  // field at all.
  EXPECT_EQ(TypeRegistry::Find("DinoCollider")->Field("Count_damage"), nullptr);
  ASSERT_TRUE(SetField(part, "Count_Streetlight", 9));
  EXPECT_EQ(part->Counter(TargetKind::StreetLight), 9);
  // The part and the scorer keep separate counts, so the 9 set on one must leave the other at 0.
  EXPECT_EQ(scorer->Counter(TargetKind::StreetLight), 0);
  // Counters are whole numbers, and the setter refuses a fraction instead of rounding 1.5 to 1 or
  // 2.
  EXPECT_FALSE(SetField(part, "Count_Streetlight", 1.5));
}

}  // namespace
}  // namespace ds
