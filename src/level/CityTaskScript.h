#pragma once
// The targets and the time limit of the city level being played. The twenty levels are defined in
// code (kCityLevels below); setting a level up fills the required counts, starts the countdown,
// fills the mission preview, binds each board row to its category and switches on map markers.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

/// A target category of the city levels, in the order the target table lists them.
enum class TargetKind {
  Hydrant,
  ElectrcBox,
  Tree,
  Boats,
  HouseTrailer,
  Vehicles,
  StreetLight,
  People,
  Dumpster,
  Electricpole,
  Busstation,
  schoolStuff,
  fan,
  OilTankers,
  damage,  ///< a damage score to reach, not a number of objects
  Stag,
  Zebra,
  Sheep,
  Prasaaurolophs,
  Apatosaurus,
  Bear,
  Cow,
};

/// A list of map markers a level can switch on.
enum class MarkerList { Genartor, Bunk, Fan, Stag, Sheep, Zebra, Dino, Bear, Cow };

struct CityTargetRow {
  TargetKind kind;
  int count;
};

struct CityLevel {
  int level;
  int time;  ///< seconds
  int rowCount;
  std::array<CityTargetRow, 4> rows;
  int markerCount;
  std::array<MarkerList, 4> markers;

  std::span<const CityTargetRow> Rows() const { return {rows.data(), static_cast<std::size_t>(rowCount)}; }
  std::span<const MarkerList> Markers() const { return {markers.data(), static_cast<std::size_t>(markerCount)}; }
};

namespace city_levels {
using K = TargetKind;
using M = MarkerList;
constexpr CityTargetRow R(K k, int n) { return {k, n}; }
constexpr CityTargetRow kNone{K::Hydrant, 0};
constexpr M kNoMarker = M::Genartor;
}  // namespace city_levels

/// The twenty city levels: rows in board order, markers as the level switches them on.
inline constexpr std::array<CityLevel, 20> kCityLevels = [] {
  using namespace city_levels;
  const auto N = kNone;
  const auto X = kNoMarker;
  return std::array<CityLevel, 20>{{
      {1, 120, 1, {R(K::People, 10), N, N, N}, 0, {X, X, X, X}},
      {2, 110, 3, {R(K::Stag, 2), R(K::Zebra, 2), R(K::Prasaaurolophs, 1), N}, 0, {X, X, X, X}},
      {3, 180, 2, {R(K::OilTankers, 3), R(K::damage, 300), N, N}, 0, {X, X, X, X}},
      {4, 120, 2, {R(K::OilTankers, 4), R(K::damage, 500), N, N}, 0, {X, X, X, X}},
      {5, 120, 3, {R(K::Tree, 3), R(K::Boats, 2), R(K::damage, 300), N}, 0, {X, X, X, X}},
      {6, 180, 2, {R(K::Busstation, 5), R(K::damage, 600), N, N}, 0, {X, X, X, X}},
      {7, 280, 2, {R(K::OilTankers, 10), R(K::damage, 800), N, N}, 0, {X, X, X, X}},
      {8, 200, 3, {R(K::Zebra, 5), R(K::Sheep, 5), R(K::Stag, 3), N}, 3, {M::Zebra, M::Sheep, M::Stag, X}},
      {9, 420, 2, {R(K::schoolStuff, 5), R(K::damage, 500), N, N}, 0, {X, X, X, X}},
      {10, 240, 3, {R(K::OilTankers, 10), R(K::fan, 10), R(K::Vehicles, 10), N}, 1, {M::Fan, X, X, X}},
      {11, 400, 3, {R(K::Vehicles, 10), R(K::People, 5), R(K::ElectrcBox, 5), N}, 1, {M::Genartor, X, X, X}},
      {12, 360, 3, {R(K::Busstation, 5), R(K::Vehicles, 15), R(K::damage, 600), N}, 0, {X, X, X, X}},
      {13, 280, 4, {R(K::OilTankers, 10), R(K::Vehicles, 10), R(K::fan, 10), R(K::damage, 800)}, 1, {M::Fan, X, X, X}},
      {14, 300, 4, {R(K::Sheep, 6), R(K::Zebra, 5), R(K::Bear, 5), R(K::Prasaaurolophs, 5)}, 4,
       {M::Sheep, M::Zebra, M::Bear, M::Dino}},
      {15, 180, 3, {R(K::Vehicles, 10), R(K::Boats, 10), R(K::People, 10), N}, 0, {X, X, X, X}},
      {16, 240, 3, {R(K::schoolStuff, 10), R(K::People, 10), R(K::damage, 1500), N}, 0, {X, X, X, X}},
      {17, 240, 3, {R(K::OilTankers, 10), R(K::fan, 10), R(K::Vehicles, 10), N}, 1, {M::Fan, X, X, X}},
      {18, 300, 4, {R(K::Sheep, 10), R(K::Stag, 8), R(K::Cow, 5), R(K::Prasaaurolophs, 5)}, 4,
       {M::Sheep, M::Stag, M::Cow, M::Dino}},
      {19, 440, 3, {R(K::Busstation, 25), R(K::StreetLight, 40), R(K::damage, 3500), N}, 0, {X, X, X, X}},
      {20, 450, 4, {R(K::Sheep, 10), R(K::Stag, 10), R(K::Zebra, 5), R(K::Prasaaurolophs, 7)}, 4,
       {M::Sheep, M::Stag, M::Zebra, M::Dino}},
  }};
}();

