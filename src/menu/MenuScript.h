#pragma once
// The menu controller: owns the menu's pages (landing, dinosaurs, level selection, settings) and
// moves between them behind a shutter wipe, keeps the pages left behind on a back stack, dispatches
// every menu button by its object's name, seeds the saved progress on first start and launches a
// level through the loading scene. It also holds the level table the level scene keeps reading
// after the menu has gone.
//
// Rules it keeps:
// - A press is taken only while `ClickWork` is set; each accepted press locks the buttons for
//   0.7 s, so a second press inside that time is dropped without a sound.
// - Leaving a page hides the pressed button's parent and pushes it on `lastPage_opened`, so the
//   buttons that leave a page are direct children of a page root. "Back_btn" takes exactly one
//   entry back; with none it stays where it is. "LevelPlay" empties the stack.
// - A page change starts a close (0 -> 1 over 0.5 s) and an open (1 -> 0 over 0.5 s after 0.7 s)
//   of the shutter side by side; the pages switch at once, behind the closing shutter.
// - Exactly one 3D set is shown: the dinosaur stage on the dinosaur page, the menu's own dinosaur
//   and backdrop everywhere else.
// - A level that is locked is never started: the highest unlocked one is played instead. Level
//   and dinosaur numbers outside the tables are brought to the nearest entry, never read past.
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"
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
  static constexpr int kDinosaurCount = 20;
  static constexpr int kRowsPerLevel = SceneHandover::kRowsPerLevel;
  /// How long buttons stay locked after an accepted press.
  static constexpr float kClickLock = 0.7f;
  static constexpr float kShutterTime = 0.5f;
  static constexpr float kShutterOpenDelay = 0.7f;
  static constexpr int kVideoReward = 500;

  static inline MenuScript* myScript = nullptr;
  // The hand-over values under the menu's names; the level scene sets them too, so they live in
  // state/.
  /// Set by the level scene before it goes back, so the menu opens on the dinosaur page.
  static inline bool& ComingForLevels = SceneHandover::ComingForLevels;
  static inline std::string& MainGameScene = SceneHandover::MainGameScene;
  /// Target texts of the level about to be played, one per mission row.
  static inline std::vector<std::string>& TaskTextt = SceneHandover::TaskTextt;

  // --- designer references ---------------------------------------------------------------------
  Ref<GameObject> Menu_Ui, Upgrade_Ui, LevelSelection_Ui, Settings_Ui;
  /// Full-screen shutter: fill 0 is open, 1 covers the screen.
  Ref<Image> Shuuter;
  Ref<AudioSource> MbtnSound;
  /// 3D content of the dinosaur page, and of the menu page.
  Ref<GameObject> DinosObj, UpgradeEnvironment, MenuDinoObj, MenuBg;
  /// The display dinosaurs, index = dinosaur number.
  std::vector<Ref<GameObject>> Dinosaurs;
  /// The play control of the dinosaur page (the "DinoPlay" button): shown only for a dinosaur the
  /// player owns, which is what the showcase tap tests.
  Ref<GameObject> PlayBtn;
  /// Target rows of the level selection page, written when a level starts.
  std::vector<Ref<Text>> Missions_level;
  Ref<Text> Levelreward_txt;
  Ref<Image> Level_imge;

  /// Index = level - 1. Starts as the designer table; the scene may replace it.
  std::vector<Leveldata> MissionsInLevel = LevelTable();

  // --- run-time state --------------------------------------------------------------------------
  /// Pages left behind, most recent last.
  std::vector<Ref<GameObject>> lastPage_opened;
  /// Buttons are accepted.
  bool ClickWork = true;
  /// The display dinosaur shown.
  int DinoCount = 0;

  void Awake() override;
  void Start() override;

  /// Every menu button: dispatched by the pressed object's name.
  void BUttonClick(GameObject* obj);
  /// The showcase tap: the shown dinosaur becomes the selected one and the level selection opens.
  void PlayBtnClicked();
  /// Shows display dinosaur `countt` (brought into 0..19) and hides the others.
  void DinoSelection(int countt);
  void ActiveScroll();
  void DeActiveScroll();
  void ActiveScroll2();
  void DeActiveScroll2();
  void MakeButtonsWork();
  /// Every step of the shutter tweens.
  void tweenOnUpdateCallBack(float newValue);
  void MenuIn();
  void SelectLevelCIn();
  void DinoSelIn();
  /// Coming back from a level: the dinosaur page, with the menu page behind it.
  void OpenLevelSelection();
  /// Writes level `ccl`'s target rows and reward line, and the texts the level scene shows.
  void TasksinLevel(int ccl);
  /// Hands the level scene to the loading scene.
  void CheckTheme();
  /// The level selection opens on the highest unlocked level.
  void LevelCheck();
  void ButtonSound();

  /// The pictures and target texts of the level file (CityLevels()), made on first use and kept
  /// for the whole run, so the level scene can read it after the menu scene has gone (or when it
  /// never existed). Empty when the level file did not load.
  static const std::vector<Leveldata>& LevelTable();
  /// Level `level` (1-based) of the live menu's table, or of LevelTable() when no menu is alive;
  /// null past either end.
  static const Leveldata* LevelData(int level);
  /// The number of levels of the live menu's table (or of LevelTable()).
  static int LevelCount();

  /// The level being played, as the level's target set-up has it; without one (an error line
  /// from `who` says so) the level the menu stored for play.
  static int LevelBeingPlayed(const char* who);

  /// Adds `coins` to the saved balance (held to the int range) and shows it on the landing page's
  /// counter while the landing page exists.
  static void UpdateCoinsText(int coins);

  static void Reflect(TypeBuilder<MenuScript>& t);

 private:
  void ShutterClose();
  void ShutterOpen();
  /// Hides the pressed button's parent and pushes it on the back stack.
  void LeavePage(GameObject* button);
  void GoBack(GameObject* button);
  void StartLevel();
  void ShowStage(bool dinosaurs);
};

}  // namespace ds
