/*
 * Fills the mission page with a level's time limit, target texts and icons, and handles its
 * buttons. ShowLevelTargets collects the icons first, then TasksinLevel copies the texts into the
 * list shared through MenuScript, and CheckMissionStart writes both into the rows. That order
 * matters because the last step only reads what the first two left behind. Rows without a text are
 * destroyed, so the page can lose rows but never regains them.
 */
#include "menu/LevelMissionpage.h"

#include "level/CityTaskScript.h"
#include "level/PlayArea.h"
#include "menu/Loading_RS.h"
#include "menu/MenuScript.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "state/CityLevels.h"
#include "state/MyGameprefs.h"

namespace ds {
namespace {

// The preview icon of each category; the apatosaurus has none and damage borrows the hydrant's.
using Icon = std::string LevelMissionpage::*;
// Looked up by Index(kind), so the order of the entries must match the order of the target kinds.
// Member pointers let the table be constant while the icon names stay fields of the page.
constexpr PerTargetKind<Icon> kIcons{
    &LevelMissionpage::Hydrant_image,      &LevelMissionpage::ElectrcBox_image,   &LevelMissionpage::Tree_image,
    &LevelMissionpage::Boat_image,         &LevelMissionpage::HouseTrailer_image, &LevelMissionpage::vehicle_image,
    &LevelMissionpage::StreetLight_image,  &LevelMissionpage::People_image,       &LevelMissionpage::Dumpster_image,
    &LevelMissionpage::Electricpole_image, &LevelMissionpage::busstation_image,   &LevelMissionpage::school_image,
    &LevelMissionpage::fan_image,          &LevelMissionpage::oilTank_image,      &LevelMissionpage::Hydrant_image,
    &LevelMissionpage::Stag_image,         &LevelMissionpage::Zebra_image,        &LevelMissionpage::sheep_image,
    &LevelMissionpage::dino_image,         nullptr,                               &LevelMissionpage::bear_image,
    &LevelMissionpage::cow_image,
};

Icon IconOf(TargetKind kind) { return kIcons[Index(kind)]; }

}  // namespace

void LevelMissionpage::OnEnable() {
  SetInstance(mee);
  Run(PageKind::LevelMissionpage);

  const int level = MenuScript::LevelBeingPlayed("LevelMissionpage");
  // An empty list is skipped silently; the warning is for a list that has entries but is too
  // short.
  if ((level == 1 || level == 2) && !scalefrom_obj.empty()) {
    if (scalefrom_obj.size() > kHiddenInFirstLevels) {
      if (GameObject* o = scalefrom_obj[kHiddenInFirstLevels].get()) o->SetActive(false);
    } else {
      Debug::LogWarning("LevelMissionpage: scalefrom_obj has " + std::to_string(scalefrom_obj.size()) +
                        " entries, so there is no entry " + std::to_string(kHiddenInFirstLevels) + " to hide");
    }
  }
  Debug::Log("Loaded LEvel is::" + std::to_string(level));
}

void LevelMissionpage::Start() { SetInstance(mee); }

// With no level the time text stays as it was and the icons are cleared, yet the target texts are
// still looked up by the number in tasks.
void LevelMissionpage::ShowLevelTargets(const CityTaskScript& tasks, const CityLevel* level) {
  MyLevelMissionSprite.clear();
  if (level) {
    if (MissionTime_txt)
      MissionTime_txt->text = "Complete the Targets with in  <color=#FF0000FF> " +
                              TwoDigits(static_cast<int>(tasks.min)) + " : " + TwoDigits(static_cast<int>(tasks.sec)) +
                              "</color> minutes";
    // A kind with a null entry adds nothing, so the icon list can be shorter than the level's
    // rows.
    for (const CityTargetRow& row : level->Rows())
      if (auto icon = IconOf(row.kind)) MyLevelMissionSprite.push_back(this->*icon);
  }
  TasksinLevel(tasks.CurrentLevel);
}

// Refills the shared text list for level ccl and redraws the rows. An unknown level is logged and
// gives blank texts throughout, which makes CheckMissionStart remove the rows that are left.
void LevelMissionpage::TasksinLevel(int ccl) {
  auto& texts = MenuScript::TaskTextt;
  // Fixes the length first, so the loop below overwrites each slot and no text of a previous level
  // survives.
  texts.resize(MenuScript::kRowsPerLevel);
  const MenuScript::Leveldata* data = MenuScript::LevelData(ccl);
  if (!data) Debug::LogError("LevelMissionpage: no targets for level " + std::to_string(ccl) + " in the level table");
  for (std::size_t i = 0; i < texts.size(); ++i)
    texts[i] = data && i < data->MissionData.size() ? data->MissionData[i] : std::string();
  CheckMissionStart();
}

// Also registered as an operation of its own; called that way it shows whatever texts and icons
// are currently stored.
void LevelMissionpage::CheckMissionStart() {
  const auto& texts = MenuScript::TaskTextt;
  for (std::size_t index = 0; index < static_cast<std::size_t>(MenuScript::kRowsPerLevel); ++index) {
    GameObject* row = index < MissionsObj_ui.size() ? MissionsObj_ui[index].get() : nullptr;
    if (!row) continue;  // no such row, or removed by an earlier showing
    const std::string text = index < texts.size() ? texts[index] : std::string();
    // The label is expected as the row's first child; without one, only the text is skipped.
    if (GameObject* label = row->GetChild(0))
      if (Text* t = label->GetComponent<Text>()) t->text = text;
    Debug::Log("Textt  " + text);
    if (text.empty()) {
      // Permanent: a later showing with more targets finds no object at this index and skips it.
      // With texts "A" and "", row 0 is filled and row 1 goes.
      Destroy(row);
      continue;
    }
    Debug::Log("display image " + std::to_string(index));
    // An index past the collected icons clears the sprite, so no earlier picture stays on the row.
    if (Image* icon = row->GetComponent<Image>())
      icon->sprite = index < MyLevelMissionSprite.size() ? MyLevelMissionSprite[index] : std::string();
  }
}

// Dispatches on the clicked object's name, so renaming a button in the scene disconnects it;
// unknown names do nothing.
void LevelMissionpage::ButtonClicks(GameObject* obj) {
  if (!obj) return;
  const std::string& name = obj->name;
  if (name == "MissionContinue") {
    // The page is taken to be the button's direct parent. It is hidden before the PlayArea check,
    // so it closes even when the level cannot be started.
    if (GameObject* page = obj->parent()) page->SetActive(false);
    PlayArea* play = PlayArea::mYScript;
    if (!play) {
      Debug::LogError("LevelMissionpage: no PlayArea to start the level");
      return;
    }
    // A non-zero setting goes straight on to the level; zero, also the default when nothing is
    // saved, opens the controls panel instead if one is assigned.
    if (PlayerPrefs::GetInt(MyGameprefs::ShowControls) != 0) {
      play->removeMissionOut();
    } else if (play->ChangeControlsPanel) {
      play->ChangeControlsPanel->SetActive(true);
    }
  } else if (name == "Closemission") {
    Loading_RS::BackToMenu();
  } else if (name == "closehelp") {
    if (GameObject* box = obj->parent()) box->SetActive(false);
  }
}

void LevelMissionpage::Reflect(TypeBuilder<LevelMissionpage>& t) {
  t.Instance("mee", &mee);
  t.Field("MissionsObj_ui", &LevelMissionpage::MissionsObj_ui);
  t.Field("MissionTime_txt", &LevelMissionpage::MissionTime_txt);
  t.Field("MyLevelMissionSprite", &LevelMissionpage::MyLevelMissionSprite);
  t.Field("Hydrant_image", &LevelMissionpage::Hydrant_image);
  t.Field("ElectrcBox_image", &LevelMissionpage::ElectrcBox_image);
  t.Field("Tree_image", &LevelMissionpage::Tree_image);
  t.Field("Boat_image", &LevelMissionpage::Boat_image);
  t.Field("HouseTrailer_image", &LevelMissionpage::HouseTrailer_image);
  t.Field("StreetLight_image", &LevelMissionpage::StreetLight_image);
  t.Field("People_image", &LevelMissionpage::People_image);
  t.Field("Dumpster_image", &LevelMissionpage::Dumpster_image);
  t.Field("Electricpole_image", &LevelMissionpage::Electricpole_image);
  t.Field("vehicle_image", &LevelMissionpage::vehicle_image);
  t.Field("oilTank_image", &LevelMissionpage::oilTank_image);
  t.Field("fan_image", &LevelMissionpage::fan_image);
  t.Field("busstation_image", &LevelMissionpage::busstation_image);
  t.Field("school_image", &LevelMissionpage::school_image);
  t.Field("Stag_image", &LevelMissionpage::Stag_image);
  t.Field("Zebra_image", &LevelMissionpage::Zebra_image);
  t.Field("sheep_image", &LevelMissionpage::sheep_image);
  t.Field("cow_image", &LevelMissionpage::cow_image);
  t.Field("bear_image", &LevelMissionpage::bear_image);
  t.Field("dino_image", &LevelMissionpage::dino_image);
  ReflectPageEntry(t);
  t.Op("CheckMissionStart", &LevelMissionpage::CheckMissionStart);
  t.Op("TasksinLevel", &LevelMissionpage::TasksinLevel);
  t.Op("ButtonClicks", &LevelMissionpage::ButtonClicks);
}

}  // namespace ds