/// The table entry of a level, or null when no level has that number.
const CityLevel* FindCityLevel(int level);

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

  // Required counts of the categories; 0 means "not a target of this level".
  int Count_Hydrant = 0;
  int Count_ElectrcBox = 0;
  int Count_Tree = 0;
  int Count_Boats = 0;
  int Count_HouseTrailer = 0;
  int Count_Vehicles = 0;
  int Count_StreetLight = 0;
  int Count_People = 0;
  int Count_Dumpster = 0;
  int Count_Electricpole = 0;
  int Count_Busstation = 0;
  int Count_schoolStuff = 0;
  int Count_fan = 0;
  int Count_OilTankers = 0;
  int Count_damage = 0;  ///< a damage score
  int Count_Stag = 0;
  int Count_Zebra = 0;
  int Count_Sheep = 0;
  int Count_Prasaaurolophs = 0;
  int Count_Apatosaurus = 0;
  int Count_Bear = 0;
  int Count_Cow = 0;

  // The in-level board row (a GamePlayScript::MissionsObj_ui entry) showing each category's
  // progress; empty when the category has no row in this level.
  Ref<GameObject> TickObj_Hydrant;
  Ref<GameObject> TickObj_ElectrcBox;
  Ref<GameObject> TickObj_Tree;
  Ref<GameObject> TickObj_Boat;
  Ref<GameObject> TickObj_HouseTrailer;
  Ref<GameObject> TickObj_Vehicles;
  Ref<GameObject> TickObj_StreetLight;
  Ref<GameObject> TickObj_People;
  Ref<GameObject> TickObj_Dumpster;
  Ref<GameObject> TickObj_Electricpole;
  Ref<GameObject> TickObj_Busstation;
  Ref<GameObject> TickObj_schoolStuff;
  Ref<GameObject> TickObj_fan;
  Ref<GameObject> TickObj_OilTankers;
  Ref<GameObject> TickObj_damage;
  Ref<GameObject> TickObj_Stag;
  Ref<GameObject> TickObj_Zebra;
  Ref<GameObject> TickObj_Sheep;
  Ref<GameObject> TickObj_Prasaaurolophs;
  Ref<GameObject> TickObj_Apatosaurus;
  Ref<GameObject> TickObj_Bear;
  Ref<GameObject> TickObj_Cow;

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
  int& RequiredCount(TargetKind kind);
  Ref<GameObject>& TickObj(TargetKind kind);

  static void Reflect(TypeBuilder<CityTaskScript>& t);

 private:
  void EnableMarkers(MarkerList list);
};

/// "02 : 00"-style two-digit formatting shared by the preview line and the clock.
std::string TwoDigits(int value);

}  // namespace ds
