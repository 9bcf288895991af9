#include "menu/MenuScript.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "level/CityTaskScript.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "state/MyGameprefs.h"

namespace ds {

void MenuScript::Awake() { SetInstance(myScript); }

std::string MenuScript::AssetDir() {
  if (const char* dir = std::getenv("DINOSTOMP_ASSETS"); dir && *dir) return dir;
  return DINOSTOMP_ASSET_DIR;
}

std::vector<MenuScript::Leveldata> MenuScript::LoadLevelTable(const std::string& path) {
  auto fail = [&](const std::string& why) {
    Debug::LogError(path + ": " + why + "; no level table loaded");
    return std::vector<Leveldata>{};
  };
  std::ifstream in(path);
  if (!in) return fail("cannot be read");
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return fail("is not valid JSON");
  if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array()) return fail("has no \"levels\" list");
  const auto& levels = doc["levels"];
  if (levels.size() != kLevelCount)
    return fail("\"levels\" holds " + std::to_string(levels.size()) + " entries, expected " +
                std::to_string(kLevelCount));

  std::vector<Leveldata> table;
  table.reserve(kLevelCount);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const std::string entry = "level " + std::to_string(i + 1) + " (levels[" + std::to_string(i) + "])";
    const auto& level = levels[i];
    if (!level.is_object()) return fail(entry + " is not an object");
    auto picture = level.find("picture");
    if (picture == level.end() || !picture->is_string() || picture->get<std::string>().empty())
      return fail(entry + " has no picture");
    auto missions = level.find("missions");
    if (missions == level.end() || !missions->is_array() || missions->size() != kRowsPerLevel)
      return fail(entry + " needs exactly " + std::to_string(kRowsPerLevel) + " mission texts");
    Leveldata data{picture->get<std::string>(), {}};
    for (std::size_t row = 0; row < missions->size(); ++row) {
      const auto& text = (*missions)[row];
      if (!text.is_string()) return fail(entry + " mission " + std::to_string(row) + " is not a string");
      data.MissionData.push_back(text.get<std::string>());
    }
    table.push_back(std::move(data));
  }
  return table;
}

const std::vector<MenuScript::Leveldata>& MenuScript::LevelTable() {
  static const std::vector<Leveldata> table = LoadLevelTable(AssetDir() + "/levels.json");
  return table;
}

const MenuScript::Leveldata* MenuScript::LevelData(int level) {
  const std::vector<Leveldata>& table = myScript ? myScript->MissionsInLevel : LevelTable();
  if (level < 1 || level > static_cast<int>(table.size())) return nullptr;
  return &table[static_cast<std::size_t>(level - 1)];
}

int MenuScript::LevelBeingPlayed(const char* who) {
  if (CityTaskScript::myScript) return CityTaskScript::myScript->CurrentLevel;
  Debug::LogError(std::string(who) + ": no CityTaskScript; using the saved level to play");
  return PlayerPrefs::GetInt(MyGameprefs::Current1Level);
}

void MenuScript::UpdateCoinsText(int coins) {
  PlayerPrefs::SetInt(MyGameprefs::Coinns, PlayerPrefs::GetInt(MyGameprefs::Coinns) + coins);
  // The landing page's coin counter is refreshed here once the menu scene exists; in the level
  // scene there is no landing page, so only the saved balance changes.
}

void MenuScript::Reflect(TypeBuilder<MenuScript>& t) {
  t.Instance("myScript", &myScript);
  t.StaticField("ComingForLevels", &ComingForLevels);
  t.StaticField("MainGameScene", &MainGameScene);
  t.StaticField("TaskTextt", &TaskTextt);
  t.Computed("levelCount", [](const MenuScript& m) { return static_cast<int>(m.MissionsInLevel.size()); });
}

}  // namespace ds
