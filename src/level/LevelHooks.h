#pragma once
// What the level's controllers tell the pages drawn over them. The pages sit above the level (in
// menu/), so the level cannot include them; the scene set-up fills these hooks in instead. An
// empty hook does nothing, which is also what a level played without its pages sees.
#include <functional>
#include <optional>
#include <string>

#include "platform/math.h"

namespace ds {

struct CityLevel;
class CityTaskScript;

struct LevelHooks {
  /// The target set-up has read the level it plays (`level` is null for a number the table
  /// lacks): the mission preview shows the time limit, the target icons and the rows.
  static inline std::function<void(const CityTaskScript& tasks, const CityLevel* level)> targetsAssigned;
  /// The icon the mission preview shows for target row `row`, when it has one.
  static inline std::function<std::optional<std::string>(std::size_t row)> targetIcon;
  /// A scoring hit worth `points` at `where`: the floating "+N" flies up from it.
  static inline std::function<void(int points, const Vector3& where)> scoreFloated;
  /// The coin balance the open level-complete page shows, once it has paid this level's reward.
  static inline std::function<std::optional<int>()> completePageBalance;
};

}  // namespace ds
