#include "level/CityTaskScript.h"

#include <cstdio>

#include "level/GamePlayScript.h"
#include "level/GameTimerHandler.h"
#include "level/PlayArea.h"
#include "menu/LevelMissionpage.h"
#include "menu/MenuScript.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/ui.h"
#include "state/MyGameprefs.h"

namespace ds {
namespace {

// The preview icon of each category; the apatosaurus has none and damage borrows the hydrant's.
std::string LevelMissionpage::*IconOf(TargetKind kind) {
  switch (kind) {
    case TargetKind::Hydrant: return &LevelMissionpage::Hydrant_image;
    case TargetKind::ElectrcBox: return &LevelMissionpage::ElectrcBox_image;
    case TargetKind::Tree: return &LevelMissionpage::Tree_image;
    case TargetKind::Boats: return &LevelMissionpage::Boat_image;
    case TargetKind::HouseTrailer: return &LevelMissionpage::HouseTrailer_image;
    case TargetKind::Vehicles: return &LevelMissionpage::vehicle_image;
    case TargetKind::StreetLight: return &LevelMissionpage::StreetLight_image;
    case TargetKind::People: return &LevelMissionpage::People_image;
    case TargetKind::Dumpster: return &LevelMissionpage::Dumpster_image;
    case TargetKind::Electricpole: return &LevelMissionpage::Electricpole_image;
    case TargetKind::Busstation: return &LevelMissionpage::busstation_image;
    case TargetKind::schoolStuff: return &LevelMissionpage::school_image;
    case TargetKind::fan: return &LevelMissionpage::fan_image;
    case TargetKind::OilTankers: return &LevelMissionpage::oilTank_image;
    case TargetKind::damage: return &LevelMissionpage::Hydrant_image;
    case TargetKind::Stag: return &LevelMissionpage::Stag_image;
    case TargetKind::Zebra: return &LevelMissionpage::Zebra_image;
    case TargetKind::Sheep: return &LevelMissionpage::sheep_image;
    case TargetKind::Prasaaurolophs: return &LevelMissionpage::dino_image;
    case TargetKind::Apatosaurus: return nullptr;
    case TargetKind::Bear: return &LevelMissionpage::bear_image;
    case TargetKind::Cow: return &LevelMissionpage::cow_image;
  }
  return nullptr;
}

void ShowAll(const std::vector<Ref<GameObject>>& list) {
  for (const auto& marker : list)
    if (marker) marker->SetActive(true);
}

}  // namespace

std::string TwoDigits(int value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", value);
  return buf;
}

const CityLevel* FindCityLevel(int level) {
  for (const CityLevel& l : kCityLevels)
    if (l.level == level) return &l;
  return nullptr;
}

void CityTaskScript::Awake() { SetInstance(myScript); }

void CityTaskScript::Start() { CurrentLevel = PlayerPrefs::GetInt(MyGameprefs::Current1Level); }

void CityTaskScript::TaskIn() { AssignTask(); }

void CityTaskScript::TaskOut() {}

void CityTaskScript::AssignTask() {
  for (TargetKind k : {TargetKind::Hydrant, TargetKind::ElectrcBox, TargetKind::Tree, TargetKind::Boats,
                       TargetKind::HouseTrailer, TargetKind::Vehicles, TargetKind::StreetLight, TargetKind::People,
                       TargetKind::Dumpster, TargetKind::Electricpole, TargetKind::Busstation, TargetKind::damage})
    TickObj(k) = nullptr;

  LevelMissionpage* preview = LevelMissionpage::mee;
  Debug::Log(" --clevel " + std::to_string(CurrentLevel));
  if (preview) preview->MyLevelMissionSprite.clear();
  CurrentLevel = PlayerPrefs::GetInt(MyGameprefs::Current1Level);
  Debug::Log(" clevel " + std::to_string(CurrentLevel));

  // A level number outside the table (a save past the last level) sets nothing up: no targets,
  // TargetCount 0, and the countdown keeps its initial time.
  if (const CityLevel* level = FindCityLevel(CurrentLevel)) {
    LevelTime = level->time;
    if (GameTimerHandler::myScript) GameTimerHandler::myScript->mf_LevelCompleteTimer = static_cast<float>(LevelTime);

    TargetCount = 0;
    for (const CityTargetRow& row : level->Rows()) {
      RequiredCount(row.kind) = row.count;
      TargetCount += row.kind == TargetKind::damage ? 1 : row.count;
    }

    min = static_cast<float>(LevelTime / 60);
    sec = static_cast<float>(LevelTime % 60);
    if (preview && preview->MissionTime_txt)
      preview->MissionTime_txt->text = "Complete the Targets with in  <color=#FF0000FF> " +
                                       TwoDigits(static_cast<int>(min)) + " : " + TwoDigits(static_cast<int>(sec)) +
                                       "</color> minutes";

    if (preview)
      for (const CityTargetRow& row : level->Rows())
        if (auto icon = IconOf(row.kind)) preview->MyLevelMissionSprite.push_back(preview->*icon);

    const GamePlayScript* board = GamePlayScript::mee;
    std::size_t index = 0;
    for (const CityTargetRow& row : level->Rows()) {
      if (board && index < board->MissionsObj_ui.size())
        if (Image* rowImage = board->MissionsObj_ui[index].get()) TickObj(row.kind) = rowImage->gameObject();
      ++index;
    }

    for (MarkerList list : level->Markers()) EnableMarkers(list);
  }

  if (PlayArea* area = PlayArea::mYScript; area && area->Text_TargetCount)
    area->Text_TargetCount->text =
        "Target   " + std::to_string(TargetCountDone) + " / " + std::to_string(TargetCount);

  // Past the last level the preview finds no texts: it empties and removes every row itself.
  if (preview) preview->TasksinLevel(CurrentLevel);
}

void CityTaskScript::EnableMarkers(MarkerList list) {
  switch (list) {
    case MarkerList::Genartor: EnableGenratorRadars(); break;
    case MarkerList::Bunk: EnableBunkRadars(); break;
    case MarkerList::Fan: EnableFanRadars(); break;
    case MarkerList::Stag: EnableStagRadars(); break;
    case MarkerList::Sheep: EnableSheepRadars(); break;
    case MarkerList::Zebra: EnableZebraRadars(); break;
    case MarkerList::Dino: EnableDinoRadars(); break;
    case MarkerList::Bear: EnableBearRadars(); break;
    case MarkerList::Cow: EnableCowRadars(); break;
  }
}

void CityTaskScript::EnableGenratorRadars() { ShowAll(GenartorRadars); }
void CityTaskScript::EnableBunkRadars() { ShowAll(BunkRadars); }
void CityTaskScript::EnableFanRadars() { ShowAll(FanRadars); }
void CityTaskScript::EnableStagRadars() { ShowAll(stagRadars); }
void CityTaskScript::EnableSheepRadars() { ShowAll(SheepRadars); }
void CityTaskScript::EnableZebraRadars() { ShowAll(ZebraRadars); }
void CityTaskScript::EnableDinoRadars() { ShowAll(DinoRadars); }
void CityTaskScript::EnableBearRadars() { ShowAll(BearRadars); }
void CityTaskScript::EnableCowRadars() { ShowAll(CowRadars); }

int& CityTaskScript::RequiredCount(TargetKind kind) {
  switch (kind) {
    case TargetKind::Hydrant: return Count_Hydrant;
    case TargetKind::ElectrcBox: return Count_ElectrcBox;
    case TargetKind::Tree: return Count_Tree;
    case TargetKind::Boats: return Count_Boats;
    case TargetKind::HouseTrailer: return Count_HouseTrailer;
    case TargetKind::Vehicles: return Count_Vehicles;
    case TargetKind::StreetLight: return Count_StreetLight;
    case TargetKind::People: return Count_People;
    case TargetKind::Dumpster: return Count_Dumpster;
    case TargetKind::Electricpole: return Count_Electricpole;
    case TargetKind::Busstation: return Count_Busstation;
    case TargetKind::schoolStuff: return Count_schoolStuff;
    case TargetKind::fan: return Count_fan;
    case TargetKind::OilTankers: return Count_OilTankers;
    case TargetKind::damage: return Count_damage;
    case TargetKind::Stag: return Count_Stag;
    case TargetKind::Zebra: return Count_Zebra;
    case TargetKind::Sheep: return Count_Sheep;
    case TargetKind::Prasaaurolophs: return Count_Prasaaurolophs;
    case TargetKind::Apatosaurus: return Count_Apatosaurus;
    case TargetKind::Bear: return Count_Bear;
    case TargetKind::Cow: return Count_Cow;
  }
  return Count_Hydrant;
}

Ref<GameObject>& CityTaskScript::TickObj(TargetKind kind) {
  switch (kind) {
    case TargetKind::Hydrant: return TickObj_Hydrant;
    case TargetKind::ElectrcBox: return TickObj_ElectrcBox;
    case TargetKind::Tree: return TickObj_Tree;
    case TargetKind::Boats: return TickObj_Boat;
    case TargetKind::HouseTrailer: return TickObj_HouseTrailer;
    case TargetKind::Vehicles: return TickObj_Vehicles;
    case TargetKind::StreetLight: return TickObj_StreetLight;
    case TargetKind::People: return TickObj_People;
    case TargetKind::Dumpster: return TickObj_Dumpster;
    case TargetKind::Electricpole: return TickObj_Electricpole;
    case TargetKind::Busstation: return TickObj_Busstation;
    case TargetKind::schoolStuff: return TickObj_schoolStuff;
    case TargetKind::fan: return TickObj_fan;
    case TargetKind::OilTankers: return TickObj_OilTankers;
    case TargetKind::damage: return TickObj_damage;
    case TargetKind::Stag: return TickObj_Stag;
    case TargetKind::Zebra: return TickObj_Zebra;
    case TargetKind::Sheep: return TickObj_Sheep;
    case TargetKind::Prasaaurolophs: return TickObj_Prasaaurolophs;
    case TargetKind::Apatosaurus: return TickObj_Apatosaurus;
    case TargetKind::Bear: return TickObj_Bear;
    case TargetKind::Cow: return TickObj_Cow;
  }
  return TickObj_Hydrant;
}

void CityTaskScript::Reflect(TypeBuilder<CityTaskScript>& t) {
  using C = CityTaskScript;
  t.Instance("myScript", &myScript);
  t.Field("CurrentLevel", &C::CurrentLevel)
      .Field("LevelTime", &C::LevelTime)
      .Field("TargetCount", &C::TargetCount)
      .Field("TargetCountDone", &C::TargetCountDone)
      .Field("min", &C::min)
      .Field("sec", &C::sec);
  t.Field("Count_Hydrant", &C::Count_Hydrant)
      .Field("Count_ElectrcBox", &C::Count_ElectrcBox)
      .Field("Count_Tree", &C::Count_Tree)
      .Field("Count_Boats", &C::Count_Boats)
      .Field("Count_HouseTrailer", &C::Count_HouseTrailer)
      .Field("Count_Vehicles", &C::Count_Vehicles)
      .Field("Count_StreetLight", &C::Count_StreetLight)
      .Field("Count_People", &C::Count_People)
      .Field("Count_Dumpster", &C::Count_Dumpster)
      .Field("Count_Electricpole", &C::Count_Electricpole)
      .Field("Count_Busstation", &C::Count_Busstation)
      .Field("Count_schoolStuff", &C::Count_schoolStuff)
      .Field("Count_fan", &C::Count_fan)
      .Field("Count_OilTankers", &C::Count_OilTankers)
      .Field("Count_damage", &C::Count_damage)
      .Field("Count_Stag", &C::Count_Stag)
      .Field("Count_Zebra", &C::Count_Zebra)
      .Field("Count_Sheep", &C::Count_Sheep)
      .Field("Count_Prasaaurolophs", &C::Count_Prasaaurolophs)
      .Field("Count_Apatosaurus", &C::Count_Apatosaurus)
      .Field("Count_Bear", &C::Count_Bear)
      .Field("Count_Cow", &C::Count_Cow);
  t.Field("TickObj_Hydrant", &C::TickObj_Hydrant)
      .Field("TickObj_ElectrcBox", &C::TickObj_ElectrcBox)
      .Field("TickObj_Tree", &C::TickObj_Tree)
      .Field("TickObj_Boat", &C::TickObj_Boat)
      .Field("TickObj_HouseTrailer", &C::TickObj_HouseTrailer)
      .Field("TickObj_Vehicles", &C::TickObj_Vehicles)
      .Field("TickObj_StreetLight", &C::TickObj_StreetLight)
      .Field("TickObj_People", &C::TickObj_People)
      .Field("TickObj_Dumpster", &C::TickObj_Dumpster)
      .Field("TickObj_Electricpole", &C::TickObj_Electricpole)
      .Field("TickObj_Busstation", &C::TickObj_Busstation)
      .Field("TickObj_schoolStuff", &C::TickObj_schoolStuff)
      .Field("TickObj_fan", &C::TickObj_fan)
      .Field("TickObj_OilTankers", &C::TickObj_OilTankers)
      .Field("TickObj_damage", &C::TickObj_damage)
      .Field("TickObj_Stag", &C::TickObj_Stag)
      .Field("TickObj_Zebra", &C::TickObj_Zebra)
      .Field("TickObj_Sheep", &C::TickObj_Sheep)
      .Field("TickObj_Prasaaurolophs", &C::TickObj_Prasaaurolophs)
      .Field("TickObj_Apatosaurus", &C::TickObj_Apatosaurus)
      .Field("TickObj_Bear", &C::TickObj_Bear)
      .Field("TickObj_Cow", &C::TickObj_Cow);
  t.Field("GenartorRadars", &C::GenartorRadars)
      .Field("BunkRadars", &C::BunkRadars)
      .Field("FanRadars", &C::FanRadars)
      .Field("stagRadars", &C::stagRadars)
      .Field("ZebraRadars", &C::ZebraRadars)
      .Field("SheepRadars", &C::SheepRadars)
      .Field("DinoRadars", &C::DinoRadars)
      .Field("BearRadars", &C::BearRadars)
      .Field("CowRadars", &C::CowRadars);
  t.Op("TaskIn", &C::TaskIn)
      .Op("TaskOut", &C::TaskOut)
      .Op("AssignTask", &C::AssignTask)
      .Op("EnableGenratorRadars", &C::EnableGenratorRadars)
      .Op("EnableBunkRadars", &C::EnableBunkRadars)
      .Op("EnableFanRadars", &C::EnableFanRadars)
      .Op("EnableStagRadars", &C::EnableStagRadars)
      .Op("EnableSheepRadars", &C::EnableSheepRadars)
      .Op("EnableZebraRadars", &C::EnableZebraRadars)
      .Op("EnableDinoRadars", &C::EnableDinoRadars)
      .Op("EnableBearRadars", &C::EnableBearRadars)
      .Op("EnableCowRadars", &C::EnableCowRadars);
}

}  // namespace ds
