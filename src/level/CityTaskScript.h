#pragma once
// The targets and the time limit of the city level being played. The twenty levels come from the
// level file (state/CityLevels.h); setting a level up fills the required counts, starts the
// countdown, fills the mission preview, binds each board row to its category and switches on map
// markers. Required counts and board rows are tables indexed by the target kind; scripts still
// read each entry by its own field name (Count_People, TickObj_OilTankers).
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/reflect.h"
#include "state/CityLevels.h"

namespace ds {

class CityTaskScript final : public Component {
  DS_COMPONENT(CityTaskScript)
 public:
  static inline CityTaskScript* myScript = nullptr;

  /// Number of the level being played (1 to 20), read from "CurrentThemeLevelC".
  int CurrentLevel = 0;
  /// Time limit of the level in seconds.
  int LevelTime = 0;
  /// Size of the target counter: the required object counts plus 1 for a damage target.
  int TargetCount = 0;
  /// Counted hits towards the targets (the collision scoring adds to it).
  int TargetCountDone = 0;
  /// The time limit as whole minutes and remaining seconds, for the preview text.
  float min = 0, sec = 0;

  /// Required count of each category; 0 means "not a target of this level". The damage entry is
  /// a score.
  PerTargetKind<int> RequiredCounts{};
  /// The in-level board row (a GamePlayScript::MissionsObj_ui entry) showing each category's
  /// progress; empty when the category has no row in this level.
  PerTargetKind<Ref<GameObject>> TickObjs;

  // Map markers (designer data; the objects start hidden).
  std::vector<Ref<GameObject>> GenartorRadars;  ///< electric boxes
  std::vector<Ref<GameObject>> BunkRadars;      ///< bus stations (no level enables them)
  std::vector<Ref<GameObject>> FanRadars;
  std::vector<Ref<GameObject>> stagRadars;
  std::vector<Ref<GameObject>> ZebraRadars;
  std::vector<Ref<GameObject>> SheepRadars;
  std::vector<Ref<GameObject>> DinoRadars;  ///< parasaurolophus dinosaurs
  std::vector<Ref<GameObject>> BearRadars;
  std::vector<Ref<GameObject>> CowRadars;

  void Awake() override;
  void Start() override;

  /// Sets up this level's targets; called once by the interface controller at level start.
  void TaskIn();
  /// Leaving the mission preview needs nothing from the target table.
  void TaskOut();
  void AssignTask();

  void EnableGenratorRadars();
  void EnableBunkRadars();
  void EnableFanRadars();
  void EnableStagRadars();
  void EnableSheepRadars();
  void EnableZebraRadars();
  void EnableDinoRadars();
  void EnableBearRadars();
  void EnableCowRadars();

  /// The required count and the board row of a category.
  int& RequiredCount(TargetKind kind) { return RequiredCounts[Index(kind)]; }
  int RequiredCount(TargetKind kind) const { return RequiredCounts[Index(kind)]; }
  Ref<GameObject>& TickObj(TargetKind kind) { return TickObjs[Index(kind)]; }

  static void Reflect(TypeBuilder<CityTaskScript>& t);

 private:
  void EnableMarkers(MarkerList list);
};

/// "02 : 00"-style two-digit formatting shared by the preview line and the clock.
std::string TwoDigits(int value);

}  // namespace ds
