/*
 * Turns the play-services JSON asset into a checked PlayServicesData and copies it into the
 * controller. Load hands Read to the JSON loader, and Read fills the struct entry by entry,
 * reporting a bad one through Fault with its place in the document. ApplyTo then overwrites the
 * controller's three settings in one go.
 */
#include "services/PlayServicesData.h"

#include <set>

#include "platform/json_asset.h"

namespace ds {
namespace {

namespace ja = json_asset;

// `seen` is shared by all calls of one Read, so a leaderboard ID equal to an achievement ID is
// refused too. The length is counted in bytes.
std::string ServiceId(const ja::Json& v, const std::string& where, std::set<std::string>& seen) {
  if (!v.is_string() || v.get<std::string>().size() != PlayServicesData::kIdLength)
    ja::Fault(where, "is not an ID of " + std::to_string(PlayServicesData::kIdLength) + " characters");
  const std::string id = v.get<std::string>();
  if (!seen.insert(id).second) ja::Fault(where, "\"" + id + "\" is used twice");
  return id;
}

PlayServicesData Read(const ja::Json& doc) {
  ja::OnlyKeys(doc, {"unlockAchievementsInLevels", "achievementIds", "leaderboardId"}, "");
  PlayServicesData data;
  const ja::Json& levels = ja::List(doc, "unlockAchievementsInLevels", "");
  if (levels.size() > PlayServicesController::kAchievements)
    ja::Fault("unlockAchievementsInLevels", "lists more levels than there are achievements");
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const std::string where = ja::Entry("unlockAchievementsInLevels", i);
    // Comparing as 64-bit first keeps a huge number from being narrowed into range: 4294967297 is
    // refused rather than read as 1.
    if (!levels[i].is_number_integer() || levels[i].get<std::int64_t>() < 1 || levels[i].get<std::int64_t>() > 1000)
      ja::Fault(where, "is not a level number");
    data.unlockAchievementsInLevels.push_back(levels[i].get<int>());
  }
  std::set<std::string> seen;
  const ja::Json& ids = ja::List(doc, "achievementIds", "");
  if (ids.size() != data.achievementIds.size())
    ja::Fault("achievementIds", "does not hold " + std::to_string(data.achievementIds.size()) + " IDs");
  for (std::size_t i = 0; i < ids.size(); ++i) data.achievementIds[i] = ServiceId(ids[i], ja::Entry("achievementIds", i), seen);
  data.leaderboardId = ServiceId(ja::Member(doc, "leaderboardId", ""), "leaderboardId", seen);
  return data;
}

}  // namespace

std::optional<PlayServicesData> PlayServicesData::Load(std::string_view name, std::string& error) {
  return ja::LoadJsonAsset(name, error, Read);
}

void PlayServicesData::ApplyTo(PlayServicesController& controller) const {
  controller.UnlockAchievementsInLvls = unlockAchievementsInLevels;
  controller.BuildAchievementIds = achievementIds;
  controller.LeaderboardId = leaderboardId;
}

}  // namespace ds
