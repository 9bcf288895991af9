#pragma once
// The level selection page: one level at a time, with its number, its target texts, its picture,
// its reward and whether it is locked, and the coin balance.
//
// Rules it keeps:
// - Level L is locked exactly when L is above the saved "UnLckLevels1E": its rows are hidden, the
//   lock marker shows and play is not interactable.
// - Previous is interactable except on level 1, next except on the last level.
// - A level outside the table (21, saved after the last level was won) shows the nearest level of
//   the table; with no table at all the page shows an empty, locked page. The level table is never
//   read past its end.
#include <vector>

#include "menu/PageEntryAnimation.h"
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class LevelSelectionPage final : public Component, public PageEntryAnimation {
  DS_COMPONENT(LevelSelectionPage)
 public:
  /// The level shown; set to the highest unlocked level when the menu starts.
  static inline int CurrentLevel = 1;
  static inline LevelSelectionPage* mee = nullptr;

  /// 0 previous level, 1 next level, 2 lock marker, 3 play ("LevelPlay").
  std::vector<Ref<GameObject>> ClickButtons;
  Ref<Text> MissionNum_txt;
  /// Target rows; each label sits two levels below its row container.
  std::vector<Ref<Text>> Missions_level;
  Ref<Text> CoinsTxt;

  void OnEnable() override;
  void Start() override;

  void NextLevel();
  void PrevLevel();
  /// Refreshes everything shown for CurrentLevel.
  void CheckLevelStart();

  static void Reflect(TypeBuilder<LevelSelectionPage>& t);

 private:
  GameObject* ButtonAt(std::size_t i) const { return i < ClickButtons.size() ? ClickButtons[i].get() : nullptr; }
  void SetInteractable(std::size_t i, bool on);
  void ShowRow(std::size_t i, bool shown);
  void ShowEmptyLockedPage();
};

}  // namespace ds
