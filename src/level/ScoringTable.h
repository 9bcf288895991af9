#pragma once
// What each scoring tag pays and does, as the designers tune it in scoring.json. The rows keep the
// file's order: the scorer tests them one after the other against the tag as it is at that moment,
// so a row that re-tags the object changes what the rows below it see. What a hit does besides
// points, counter, floating text and push is behaviour, so it stays code: the file names one of
// the HitEffect values.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/CityLevels.h"

namespace ds {

/// What a hit does besides points, counter, floating text and push.
enum class HitEffect {
  None,
  HydrantLog,           ///< debug line "Count  Hydrant : " and the counter
  TreeSound,            ///< one of the first three tree-fall sounds, played on the tree
  ShowFirst,            ///< show the first child
  ShowFirstHideSecond,  ///< show the first child, hide the second
  Vehicle,              ///< car sound, first child shown, animation off
  Boat,                 ///< the same for a boat
  School,               ///< first child shown when there is one, animation off
  BusStation,           ///< car sound, first child shown
  OilTanker,            ///< debug line "oilll ", car sound, first child shown
  HideSecond,           ///< hide the second child
  Person,               ///< the person dies: animation, blood, human sound
  Animal,               ///< the animal dies and is tagged "SecondHit" again after the push
};

/// The effect's name in the scoring file ("TreeSound"), and back.
std::string_view HitEffectName(HitEffect effect);
std::optional<HitEffect> HitEffectNamed(std::string_view name);

struct HitRow {
  std::string tag;
  bool bodyFree = true;  ///< scores only while the object carries no physics body
  int points = 0;
  std::optional<TargetKind> counter;  ///< the category it counts towards; never damage
  bool floatingText = true;
  HitEffect effect = HitEffect::None;
  float force = 0;  ///< push force along the dinosaur's movement; 0 retires the object instead
  bool remove = false;
  bool noY = false;       ///< the push keeps the object's height
  std::string animalLog;  ///< the debug line of the tick step; empty for none
};

/// Reads and checks a scoring file through Assets: every row a distinct non-empty tag, whole points
/// of 0 or more, a counter that is an object-counting target kind, a known effect and a force of 0
/// or more. Nothing, with `error` naming the file and the row, when anything is wrong.
std::optional<std::vector<HitRow>> LoadScoringTable(std::string_view assetName, std::string& error);

/// The game's rows from "scoring.json", read on first use and kept for the run. Empty (nothing
/// scores) when the file is missing or malformed; the error line names the file and the row.
const std::vector<HitRow>& ScoringTable();

}  // namespace ds
