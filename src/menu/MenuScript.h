#pragma once
// The menu controller, for now only what the level scene reads of it: the level table, the
// hand-over statics and the coin counter update. The menu scene itself comes later.
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/reflect.h"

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
  static constexpr int kRowsPerLevel = 4;

  static inline MenuScript* myScript = nullptr;
  /// Set by the level scene before it goes back, so the menu opens on the dinosaur page.
  static inline bool ComingForLevels = false;
  static inline std::string MainGameScene = "GamePlay";
  /// Target texts of the level about to be played, one per mission row.
  static inline std::vector<std::string> TaskTextt = std::vector<std::string>(kRowsPerLevel);

  /// Index = level - 1. Starts as the designer table; the scene may replace it.
  std::vector<Leveldata> MissionsInLevel = LevelTable();

  void Awake() override;

  /// The pictures and target texts of the level file (CityLevels()), made on first use and kept
  /// for the whole run, so the level scene can read it after the menu scene has gone (or when it
  /// never existed). Empty when the level file did not load.
  static const std::vector<Leveldata>& LevelTable();
  /// Where the designer data lives: $DINOSTOMP_ASSETS when set, else the build's asset folder.
  static std::string AssetDir();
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
