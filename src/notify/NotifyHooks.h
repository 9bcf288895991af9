#pragma once
// What the reminder scheduler asks of the parts above it. The ad scheduler and the reward receiver
// sit over this folder (in ads/), so the scheduler cannot include them; the scene set-up fills
// these hooks in. An empty hook answers nothing: no category, no coin receiver.
#include <functional>
#include <optional>

namespace ds {

struct NotifyHooks {
  /// The ad scheduler's game category (its GameCategory value), which picks the built-in push
  /// application; empty while there is no scheduler.
  static inline std::function<std::optional<int>()> gameCategory;
  /// Pays the coins of an opened reminder through the reward receiver, with its coin pop-up.
  static inline std::function<void(int coins)> addCoins;
};

}  // namespace ds
