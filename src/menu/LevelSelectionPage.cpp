/*
 * Draws one level at a time from the static CurrentLevel, the saved unlock number and MenuScript's
 * level table. The step methods only change CurrentLevel and then call CheckLevelStart, which
 * redraws the whole page, so there is no partial update to keep in step. Picture and reward belong
 * to MenuScript and are filled from here. CurrentLevel outlives the page, so reopening it shows
 * the level last looked at.
 */
#include "menu/LevelSelectionPage.h"

#include <algorithm>

#include "ads/AdManager.h"
#include "menu/MenuScript.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "state/MyGameprefs.h"
#include "state/Saturating.h"

namespace ds {

void LevelSelectionPage::OnEnable() {
  if (CoinsTxt) CoinsTxt->text = std::to_string(PlayerPrefs::GetInt(MyGameprefs::Coinns));
  Run(PageKind::LevelSelectionPage);
  AdManager::TryRunActions(AdManager::PageType::LvlSelection, 1, 0);
  CheckLevelStart();
}

void LevelSelectionPage::Start() { SetInstance(mee); }

void LevelSelectionPage::NextLevel() {
  // Saturates instead of overflowing; a step past the table is pulled back by CheckLevelStart, so
  // with 20 levels 20 becomes 21 and then 20 again.
  CurrentLevel = SaturatingAdd(CurrentLevel, 1);
  CheckLevelStart();
}

void LevelSelectionPage::PrevLevel() {
  CurrentLevel = SaturatingAdd(CurrentLevel, -1);
  CheckLevelStart();
}

void LevelSelectionPage::SetInteractable(std::size_t i, bool on) {
  if (GameObject* o = ButtonAt(i))
    if (Button* b = o->GetComponent<Button>()) b->interactable = on;
}

void LevelSelectionPage::ShowRow(std::size_t i, bool shown) {
  // Climbs label, holder, container. A missing link at any step leaves the row as it is, so a
  // short or partly filled Missions_level does no harm.
  Text* label = i < Missions_level.size() ? Missions_level[i].get() : nullptr;
  GameObject* holder = label ? label->gameObject()->parent() : nullptr;
  if (GameObject* container = holder ? holder->parent() : nullptr) container->SetActive(shown);
}

void LevelSelectionPage::ShowEmptyLockedPage() {
  if (MissionNum_txt) MissionNum_txt->text.clear();
  for (std::size_t i = 0; i < Missions_level.size(); ++i) ShowRow(i, false);
  SetInteractable(0, false);
  SetInteractable(1, false);
  // The lock marker is shown or hidden as an object, while the other three buttons stay visible
  // and only stop reacting.
  if (GameObject* lock = ButtonAt(2)) lock->SetActive(true);
  SetInteractable(3, false);
}

void LevelSelectionPage::CheckLevelStart() {
  const int levels = MenuScript::LevelCount();
  if (levels == 0) {
    Debug::LogError("LevelSelectionPage: no level table; the page stays empty and locked");
    ShowEmptyLockedPage();
    return;
  }
  // The corrected number is written back to CurrentLevel, so the next step starts from the level
  // on screen and MenuScript::StartLevel reads that same level.
  if (CurrentLevel < 1 || CurrentLevel > levels) {
    const int nearest = std::clamp(CurrentLevel, 1, levels);
    Debug::LogError("LevelSelectionPage: no level " + std::to_string(CurrentLevel) + " in the table; showing level " +
                    std::to_string(nearest));
    CurrentLevel = nearest;
  }
  const int level = CurrentLevel;
  const int unlocked = PlayerPrefs::GetInt(MyGameprefs::UnLckLevels1);
  const bool locked = unlocked < level;
  // The pointer cannot be null here: LevelCount and LevelData choose the same table, and level now
  // lies between 1 and its size.
  const MenuScript::Leveldata& data = *MenuScript::LevelData(level);

  Debug::Log("Current level is----------------------" + std::to_string(level));
  if (MissionNum_txt) MissionNum_txt->text = "Mission " + std::to_string(level);
  for (std::size_t i = 0; i < Missions_level.size(); ++i) {
    // A label beyond the level's texts gets an empty string, which clears what the previous level
    // left there and hides the row below.
    const std::string text = i < data.MissionData.size() ? data.MissionData[i] : std::string();
    if (Text* label = Missions_level[i].get()) label->text = text;
    ShowRow(i, !text.empty() && !locked);
  }
  SetInteractable(0, level != 1);
  SetInteractable(1, level != levels);
  if (GameObject* lock = ButtonAt(2)) lock->SetActive(locked);
  SetInteractable(3, !locked);

  // Without a menu the page's own rows and buttons are already up to date; only the picture and
  // reward are skipped.
  MenuScript* menu = MenuScript::myScript;
  if (!menu) return;
  if (Image* picture = menu->Level_imge.get()) picture->sprite = data.lvlimage;
  if (Text* reward = menu->Levelreward_txt.get()) {
    std::string line = "Level Reward <color=#FF0000FF> ";
    // Level 4, for example, shows 1200 coins.
    line.append(std::to_string(SaturatingMultiply(level, 300))).append("</color> coins");
    reward->text = line;
  }
}

void LevelSelectionPage::Reflect(TypeBuilder<LevelSelectionPage>& t) {
  t.Instance("mee", &mee);
  t.StaticField("CurrentLevel", &CurrentLevel);
  t.Field("ClickButtons", &LevelSelectionPage::ClickButtons);
  t.Field("MissionNum_txt", &LevelSelectionPage::MissionNum_txt);
  t.Field("Missions_level", &LevelSelectionPage::Missions_level);
  t.Field("CoinsTxt", &LevelSelectionPage::CoinsTxt);
  ReflectPageEntry(t);
  t.Op("NextLevel", &LevelSelectionPage::NextLevel);
  t.Op("PrevLevel", &LevelSelectionPage::PrevLevel);
  t.Op("CheckLevelStart", &LevelSelectionPage::CheckLevelStart);
}

}  // namespace ds

