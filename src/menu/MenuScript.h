#pragma once
// The menu controller, for now only what the level scene reads of it: the level table, the
// hand-over statics and the coin counter update. The menu scene itself comes later.
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/reflect.h"
#include "state/SceneHandover.h"

namespace ds {

class MenuScript final : public Component {
  DS_COMPONENT(MenuScript)
 public:
  /// One level of the table: its picture on the level selection page and its four target texts
  /// (an empty text leaves its row empty and hidden).
  struct Leveldata {
    std::string lvlimage;
    std::vector<std::string> MissionData;
  };

  static constexpr int kLevelCount = 20;
  static constexpr int kRowsPerLevel = SceneHandover::kRowsPerLevel;

  static inline MenuScript* myScript = nullptr;
  // The hand-over values under the menu's names; the level scene sets them too, so they live in
  // state/.
  /// Set by the level scene before it goes back, so the menu opens on the dinosaur page.
  static inline bool& ComingForLevels = SceneHandover::ComingForLevels;
  static inline std::string& MainGameScene = SceneHandover::MainGameScene;
  /// Target texts of the level about to be played, one per mission row.
  static inline std::vector<std::string>& TaskTextt = SceneHandover::TaskTextt;

  /// Index = level - 1. Starts as the designer table; the scene may replace it.
  std::vector<Leveldata> MissionsInLevel = LevelTable();

  void Awake() override;

  /// The pictures and target texts of the level file (CityLevels()), made on first use and kept
  /// for the whole run, so the level scene can read it after the menu scene has gone (or when it
  /// never existed). Empty when the level file did not load.
  static const std::vector<Leveldata>& LevelTable();
  /// Level `level` (1-based) of the live menu's table, or of LevelTable() when no menu is alive;
  /// null past either end.
  static const Leveldata* LevelData(int level);

  /// The level being played, as the level's target set-up has it; without one (an error line
  /// from `who` says so) the level the menu stored for play.
  static int LevelBeingPlayed(const char* who);

  /// Adds `coins` to the saved balance. The landing page's counter follows once the menu exists.
  static void UpdateCoinsText(int coins);

  static void Reflect(TypeBuilder<MenuScript>& t);
};

}  // namespace ds
