/*
 * Reads the city level table from JSON, checks it and serves it to the rest of the game.
 * LoadCityLevels passes ReadLevels to the JSON loader; that goes through ReadLevel for each level
 * and ReadRow for each target row, with `where` growing on the way down so that an error names its
 * exact place. CityLevels keeps one loaded table for the run, and FindCityLevel looks levels up in
 * it. Code after a Fault relies on the failed check having ended the read.
 */
#include "state/CityLevels.h"

#include "platform/json_asset.h"
#include "platform/log.h"

namespace ds {
namespace {

using namespace json_asset;

// Must follow the order of TargetKind, since Index(kind) picks the name directly. A missing string
// at the end would still compile and leave an empty name.
constexpr PerTargetKind<std::string_view> kKindNames{
    "Hydrant",        "ElectrcBox",     "Tree",           "Boats",          "HouseTrailer",   "Vehicles",
    "StreetLight",    "People",         "Dumpster",       "Electricpole",   "Busstation",     "schoolStuff",
    "fan",            "OilTankers",     "damage",         "Stag",           "Zebra",          "Sheep",
    "Prasaaurolophs", "Apatosaurus",    "Bear",           "Cow",
};

// Same rule as above, for the order of MarkerList.
constexpr std::array<std::string_view, kMarkerListCount> kMarkerNames{
    "GenartorRadars", "BunkRadars",     "FanRadars",      "stagRadars",     "SheepRadars",
    "ZebraRadars",    "DinoRadars",     "BearRadars",     "CowRadars",
};

std::string Quoted(std::string_view s) {
  std::string out = "\"";
  out.append(s).append("\"");
  return out;
}

// Joins the accepted names with ", " for an error message; the first name gets no separator
// because `out` is still empty then.
template <std::size_t N>
std::string OneOf(const std::array<std::string_view, N>& names) {
  std::string out;
  for (std::string_view n : names) out.append(out.empty() ? "" : ", ").append(n);
  return out;
}

CityTargetRow ReadRow(const Json& r, const std::string& where) {
  OnlyKeys(r, {"kind", "count", "text"}, where);
  const std::string kindName = Text(r, "kind", where);
  const std::optional<TargetKind> kind = TargetKindNamed(kindName);
  if (!kind) Fault(where, "kind " + Quoted(kindName) + " is not a target kind (" + OneOf(kKindNames) + ")");
  const int count = Int(r, "count", where);
  if (count <= 0) Fault(where, "\"count\" must be above 0");
  std::string text = Text(r, "text", where);
  // The board keeps the text before the first ':' as the row's label.
  if (text.find(':') != std::string::npos) Fault(where, "\"text\" must not contain ':'");
  return {*kind, count, std::move(text)};
}

CityLevel ReadLevel(const Json& l, int number, const std::string& where) {
  OnlyKeys(l, {"picture", "time", "targets", "markers"}, where);
  CityLevel level{number, Int(l, "time", where), Text(l, "picture", where), {}, {}};
  if (level.time <= 0) Fault(where, "\"time\" must be above 0 seconds");

  const Json& targets = List(l, "targets", where);
  // The size is checked before any row is read, so an empty or overlong list is reported as such
  // and not through one of its rows.
  if (targets.empty() || targets.size() > static_cast<std::size_t>(kMaxTargetRows))
    Fault(where, "\"targets\" holds " + std::to_string(targets.size()) + " rows, 1 to " +
                     std::to_string(kMaxTargetRows) + " expected");
  // Value-initialised to false for each kind, and fresh for each level, so the same kind may
  // appear again in another level.
  PerTargetKind<bool> seen{};
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const std::string at = where + " " + Entry("targets", i);
    CityTargetRow row = ReadRow(targets[i], at);
    // One board row per kind: a second would take over the first one's count and row.
    if (seen[Index(row.kind)]) Fault(at, "kind " + Quoted(TargetKindName(row.kind)) + " has an earlier row");
    seen[Index(row.kind)] = true;
    level.rows.push_back(std::move(row));
  }

  const Json& markers = List(l, "markers", where);
  for (std::size_t i = 0; i < markers.size(); ++i) {
    const std::string at = where + " " + Entry("markers", i);
    // An entry that is not a string is turned into its JSON text, so a 5 in the list is reported
    // as "5" and fails the name lookup like any unknown name.
    const std::string name = markers[i].is_string() ? markers[i].get<std::string>() : markers[i].dump();
    const std::optional<MarkerList> list = MarkerListNamed(name);
    if (!list) Fault(at, Quoted(name) + " is not a marker list (" + OneOf(kMarkerNames) + ")");
    level.markers.push_back(*list);
  }
  return level;
}

std::vector<CityLevel> ReadLevels(const Json& doc) {
  OnlyKeys(doc, {"version", "note", "levels"}, "");
  // The version is checked before the levels, so a file of another format is refused for its
  // version and not for some detail inside it.
  if (Int(doc, "version", "") != 2) Fault("", "is not version 2 of the level file");
  const Json& list = List(doc, "levels", "");
  if (list.size() != static_cast<std::size_t>(kCityLevelCount))
    Fault("", "\"levels\" holds " + std::to_string(list.size()) + " entries, expected " +
                  std::to_string(kCityLevelCount));
  std::vector<CityLevel> levels;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // A level's number is its position in the list plus 1, not a value from the file: the entry at
    // index 2 is level 3. Reordering the list therefore renumbers the levels.
    const int number = static_cast<int>(i) + 1;
    std::string where = "level ";
    where.append(std::to_string(number)).append(" (").append(Entry("levels", i)).append(")");
    levels.push_back(ReadLevel(list[i], number, where));
  }
  return levels;
}

}  // namespace

std::string_view TargetKindName(TargetKind kind) { return kKindNames[Index(kind)]; }

// A linear, case-sensitive search: "fan" is found, "Fan" is not.
std::optional<TargetKind> TargetKindNamed(std::string_view name) {
  for (TargetKind k : kAllTargetKinds)
    if (kKindNames[Index(k)] == name) return k;
  return std::nullopt;
}

std::string_view MarkerListName(MarkerList list) { return kMarkerNames[static_cast<std::size_t>(list)]; }

std::optional<MarkerList> MarkerListNamed(std::string_view name) {
  for (std::size_t i = 0; i < kMarkerListCount; ++i)
    if (kMarkerNames[i] == name) return static_cast<MarkerList>(i);
  return std::nullopt;
}

std::optional<std::vector<CityLevel>> LoadCityLevels(std::string_view assetName, std::string& error) {
  return LoadJsonAsset(assetName, error, ReadLevels);
}

const std::vector<CityLevel>& CityLevels() {
  // The static is initialised once, on the first call. A failed load is kept as well: the error is
  // logged once, the table stays empty and no later call tries the file again.
  static const std::vector<CityLevel> levels = [] {
    std::string error;
    std::optional<std::vector<CityLevel>> loaded = LoadCityLevels("levels.json", error);
    if (loaded) return std::move(*loaded);
    Debug::LogError(error + "; no level table loaded");
    return std::vector<CityLevel>{};
  }();
  return levels;
}

const CityLevel* FindCityLevel(int level) {
  const std::vector<CityLevel>& levels = CityLevels();
  // The range is tested before 1 is subtracted, so 0 and negative numbers never become an index.
  // With an empty table every number gives null. A pointer that is returned stays valid for the
  // run, as the table never changes.
  if (level < 1 || level > static_cast<int>(levels.size())) return nullptr;
  return &levels[static_cast<std::size_t>(level - 1)];
}

}  // namespace ds
