// Every city level played through the real game: the dinostomp binary loads "GamePlay" with the
// level saved, a generated script checks the mission preview (time line and target rows), the
// target count, the countdown and the map markers, then completes the level with contacts of the
// tags its targets need (and enough damage) and checks that it completes on the last one and
// pays level x 300 + damage / 2.
//
// The expectations are this file's own copy of the level design, not the game's table, so a
// wrong entry in either shows up here.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "menu/MenuScript.h"
#include "platform/math.h"

namespace ds {
namespace {

namespace fs = std::filesystem;

// A target row: the tag whose objects meet it and how many, or a damage score (tag empty).
struct Row {
  const char* tag;
  int count;
};
constexpr Row Damage(int score) { return {"", score}; }

struct LevelCase {
  int level;
  int seconds;
  std::vector<Row> rows;
  int targetCount;
  std::vector<const char*> markers;  // the marker lists the level switches on
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << "level " << c.level; }

// Points of the tags the scripts hit.
const std::map<std::string, int> kPoints{
    {"People", 50}, {"Stag", 50},      {"Zebra", 50},       {"Sheep", 50},          {"DinoChild2", 200},
    {"Bear", 150},  {"Cow", 100},      {"OilTanker", 60},   {"Tree_Palm", 5},       {"boat", 30},
    {"busstation", 60}, {"schoolAsset", 30}, {"Fan", 50},   {"Vehicle", 30},        {"Electric_Boxes", 35},
    {"StreetLight", 10}, {"Dumpster", 60},
};
// Damage beyond the rows' own comes from dumpsters: 60 points each, never scored twice, and no
// level counts them.
constexpr const char* kDamageFiller = "Dumpster";

const std::vector<const char*> kMarkerLists{"GenartorRadars", "BunkRadars", "FanRadars",   "stagRadars", "ZebraRadars",
                                            "SheepRadars",    "DinoRadars", "BearRadars", "CowRadars"};

const std::vector<LevelCase> kLevels{
    {1, 120, {{"People", 10}}, 10, {}},
    {2, 110, {{"Stag", 2}, {"Zebra", 2}, {"DinoChild2", 1}}, 5, {}},
    {3, 180, {{"OilTanker", 3}, Damage(300)}, 4, {}},
    {4, 120, {{"OilTanker", 4}, Damage(500)}, 5, {}},
    {5, 120, {{"Tree_Palm", 3}, {"boat", 2}, Damage(300)}, 6, {}},
    {6, 180, {{"busstation", 5}, Damage(600)}, 6, {}},
    {7, 280, {{"OilTanker", 10}, Damage(800)}, 11, {}},
    {8, 200, {{"Zebra", 5}, {"Sheep", 5}, {"Stag", 3}}, 13, {"ZebraRadars", "SheepRadars", "stagRadars"}},
    {9, 420, {{"schoolAsset", 5}, Damage(500)}, 6, {}},
    {10, 240, {{"OilTanker", 10}, {"Fan", 10}, {"Vehicle", 10}}, 30, {"FanRadars"}},
    {11, 400, {{"Vehicle", 10}, {"People", 5}, {"Electric_Boxes", 5}}, 20, {"GenartorRadars"}},
    {12, 360, {{"busstation", 5}, {"Vehicle", 15}, Damage(600)}, 21, {}},
    {13, 280, {{"OilTanker", 10}, {"Vehicle", 10}, {"Fan", 10}, Damage(800)}, 31, {"FanRadars"}},
    {14, 300, {{"Sheep", 6}, {"Zebra", 5}, {"Bear", 5}, {"DinoChild2", 5}}, 21,
     {"SheepRadars", "ZebraRadars", "BearRadars", "DinoRadars"}},
    {15, 180, {{"Vehicle", 10}, {"boat", 10}, {"People", 10}}, 30, {}},
    {16, 240, {{"schoolAsset", 10}, {"People", 10}, Damage(1500)}, 21, {}},
    {17, 240, {{"OilTanker", 10}, {"Fan", 10}, {"Vehicle", 10}}, 30, {"FanRadars"}},
    {18, 300, {{"Sheep", 10}, {"Stag", 8}, {"Cow", 5}, {"DinoChild2", 5}}, 28,
     {"SheepRadars", "stagRadars", "CowRadars", "DinoRadars"}},
    {19, 440, {{"busstation", 25}, {"StreetLight", 40}, Damage(3500)}, 66, {}},
    {20, 450, {{"Sheep", 10}, {"Stag", 10}, {"Zebra", 5}, {"DinoChild2", 7}}, 32,
     {"SheepRadars", "stagRadars", "ZebraRadars", "DinoRadars"}},
};

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string TwoDigit(int v) {
  std::string digits = std::to_string(v);
  return digits.size() < 2 ? "0" + digits : digits;
}

struct Generated {
  std::string script;
  int damage = 0;
};

Generated ScriptFor(const LevelCase& c, const MenuScript::Leveldata& texts) {
  std::ostringstream s;
  const std::string n = std::to_string(c.level);
  s << "prefs set-int GameThemeB 1\nprefs set-int ShowControls 1\n"
    << "prefs set-int UnLckLevels1E " << n << "\nprefs set-int CurrentThemeLevelC " << n << "\n"
    << "load GamePlay\nwait 2\n";
  if (c.level == 1) s << "click HelpcloseBtn\nwait 2\n";  // level 1 opens on the help panel

  // The preview: its time line and one row per designer text; the rows without text are gone.
  s << "expect text MissionTimeTxt "
    << Quoted("Complete the Targets with in  <color=#FF0000FF> " + TwoDigit(c.seconds / 60) + " : " +
              TwoDigit(c.seconds % 60) + "</color> minutes")
    << "\n";
  for (std::size_t i = 0; i < texts.MissionData.size(); ++i) {
    const std::string& text = texts.MissionData[i];
    if (text.empty())
      s << "expect value LevelMissionpage.MissionsObj_ui[" << i << "] null\n";
    else
      s << "expect text MissionRow" << i + 1 << " " << Quoted(text) << "\n";
  }
  s << "expect value CityTaskScript.TargetCount " << c.targetCount << "\n"
    << "expect value GameTimerHandler.mf_LevelCompleteTimer " << c.seconds << "\n";
  for (const char* list : kMarkerLists) {
    const bool on = std::find_if(c.markers.begin(), c.markers.end(),
                                 [&](const char* m) { return std::string(m) == list; }) != c.markers.end();
    s << "expect value CityTaskScript." << list << "[0].active " << (on ? "true" : "false") << "\n";
  }
  s << "click MissionContinue\nexpect value PlayArea.Is_GameStarted true\n";

  // The contacts: every row's objects, then damage as far as the level asks for.
  std::vector<std::string> hits;
  int damageNeeded = 0;
  for (const Row& row : c.rows) {
    if (std::string(row.tag).empty()) damageNeeded = row.count;
    else hits.insert(hits.end(), static_cast<std::size_t>(row.count), row.tag);
  }
  Generated g;
  for (const std::string& tag : hits) g.damage += kPoints.at(tag);
  while (g.damage < damageNeeded) {
    hits.emplace_back(kDamageFiller);
    g.damage += kPoints.at(kDamageFiller);
  }
  for (std::size_t i = 0; i < hits.size(); ++i) {
    if (i + 1 == hits.size()) s << "expect value DinoCollider.Is_LeveComplete false\n";
    s << "contact " << hits[i] << "\nframes 1\n";
  }
  s << "expect value DinoCollider.Is_LeveComplete true\n"
    << "expect value DinoCollider.ScoreInGame " << g.damage << "\n";
  for (std::size_t i = 0; i < c.rows.size(); ++i)
    s << "expect text BoardRow" << i + 1 << " "
      << (std::string(c.rows[i].tag).empty() ? "\"Task completed\"" : "\"Task Completed\"") << "\n";

  const int coins = c.level * 300 + RoundToEven(g.damage * 0.5);
  s << "wait 2.1\nexpect active LevelCompletePage true\n"
    << "expect value Levelcompletepage.TotalEarned " << coins << "\n"
    << "expect pref coins " << coins << "\n"
    << "expect pref UnLckLevels1E " << c.level + 1 << "\n";
  g.script = s.str();
  return g;
}

struct RunResult {
  int status = -1;
  std::string output;
};

RunResult RunScript(const std::string& path) {
  const std::string cmd = std::string(DINOSTOMP_BIN) + " script '" + path + "' 2>&1";
  RunResult r;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buf{};
  while (std::size_t got = std::fread(buf.data(), 1, buf.size(), pipe)) r.output.append(buf.data(), got);
  const int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

class CityLevelPlayed : public testing::TestWithParam<LevelCase> {};

TEST_P(CityLevelPlayed, PreviewsItsTargetsAndCompletesOnTheLastNeededHit) {
  const LevelCase& c = GetParam();
  const auto& table = MenuScript::LevelTable();
  ASSERT_EQ(table.size(), kLevels.size()) << "the level table did not load";
  const Generated g = ScriptFor(c, table[static_cast<std::size_t>(c.level - 1)]);

  std::string pattern = (fs::temp_directory_path() / "ds_level_XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const std::string path = (dir / ("level" + std::to_string(c.level) + ".ds")).string();
  std::ofstream(path) << g.script;
  const RunResult r = RunScript(path);
  EXPECT_EQ(r.status, 0) << r.output << "\nthe script:\n" << g.script;
  std::error_code ec;
  fs::remove_all(dir, ec);
}

INSTANTIATE_TEST_SUITE_P(AllTwenty, CityLevelPlayed, testing::ValuesIn(kLevels),
                         [](const testing::TestParamInfo<LevelCase>& param) {
                           return std::string("Level").append(TwoDigit(param.param.level));
                         });

}  // namespace
}  // namespace ds
