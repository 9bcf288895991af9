/*
 * Sets up a city level's targets from its table entry. TaskIn runs AssignTask, which reads the
 * level number from PlayerPrefs, copies the time limit and required counts, starts the timer
 * value, ties the level's rows to board images and switches on its markers. The target text and
 * the targetsAssigned hook come last, so both see the finished table. DinoCollider later reads the
 * counts and rows through myScript.
 */
#include "level/CityTaskScript.h"

#include <cstdio>

#include "level/GamePlayScript.h"
#include "level/GameTimerHandler.h"
#include "level/PlayArea.h"
#include "level/LevelHooks.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/ui.h"
#include "state/MyGameprefs.h"

namespace ds {
namespace {

// The names scripts read the required counts and the board rows by.
constexpr PerTargetKind<const char*> kCountNames{
    "Count_Hydrant",        "Count_ElectrcBox",     "Count_Tree",           "Count_Boats",
    "Count_HouseTrailer",   "Count_Vehicles",       "Count_StreetLight",    "Count_People",
    "Count_Dumpster",       "Count_Electricpole",   "Count_Busstation",     "Count_schoolStuff",
    "Count_fan",            "Count_OilTankers",     "Count_damage",         "Count_Stag",
    "Count_Zebra",          "Count_Sheep",          "Count_Prasaaurolophs", "Count_Apatosaurus",
    "Count_Bear",           "Count_Cow",
};
// Must keep the same kind order as kCountNames, because Reflect picks from both by Index(kind).
// The endings can differ, as in Count_Boats and TickObj_Boat, so one name cannot be built from the
// other.
constexpr PerTargetKind<const char*> kTickNames{
    "TickObj_Hydrant",        "TickObj_ElectrcBox",     "TickObj_Tree",           "TickObj_Boat",
    "TickObj_HouseTrailer",   "TickObj_Vehicles",       "TickObj_StreetLight",    "TickObj_People",
    "TickObj_Dumpster",       "TickObj_Electricpole",   "TickObj_Busstation",     "TickObj_schoolStuff",
    "TickObj_fan",            "TickObj_OilTankers",     "TickObj_damage",         "TickObj_Stag",
    "TickObj_Zebra",          "TickObj_Sheep",          "TickObj_Prasaaurolophs", "TickObj_Apatosaurus",
    "TickObj_Bear",           "TickObj_Cow",
};

// Empty references in a list are passed over. Nothing in this class hides a marker again.
void ShowAll(const std::vector<Ref<GameObject>>& list) {
  for (const auto& marker : list)
    if (marker) marker->SetActive(true);
}

}  // namespace

// Two digits is the least width, not the most: 5 gives "05" and 125 gives "125". The buffer has
// room for any 32-bit value with its sign and terminator.
std::string TwoDigits(int value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", value);
  return buf;
}

void CityTaskScript::Awake() { SetInstance(myScript); }

void CityTaskScript::Start() { CurrentLevel = PlayerPrefs::GetInt(MyGameprefs::Current1Level); }

void CityTaskScript::TaskIn() { AssignTask(); }

void CityTaskScript::TaskOut() {}

void CityTaskScript::AssignTask() {
  // A kind left null here has no board row, and the row updates in DinoCollider then return
  // without writing.
  for (TargetKind k : {TargetKind::Hydrant, TargetKind::ElectrcBox, TargetKind::Tree, TargetKind::Boats,
                       TargetKind::HouseTrailer, TargetKind::Vehicles, TargetKind::StreetLight, TargetKind::People,
                       TargetKind::Dumpster, TargetKind::Electricpole, TargetKind::Busstation, TargetKind::damage})
    TickObj(k) = nullptr;

  Debug::Log(" --clevel " + std::to_string(CurrentLevel));
  // Read again so that the set-up does not depend on Start having run; the log line above shows
  // the earlier value.
  CurrentLevel = PlayerPrefs::GetInt(MyGameprefs::Current1Level);
  Debug::Log(" clevel " + std::to_string(CurrentLevel));

  // A level number outside the table (a save past the last level) sets nothing up: no targets,
  // TargetCount 0, and the countdown keeps its initial time.
  const CityLevel* level = FindCityLevel(CurrentLevel);
  if (level) {
    LevelTime = level->time;
    if (GameTimerHandler::myScript) GameTimerHandler::myScript->mf_LevelCompleteTimer = static_cast<float>(LevelTime);

    // Starts from zero so that a second AssignTask does not add to the first total.
    TargetCount = 0;
    for (const CityTargetRow& row : level->Rows()) {
      RequiredCount(row.kind) = row.count;
      // A damage row's count is a score to reach, so it adds one target: 5 trees, 3 people and
      // 2000 damage give 5 + 3 + 1 = 9.
      TargetCount += row.kind == TargetKind::damage ? 1 : row.count;
    }

    // The division is done on integers before the conversion, so 150 seconds become 2 minutes and
    // 30 seconds, not 2.5 minutes.
    min = static_cast<float>(LevelTime / 60);
    sec = static_cast<float>(LevelTime % 60);

    const GamePlayScript* board = GamePlayScript::mee;
    std::size_t index = 0;
    for (const CityTargetRow& row : level->Rows()) {
      // Row n of the level belongs to image n of the board. The index moves on even past an empty
      // image, which keeps later rows in step, and rows beyond the last image stay unbound.
      if (board && index < board->MissionsObj_ui.size())
        if (Image* rowImage = board->MissionsObj_ui[index].get()) TickObj(row.kind) = rowImage->gameObject();
      ++index;
    }

    for (MarkerList list : level->Markers()) EnableMarkers(list);
  }

  // Runs for an unknown level too. TargetCountDone is not reset here, so the text shows hits
  // already counted.
  if (PlayArea* area = PlayArea::mYScript; area && area->Text_TargetCount)
    area->Text_TargetCount->text =
        "Target   " + std::to_string(TargetCountDone) + " / " + std::to_string(TargetCount);

  // The mission preview shows the time and the icons, then its rows; past the last level it finds
  // no texts and empties and removes every row itself.
  if (LevelHooks::targetsAssigned) LevelHooks::targetsAssigned(*this, level);
}

// Goes through the same public methods that Reflect offers to scripts, so a level row and a script
// call have the same effect. A new MarkerList value needs its own case, or it enables nothing.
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

void CityTaskScript::Reflect(TypeBuilder<CityTaskScript>& t) {
  using C = CityTaskScript;
  t.Instance("myScript", &myScript);
  t.Field("CurrentLevel", &C::CurrentLevel)
      .Field("LevelTime", &C::LevelTime)
      .Field("TargetCount", &C::TargetCount)
      .Field("TargetCountDone", &C::TargetCountDone)
      .Field("min", &C::min)
      .Field("sec", &C::sec);
  // The two tables have no member per kind, so each element is registered separately under its own
  // name. Scripts read by these strings, so changing one breaks its readers even though the C++
  // still compiles.
  for (TargetKind kind : kAllTargetKinds) t.Element(kCountNames[Index(kind)], &C::RequiredCounts, Index(kind));
  for (TargetKind kind : kAllTargetKinds) t.Element(kTickNames[Index(kind)], &C::TickObjs, Index(kind));
  t.Field("GenartorRadars", &C::GenartorRadars)
      .Field("BunkRadars", &C::BunkRadars)
      .Field("FanRadars", &C::FanRadars)
      .Field("stagRadars", &C::stagRadars)
      .Field("ZebraRadars", &C::ZebraRadars)
      .Field("SheepRadars", &C::SheepRadars)
      .Field("DinoRadars", &C::DinoRadars)
      .Field("BearRadars", &C::BearRadars)
      .Field("CowRadars", &C::CowRadars);
  // EnableMarkers is left out, so scripts switch on a marker list by its own method.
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
