#pragma once
// Values one scene leaves for the next: they outlive every scene load. The menu and the loading
// page own them by name (scripts read `MenuScript.ComingForLevels`, `Loading_RS.levelName`); the
// storage lives down here so the level scene can hand values back without knowing either page.
#include <string>
#include <vector>

namespace ds {

struct SceneHandover {
  /// Target rows per level: the mission preview's and the board's.
  static constexpr int kRowsPerLevel = 4;

  /// Set by the level scene before it goes back, so the menu opens on the dinosaur page.
  static inline bool ComingForLevels = false;
  /// The scene a level is played in.
  static inline std::string MainGameScene = "GamePlay";
  /// Target texts of the level about to be played, one per mission row.
  static inline std::vector<std::string> TaskTextt = std::vector<std::string>(kRowsPerLevel);
  /// The scene the loading scene opens next.
  static inline std::string levelName = "Menu";

  static constexpr const char* kLoadingScene = "Loading";
  static constexpr const char* kMenuScene = "Menu";
};

}  // namespace ds
