#pragma once
// The twenty city levels, as the designers write them in levels.json: per level its picture on
// the level selection page, its time limit, its target rows in board order (a target kind, a
// required count and the mission text) and the map marker lists it switches on. The level's
// targets, the menu's level table and the scenes all read this one table; it is loaded once,
// checked as a whole, and kept for the run.
//
// Target kinds index per-kind tables (required counts, scored counts, board rows, icons), so a
// kind's number is its place in the enum and the enum's order is the target table's.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

inline constexpr std::size_t kTargetKindCount = static_cast<std::size_t>(TargetKind::Cow) + 1;

/// A table with one entry per target kind, indexed by Index(kind).
template <class T>
using PerTargetKind = std::array<T, kTargetKindCount>;

constexpr std::size_t Index(TargetKind kind) { return static_cast<std::size_t>(kind); }

/// Every kind, in table order.
inline constexpr PerTargetKind<TargetKind> kAllTargetKinds = [] {
  PerTargetKind<TargetKind> all{};
  for (std::size_t i = 0; i < kTargetKindCount; ++i) all[i] = static_cast<TargetKind>(i);
  return all;
}();

/// Whether the kind counts objects hit; damage is a score and has no counter of its own.
constexpr bool CountsObjects(TargetKind kind) { return kind != TargetKind::damage; }

/// The kind's name in the designer files: the enumerator's name ("People", "OilTankers", "damage").
std::string_view TargetKindName(TargetKind kind);
/// The kind a designer file names, if any.
std::optional<TargetKind> TargetKindNamed(std::string_view name);

/// A list of map markers a level can switch on.
enum class MarkerList { Genartor, Bunk, Fan, Stag, Sheep, Zebra, Dino, Bear, Cow };

inline constexpr std::size_t kMarkerListCount = static_cast<std::size_t>(MarkerList::Cow) + 1;

/// The list's name in the level file: the target table's field for it ("FanRadars", "stagRadars").
std::string_view MarkerListName(MarkerList list);
std::optional<MarkerList> MarkerListNamed(std::string_view name);

struct CityTargetRow {
  TargetKind kind;
  int count;         ///< objects to hit, or the damage score for a damage row
  std::string text;  ///< the mission text; the board appends ": done/needed" to it
};

struct CityLevel {
  int level;            ///< 1-based
  int time;             ///< seconds
  std::string picture;  ///< shown on the level selection page
  std::vector<CityTargetRow> rows;  ///< board order, one to kMaxTargetRows
  std::vector<MarkerList> markers;  ///< as the level switches them on

  std::span<const CityTargetRow> Rows() const { return rows; }
  std::span<const MarkerList> Markers() const { return markers; }
};

inline constexpr int kCityLevelCount = 20;
inline constexpr int kMaxTargetRows = 4;

/// Reads and checks a level file through Assets: exactly kCityLevelCount levels, each with a
/// picture, a time above 0, one to kMaxTargetRows rows of known, distinct kinds with counts above
/// 0 and texts without ':', and known marker lists. Nothing, with `error` naming the file and the
/// entry, when anything is wrong.
std::optional<std::vector<CityLevel>> LoadCityLevels(std::string_view assetName, std::string& error);

/// The game's levels from "levels.json", read on first use and kept for the whole run. Empty when
/// the file is missing or malformed; the error line names the file and the entry.
const std::vector<CityLevel>& CityLevels();

/// The entry of a level in CityLevels(), or null when no level has that number.
const CityLevel* FindCityLevel(int level);

}  // namespace ds
