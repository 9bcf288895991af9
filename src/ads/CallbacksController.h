#pragma once
// The receiver of every coin grant that does not come from playing a level: the welcome gift,
// prompts, social follows, rewarded videos, opened reminders. It adds the coins to the saved
// balance (held to the int range), shows the new total on every coin counter that is up, and
// opens the coin pop-up for the grant kinds that thank the player.
#include "ads/AdManager.h"
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class CallbacksController final : public Component {
  DS_COMPONENT(CallbacksController)
 public:
  static inline CallbacksController* instance = nullptr;

  void Awake() override;

  /// Adds the coins; unless `rewardType` is WelcomeGift or WatchVideoAgain, opens the coin pop-up
  /// (also for a grant of 0 or less, which adds nothing).
  void AddCoins(int coins, AdManager::RewardDescType rewardDescType, AdManager::RewardType rewardType);
  /// Adds `addedcoins` when it is 1 or more and refreshes the counters.
  void AddCoinsCallBack(int addedcoins);

  static void Reflect(TypeBuilder<CallbacksController>& t);
};

}  // namespace ds
