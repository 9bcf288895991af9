#include "menu/MenuScript.h"

#include "level/CityTaskScript.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "state/CityLevels.h"
#include "state/MyGameprefs.h"

namespace ds {

void MenuScript::Awake() { SetInstance(myScript); }

// The menu's table is a view of the level file: a picture and four texts per level, the rows a
// level does not have left empty (and so hidden).
static_assert(MenuScript::kLevelCount == kCityLevelCount && MenuScript::kRowsPerLevel == kMaxTargetRows);

const std::vector<MenuScript::Leveldata>& MenuScript::LevelTable() {
  static const std::vector<Leveldata> table = [] {
    std::vector<Leveldata> out;
    for (const CityLevel& level : CityLevels()) {
      Leveldata data{level.picture, std::vector<std::string>(kRowsPerLevel)};
      for (std::size_t row = 0; row < level.rows.size(); ++row) data.MissionData[row] = level.rows[row].text;
      out.push_back(std::move(data));
    }
    return out;
  }();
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
