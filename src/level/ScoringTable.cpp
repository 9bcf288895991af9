/*
 * Turns the scoring file into checked HitRow values. ScoringTable triggers the load on first use,
 * LoadScoringTable hands the document to ReadTable, and ReadTable passes each entry to ReadRow.
 * Checking is all or nothing: one bad row rejects the whole file, so the scorer never works from a
 * partial table. Effect names are translated through a single array in both directions.
 */
#include "level/ScoringTable.h"

#include <array>
#include <cmath>
#include <set>

#include "platform/json_asset.h"
#include "platform/log.h"

namespace ds {
namespace {

using namespace json_asset;

// The position in this array is the enum value, so the order must match HitEffect and Animal must
// stay last. A forgotten name would still compile and leave an empty entry at the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(HitEffect::Animal) + 1> kEffectNames{
    "None",                "HydrantLog",          "TreeSound",           "ShowFirst",           "ShowFirstHideSecond",
    "Vehicle",             "Boat",                "School",              "BusStation",          "OilTanker",
    "HideSecond",          "Person",              "Animal",
};

std::string Quoted(std::string_view s) {
  std::string out = "\"";
  out.append(s).append("\"");
  return out;
}

// Only an absent key takes the default; one that is present goes through the same check as a
// required flag.
bool OptionalFlag(const Json& row, std::string_view key, bool otherwise, const std::string& where) {
  return Optional(row, key, where) ? Flag(row, key, where) : otherwise;
}

HitRow ReadRow(const Json& r, const std::string& where) {
  // Unknown keys are refused, so a misspelt optional key is reported instead of silently falling
  // back to its default.
  OnlyKeys(r,
           {"tag", "bodyFree", "points", "counter", "floatingText", "effect", "force", "remove", "noY", "animalLog"},
           where);
  HitRow row;
  row.tag = Text(r, "tag", where);
  // From here on, messages carry the tag as well as the row's position, which makes the row easy
  // to find in the file.
  const std::string at = where + " (" + Quoted(row.tag) + ")";
  row.bodyFree = Flag(r, "bodyFree", at);
  row.points = Int(r, "points", at);
  if (row.points < 0) Fault(at, "\"points\" must be 0 or more");
  if (Optional(r, "counter", at)) {
    const std::string name = Text(r, "counter", at);
    row.counter = TargetKindNamed(name);
    // The next line dereferences the counter, so this relies on Fault not returning.
    if (!row.counter) Fault(at, "counter " + Quoted(name) + " is not a target kind");
    if (!CountsObjects(*row.counter)) Fault(at, "damage has no counter: it is the score itself");
  }
  row.floatingText = Flag(r, "floatingText", at);
  if (Optional(r, "effect", at)) {
    const std::string name = Text(r, "effect", at);
    const std::optional<HitEffect> effect = HitEffectNamed(name);
    if (!effect) {
      std::string known;
      for (std::string_view n : kEffectNames) known.append(known.empty() ? "" : ", ").append(n);
      Fault(at, "effect " + Quoted(name) + " is not one of " + known);
    }
    row.effect = *effect;
  }
  // The sign is checked on the double before it is narrowed to the row's float. Zero is valid and
  // means no push.
  const double force = Number(r, "force", at);
  if (force < 0) Fault(at, "\"force\" must be 0 or more");
  row.force = static_cast<float>(force);
  row.remove = OptionalFlag(r, "remove", false, at);
  row.noY = OptionalFlag(r, "noY", false, at);
  if (Optional(r, "animalLog", at)) {
    row.animalLog = Text(r, "animalLog", at);
    // The line belongs to the tick step, which only a counting row has.
    if (!row.counter) Fault(at, "\"animalLog\" needs a \"counter\"");
  }
  return row;
}

std::vector<HitRow> ReadTable(const Json& doc) {
  OnlyKeys(doc, {"version", "note", "tags"}, "");
  if (Int(doc, "version", "") != 1) Fault("", "is not version 1 of the scoring file");
  const Json& list = List(doc, "tags", "");
  if (list.empty()) Fault("", "\"tags\" is empty");
  std::vector<HitRow> rows;
  // Tags seen so far; insert reports false for a repeat, which rejects the file.
  std::set<std::string> tags;
  for (std::size_t i = 0; i < list.size(); ++i) {
    HitRow row = ReadRow(list[i], Entry("tags", i));
    // A later row of the same tag would only ever see the object after the first re-tagged it.
    if (!tags.insert(row.tag).second) Fault(Entry("tags", i), "tag " + Quoted(row.tag) + " has an earlier row");
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

std::string_view HitEffectName(HitEffect effect) { return kEffectNames[static_cast<std::size_t>(effect)]; }

// The match is exact, including case: "TreeSound" gives the value at index 2, "treesound" gives
// nothing.
std::optional<HitEffect> HitEffectNamed(std::string_view name) {
  for (std::size_t i = 0; i < kEffectNames.size(); ++i)
    if (kEffectNames[i] == name) return static_cast<HitEffect>(i);
  return std::nullopt;
}

std::optional<std::vector<HitRow>> LoadScoringTable(std::string_view assetName, std::string& error) {
  return LoadJsonAsset(assetName, error, ReadTable);
}

const std::vector<HitRow>& ScoringTable() {
  // The lambda runs once, on the first call, and its result is kept either way. After a failed
  // load the empty table stays, so the error is logged once and the file is not tried again.
  static const std::vector<HitRow> rows = [] {
    std::string error;
    std::optional<std::vector<HitRow>> loaded = LoadScoringTable("scoring.json", error);
    // Moving out of the optional avoids copying all the rows; both returns must yield the same
    // vector type for the lambda to compile.
    if (loaded) return std::move(*loaded);
    Debug::LogError(error + "; nothing scores");
    return std::vector<HitRow>{};
  }();
  return rows;
}

}  // namespace ds
