/*
 * Runs the menu scene: it swaps pages behind a shutter, keeps the stack of pages to go back to,
 * and hands the chosen level to the level scene. BUttonClick routes clicks by the button object's
 * name, and the page that is left is found as the button's parent. Starting a level saves its
 * number, copies its target texts into the static TaskTextt and opens the loading scene. The level
 * table and coin helpers are static because the level scene uses them when no menu exists.
 */
#include "menu/MenuScript.h"

#include <algorithm>

#include "ads/AdManager.h"
#include "level/CityTaskScript.h"
#include "level/DinoCollider.h"
#include "menu/LevelScroll.h"
#include "menu/LevelScroll2.h"
#include "menu/LevelSelectionPage.h"
#include "menu/Loading_RS.h"
#include "menu/Menupage.h"
#include "menu/RotateDinoWithDrag.h"
#include "menu/UpgardePage.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/tween.h"
#include "state/CityLevels.h"
#include "state/MyGameprefs.h"
#include "state/Saturating.h"

namespace ds {

namespace {

std::string YesNo(bool b) { return b ? "true" : "false"; }

// An unassigned or destroyed object is skipped, so callers can switch optional scene parts without
// checking them.
void Show(const Ref<GameObject>& o, bool shown) {
  if (GameObject* object = o.get()) object->SetActive(shown);
}

// The scheduler's own calls rely on it being there; a menu started without the start-up scene
// (a script, a test) says what it skipped instead.
AdManager* Scheduler(const char* call) {
  if (!AdManager::instance) Debug::Log(std::string("AdManager missing: ") + call + " skipped");
  return AdManager::instance;
}

// Returns null after logging, and callers skip their step; call names the action that was lost.
UpgardePage* DinosaurPage(const char* call) {
  if (!UpgardePage::mee) Debug::LogError(std::string("MenuScript: no dinosaur page for ") + call);
  return UpgardePage::mee;
}

LevelSelectionPage* LevelPage(const char* call) {
  if (!LevelSelectionPage::mee) Debug::LogError(std::string("MenuScript: no level selection page for ") + call);
  return LevelSelectionPage::mee;
}

}  // namespace

// --- the level table -----------------------------------------------------------------------------

// The menu's table is a view of the level file: a picture and four texts per level, the rows a
// level does not have left empty (and so hidden).
static_assert(MenuScript::kLevelCount == kCityLevelCount && MenuScript::kRowsPerLevel == kMaxTargetRows);

// Built on the first call and kept for the rest of the run, so pointers LevelData takes from it
// stay valid.
const std::vector<MenuScript::Leveldata>& MenuScript::LevelTable() {
  static const std::vector<Leveldata> table = [] {
    std::vector<Leveldata> out;
    for (const CityLevel& level : CityLevels()) {
      Leveldata data{level.picture, std::vector<std::string>(kRowsPerLevel)};
      // Fills from the front of four ready-made empty strings. A level with two targets keeps rows
      // 2 and 3 empty; more than four rows would write past the end, which the assertion above
      // ties to the level file's own limit.
      for (std::size_t row = 0; row < level.rows.size(); ++row) data.MissionData[row] = level.rows[row].text;
      out.push_back(std::move(data));
    }
    return out;
  }();
  return table;
}

const MenuScript::Leveldata* MenuScript::LevelData(int level) {
  // A live menu answers from its own MissionsInLevel; otherwise the shared table does. A pointer
  // into the menu's list must not be kept beyond that menu.
  const std::vector<Leveldata>& table = myScript ? myScript->MissionsInLevel : LevelTable();
  // Level numbers start at 1: in a table of 20, level 1 is entry 0 and level 20 is entry 19, while
  // 0 and 21 give null.
  if (level < 1 || level > static_cast<int>(table.size())) return nullptr;
  return &table[static_cast<std::size_t>(level - 1)];
}

int MenuScript::LevelCount() {
  return static_cast<int>((myScript ? myScript->MissionsInLevel : LevelTable()).size());
}

int MenuScript::LevelBeingPlayed(const char* who) {
  // The running level scene knows best; the saved number is the fallback, and who tells the log
  // which caller needed it.
  if (CityTaskScript::myScript) return CityTaskScript::myScript->CurrentLevel;
  Debug::LogError(std::string(who) + ": no CityTaskScript; using the saved level to play");
  return PlayerPrefs::GetInt(MyGameprefs::Current1Level);
}

void MenuScript::UpdateCoinsText(int coins) {
  // Saved before any display is looked for, so the coins count even when no counter is there to
  // show them.
  const int total = AddToSavedCoins(coins);
  // In the level scene there is no landing page, so only the saved balance changes.
  if (!Menupage::mee) return;
  if (GameObject* counter = Menupage::CoinsTxt.get())
    if (Text* label = counter->GetComponent<Text>()) label->text = std::to_string(total);
}

// --- start ---------------------------------------------------------------------------------------

void MenuScript::Awake() {
  SetInstance(myScript);
  SeedOnMenuCreated();
}

void MenuScript::Start() {
  SeedOnMenuStarted();
  ShutterOpen();
  // Must come before any page shows a level, since CurrentLevel starts at 1 and would otherwise
  // ignore the player's progress.
  LevelCheck();
  AdManager::TryRunActions(AdManager::PageType::Menu, 1, 0);
  DinoCollider::Is_LeveComplete = false;
  // The flag is static and survives the scene change from the level. It is used once and cleared,
  // so a later ordinary start stays on the menu page.
  if (ComingForLevels) OpenLevelSelection();
  ComingForLevels = false;
}

// --- shutter -------------------------------------------------------------------------------------

void MenuScript::tweenOnUpdateCallBack(float newValue) {
  // A fill of 1 covers the screen and 0 uncovers it.
  if (Image* shutter = Shuuter.get()) shutter->fillAmount = newValue;
}

// Both tweens belong to the menu's object: they end with the scene, and neither stops the other.
void MenuScript::ShutterClose() {
  // The Ref lets a step that arrives after the menu is destroyed do nothing.
  Tween::Value(gameObject(), 0, 1, kShutterTime, [self = Ref<MenuScript>(this)](float v) {
    if (self) self->tweenOnUpdateCallBack(v);
  }).SetEase(Ease::OutQuad);
}

void MenuScript::ShutterOpen() {
  Tween::Value(gameObject(), 1, 0, kShutterTime, [self = Ref<MenuScript>(this)](float v) {
    if (self) self->tweenOnUpdateCallBack(v);
  })
      .SetEase(Ease::OutQuad)
      .SetDelay(kShutterOpenDelay);
}

// --- pages ---------------------------------------------------------------------------------------

void MenuScript::ShowStage(bool dinosaurs) {
  // The dinosaur stage and the menu backdrop exclude each other, so one flag switches both pairs.
  Show(DinosObj, dinosaurs);
  Show(UpgradeEnvironment, dinosaurs);
  Show(MenuDinoObj, !dinosaurs);
  Show(MenuBg, !dinosaurs);
}

// Back on the menu page its own dinosaur and backdrop come back, whichever page it was left for.
void MenuScript::MenuIn() {
  ShutterOpen();
  ShowStage(false);
  Show(Menu_Ui, true);
}

// Leaves the stage alone; callers coming from the dinosaur page hide DinosObj and
// UpgradeEnvironment themselves.
void MenuScript::SelectLevelCIn() {
  ShutterOpen();
  Show(LevelSelection_Ui, true);
}

void MenuScript::DinoSelIn() {
  Debug::Log("dino selectio n page is on");
  ShowStage(true);
  ShutterOpen();
  Show(Upgrade_Ui, true);
}

// Opens the dinosaur page, from which the player goes on to the levels. No button was clicked
// here, so the menu page is hidden and pushed by hand, which lets Back return to it.
void MenuScript::OpenLevelSelection() {
  ShutterClose();
  Show(Menu_Ui, false);
  lastPage_opened.push_back(Menu_Ui);
  DinoSelIn();
}

// Goes straight to level selection using PlayBtn's parent as the page to leave. It does not pass
// through BUttonClick, so neither the click lock nor the click sound applies.
void MenuScript::PlayBtnClicked() {
  Debug::Log("PlayBtnClicked playClicked=" + YesNo(RotateDinoWithDrag::mee && RotateDinoWithDrag::mee->playClicked));
  ShutterClose();
  if (GameObject* button = PlayBtn.get()) LeavePage(button);
  SelectLevelCIn();
  Show(DinosObj, false);
  Show(UpgradeEnvironment, false);
  if (UpgardePage* page = DinosaurPage("PlayBtnClicked")) page->charSelect();
}

void MenuScript::LeavePage(GameObject* button) {
  // Only the direct parent counts as the page: a button nested deeper would hide and push just its
  // holder. A button without a parent changes nothing.
  GameObject* page = button->parent();
  if (!page) return;
  page->SetActive(false);
  lastPage_opened.push_back(page);
}

// Undoes one LeavePage. Going from menu to dinosaurs to levels leaves the stack as menu,
// dinosaurs; Back on the level page hides it, takes dinosaurs off the top and reopens that page,
// leaving menu for the next Back.
void MenuScript::GoBack(GameObject* button) {
  Debug::Log("last page " + std::to_string(lastPage_opened.size()));
  if (lastPage_opened.empty()) {
    // Every Back button sits on a page entered by a push; one that is not stays where it is.
    Debug::LogError("MenuScript: Back_btn with no page to go back to; staying on this page");
    return;
  }
  ShutterClose();
  if (GameObject* page = button->parent()) page->SetActive(false);
  // Read before pop_back, which destroys the entry.
  GameObject* back = lastPage_opened.back().get();
  lastPage_opened.pop_back();
  // The check on back keeps a destroyed page from matching a page field that is itself empty, as
  // two null pointers compare equal.
  if (back && back == Menu_Ui.get()) MenuIn();
  else if (back && back == LevelSelection_Ui.get()) SelectLevelCIn();
  else if (back && back == Upgrade_Ui.get()) DinoSelIn();
}

// --- buttons -------------------------------------------------------------------------------------

void MenuScript::MakeButtonsWork() { ClickWork = true; }

void MenuScript::ButtonSound() {
  if (AudioSource* sound = MbtnSound.get()) sound->Play();
}

void MenuScript::BUttonClick(GameObject* obj) {
  if (!ClickWork || !obj) return;
  // Locks all buttons routed here until MakeButtonsWork runs after kClickLock seconds, so a double
  // tap cannot push a page twice or buy twice. A null object returns earlier and does not start
  // the lock.
  ClickWork = false;
  Invoke("MakeButtonsWork", kClickLock);
  ButtonSound();

  const std::string& name = obj->name;
  // The page being left is pushed before the new one appears, so its Back button has somewhere to
  // return to.
  if (name == "MenuPlay" || name == "charaselect") {
    ShutterClose();
    LeavePage(obj);
    DinoSelIn();
  } else if (name == "set_btn") {
    // Both shutter tweens start here because settings has no opening method of its own to call
    // ShutterOpen.
    ShutterClose();
    ShutterOpen();
    LeavePage(obj);
    Show(Settings_Ui, true);
  } else if (name == "LevelPlay") {
    // No ShutterOpen follows: the scene is about to be replaced. The page pushed here is dropped
    // again when StartLevel clears the stack.
    ShutterClose();
    LeavePage(obj);
    StartLevel();
  } else if (name == "Back_btn") {
    GoBack(obj);
  } else if (name == "Upg_BackBtn") {
    // Names its target itself, so lastPage_opened is neither read nor changed and the shutter does
    // not move.
    ShowStage(false);
    Show(Upgrade_Ui, false);
    Show(Menu_Ui, true);
  } else if (name == "DinoPlay" || name == "ls_selection") {
    Debug::Log("play here");
    ShutterClose();
    LeavePage(obj);
    SelectLevelCIn();
    // The dinosaur stage is separate from the page LeavePage hid, so it has to be switched off on
    // its own.
    Show(DinosObj, false);
    Show(UpgradeEnvironment, false);
    if (UpgardePage* page = DinosaurPage("DinoPlay")) page->charSelect();
  } else if (name == "DinoBuy") {
    if (UpgardePage* page = DinosaurPage("DinoBuy")) page->checkBuy();
  } else if (name == "CloseOBj") {
    // A pop-up is just hidden; it is not a page, so nothing goes on the stack.
    if (GameObject* popUp = obj->parent()) popUp->SetActive(false);
  } else if (name == "prevLevel") {
    if (LevelSelectionPage* page = LevelPage("prevLevel")) page->PrevLevel();
  } else if (name == "NextLevel") {
    if (LevelSelectionPage* page = LevelPage("NextLevel")) page->NextLevel();
  } else if (name == "PrevDino") {
    if (UpgardePage* page = DinosaurPage("PrevDino")) page->PrevDino();
  } else if (name == "NextDino") {
    if (UpgardePage* page = DinosaurPage("NextDino")) page->NextDino();
  } else if (name == "WatchVideo") {
    Debug::Log("Watch video btn clicked");
    // Captures nothing, since UpdateCoinsText is static and copes with a menu that has gone by the
    // time the video ends.
    AdManager::TryShowRewardVideo([](bool rewarded) {
      if (rewarded) UpdateCoinsText(kVideoReward);
    });
  } else if (name == "AchievementBtn") {
    if (AdManager* ads = Scheduler("ShowAchievements")) ads->ShowAchievements();
  } else if (name == "LeaderboardBtn") {
    if (AdManager* ads = Scheduler("ShowLeaderBoards")) ads->ShowLeaderBoards();
  } else if (name == "MoreGamesBtn") {
    if (AdManager* ads = Scheduler("ShowMoreGames")) ads->ShowMoreGames();
  }
}

// --- levels --------------------------------------------------------------------------------------

void MenuScript::LevelCheck() { LevelSelectionPage::CurrentLevel = PlayerPrefs::GetInt(MyGameprefs::UnLckLevels1); }

// The level page can display locked levels, so the smaller of shown and unlocked is saved: with 5
// unlocked and 7 shown, level 5 starts. The saved number is what LevelBeingPlayed falls back on.
void MenuScript::StartLevel() {
  const int unlocked = PlayerPrefs::GetInt(MyGameprefs::UnLckLevels1);
  const int shown = LevelSelectionPage::CurrentLevel;
  PlayerPrefs::SetInt(MyGameprefs::Current1Level, shown <= unlocked ? shown : unlocked);
  TasksinLevel(PlayerPrefs::GetInt(MyGameprefs::Current1Level));
  // These pages go away with the menu scene, so none may be offered by a later Back.
  lastPage_opened.clear();
  CheckTheme();
}

void MenuScript::TasksinLevel(int ccl) {
  // A level the table lacks (a save edited past the last level) has no targets to show.
  const Leveldata* level = nullptr;
  // The lower bound matters as much as the upper: for 0, the index ccl - 1 would turn into a huge
  // unsigned number.
  if (ccl >= 1 && ccl <= static_cast<int>(MissionsInLevel.size()))
    level = &MissionsInLevel[static_cast<std::size_t>(ccl - 1)];
  else
    Debug::LogError("MenuScript: level " + std::to_string(ccl) + " is not in the level table; no targets shown");
  // Every entry is then overwritten, with an empty string where there is no target, so no text of
  // an earlier level reaches the mission page.
  TaskTextt.resize(kRowsPerLevel);
  for (std::size_t i = 0; i < static_cast<std::size_t>(kRowsPerLevel); ++i) {
    const std::string text = level && i < level->MissionData.size() ? level->MissionData[i] : std::string();
    // Stored before the label is looked up, because the level scene needs the text even if this
    // page has no label for it.
    TaskTextt[i] = text;
    Text* label = i < Missions_level.size() ? Missions_level[i].get() : nullptr;
    if (!label) continue;
    label->text = text;
    // Here the row is the label's direct parent, unlike on the level selection page, where the
    // container sits one level higher.
    if (GameObject* row = label->gameObject()->parent()) row->SetActive(!text.empty());
  }
  if (Text* reward = Levelreward_txt.get()) {
    std::string line = "Level Reward <color=#FF0000FF> ";
    line.append(std::to_string(SaturatingMultiply(ccl, 300))).append("</color> coins");
    reward->text = line;
  }
}

void MenuScript::CheckTheme() {
  // Logs the stored theme before the next line replaces it with 1.
  Debug::Log("Theme....... " + std::to_string(PlayerPrefs::GetInt(MyGameprefs::GameTheme)));
  PlayerPrefs::SetInt(MyGameprefs::GameTheme, 1);
  // Set before the load, because Loading_RS reads levelName in its Start to learn which scene to
  // bring in.
  Loading_RS::levelName = MainGameScene;
  SceneManager::LoadScene(Loading_RS::kLoadingScene);
}

// --- the dinosaur stage --------------------------------------------------------------------------

void MenuScript::DinoSelection(int countt) {
  // The stage has at most twenty display dinosaurs; a number outside them shows the nearest.
  const int shown = std::min(kDinosaurCount, static_cast<int>(Dinosaurs.size()));
  // With no display dinosaurs the full count is used instead, which keeps last at or above 0;
  // std::clamp requires an upper bound no lower than the lower one.
  const int last = (shown > 0 ? shown : kDinosaurCount) - 1;
  if (countt < 0 || countt > last) {
    // With 12 display dinosaurs, 15 becomes 11 and -1 becomes 0.
    const int nearest = std::clamp(countt, 0, last);
    Debug::LogError("MenuScript: no display dinosaur " + std::to_string(countt) + "; showing " +
                    std::to_string(nearest));
    countt = nearest;
  }
  DinoCount = countt;
  Debug::Log("Diino count is::" + std::to_string(countt));
  // Goes through the whole stage, so the one shown before is switched off in the same pass.
  for (int i = 0; i < shown; ++i) Show(Dinosaurs[static_cast<std::size_t>(i)], i == DinoCount);
}

// Lets the picture strip be dragged again; does nothing if no strip has registered itself.
void MenuScript::ActiveScroll() {
  if (LevelScroll::myScript) LevelScroll::myScript->Is_LevelSel = true;
}
void MenuScript::DeActiveScroll() {
  if (LevelScroll::myScript) LevelScroll::myScript->Is_LevelSel = false;
}
void MenuScript::ActiveScroll2() {}
void MenuScript::DeActiveScroll2() {
  if (LevelScroll2::myScript) LevelScroll2::myScript->Is_LevelSel2 = false;
}

// These strings are the names by which members are reached from outside the class. MakeButtonsWork
// is also the name BUttonClick passes to Invoke, so renaming one means renaming the other.
void MenuScript::Reflect(TypeBuilder<MenuScript>& t) {
  t.Instance("myScript", &myScript);
  t.StaticField("ComingForLevels", &ComingForLevels);
  t.StaticField("MainGameScene", &MainGameScene);
  t.StaticField("TaskTextt", &TaskTextt);
  t.Computed("levelCount", [](const MenuScript& m) { return static_cast<int>(m.MissionsInLevel.size()); });
  t.Field("Menu_Ui", &MenuScript::Menu_Ui);
  t.Field("Upgrade_Ui", &MenuScript::Upgrade_Ui);
  t.Field("LevelSelection_Ui", &MenuScript::LevelSelection_Ui);
  t.Field("Settings_Ui", &MenuScript::Settings_Ui);
  t.Field("Shuuter", &MenuScript::Shuuter);
  t.Field("MbtnSound", &MenuScript::MbtnSound);
  t.Field("DinosObj", &MenuScript::DinosObj);
  t.Field("UpgradeEnvironment", &MenuScript::UpgradeEnvironment);
  t.Field("MenuDinoObj", &MenuScript::MenuDinoObj);
  t.Field("MenuBg", &MenuScript::MenuBg);
  t.Field("Dinosaurs", &MenuScript::Dinosaurs);
  t.Field("PlayBtn", &MenuScript::PlayBtn);
  t.Field("Missions_level", &MenuScript::Missions_level);
  t.Field("Levelreward_txt", &MenuScript::Levelreward_txt);
  t.Field("Level_imge", &MenuScript::Level_imge);
  t.Field("lastPage_opened", &MenuScript::lastPage_opened);
  // Gives just the depth of the back stack, next to the field that exposes the pages themselves.
  t.Computed("backStackSize", [](const MenuScript& m) { return static_cast<int>(m.lastPage_opened.size()); });
  t.Field("ClickWork", &MenuScript::ClickWork);
  t.Field("DinoCount", &MenuScript::DinoCount);
  t.Op("BUttonClick", &MenuScript::BUttonClick);
  t.Op("PlayBtnClicked", &MenuScript::PlayBtnClicked);
  t.Op("DinoSelection", &MenuScript::DinoSelection);
  t.Op("ActiveScroll", &MenuScript::ActiveScroll);
  t.Op("DeActiveScroll", &MenuScript::DeActiveScroll);
  t.Op("ActiveScroll2", &MenuScript::ActiveScroll2);
  t.Op("DeActiveScroll2", &MenuScript::DeActiveScroll2);
  t.Op("MakeButtonsWork", &MenuScript::MakeButtonsWork);
  t.Op("tweenOnUpdateCallBack", &MenuScript::tweenOnUpdateCallBack);
  t.Op("MenuIn", &MenuScript::MenuIn);
  t.Op("SelectLevelCIn", &MenuScript::SelectLevelCIn);
  t.Op("DinoSelIn", &MenuScript::DinoSelIn);
  t.Op("OpenLevelSelection", &MenuScript::OpenLevelSelection);
  t.Op("TasksinLevel", &MenuScript::TasksinLevel);
  t.Op("CheckTheme", &MenuScript::CheckTheme);
  t.Op("LevelCheck", &MenuScript::LevelCheck);
  t.Op("ButtonSound", &MenuScript::ButtonSound);
}

}  // namespace ds
