#pragma once
// The game-service settings of the build, in play_services.json: the levels whose completion
// unlocks an achievement (the level at position i unlocks achievement i) and the service's IDs,
// ten achievements and one leaderboard.
//
// The file is checked whole: at most ten levels, each a level number from 1; exactly ten
// achievement IDs and one leaderboard ID, each an 18-character ID of the service, none twice.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/PlayServicesController.h"

namespace ds {

struct PlayServicesData {
  static constexpr std::size_t kIdLength = 18;

  std::vector<int> unlockAchievementsInLevels;
  std::array<std::string, PlayServicesController::kAchievements> achievementIds;
  std::string leaderboardId;

  /// Reads and checks the asset `name`; nothing, with `error` naming the file and the entry.
  static std::optional<PlayServicesData> Load(std::string_view name, std::string& error);
  void ApplyTo(PlayServicesController& controller) const;
};

}  // namespace ds
