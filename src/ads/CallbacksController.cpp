#include "ads/CallbacksController.h"

#include <algorithm>

#include "ads/CoinsAddedPopUp.h"
#include "platform/log.h"
#include "state/CoinCounters.h"
#include "state/MyGameprefs.h"

namespace ds {

void CallbacksController::Awake() { SetInstance(instance); }

void CallbacksController::AddCoinsCallBack(int addedcoins) {
  if (addedcoins < 1) return;
  if (addedcoins > AdSettings::kMaxCoinsPerGrant) {
    Debug::LogError("CallbacksController: a grant of " + std::to_string(addedcoins) + " coins held to " +
                    std::to_string(AdSettings::kMaxCoinsPerGrant));
    addedcoins = AdSettings::kMaxCoinsPerGrant;
  }
  ShowOnCoinCounters(AddToSavedCoins(addedcoins));
}

void CallbacksController::AddCoins(int coins, AdManager::RewardDescType rewardDescType,
                                   AdManager::RewardType rewardType) {
  AddCoinsCallBack(coins);
  if (rewardType == AdManager::RewardType::WelcomeGift || rewardType == AdManager::RewardType::WatchVideoAgain) return;
  if (CoinsAddedPopUp* popUp = CoinsAddedPopUp::instance)
    popUp->Open(std::min(coins, AdSettings::kMaxCoinsPerGrant), rewardDescType);
  else
    Debug::LogError("CallbacksController: no coin pop-up to open");
}

void CallbacksController::VideoRewardCallback(bool isRewarded) {
  if (!isRewarded) return;
  const AdManager* ads = AdManager::instance;
  if (!ads) return;
  switch (ads->VideoRewardType) {
    case AdManager::RewardType::Coins:
      Debug::Log("------ Give coins as reward");
      AddCoins(ads->VideoRewardCoins, AdManager::RewardDescType::WatchVideo, AdManager::RewardType::Coins);
      break;
    case AdManager::RewardType::DoubleCoins: Debug::Log("----- Give Double coins as reward"); break;
    case AdManager::RewardType::Resume: Debug::Log("----- Resume Game play"); break;
    case AdManager::RewardType::WelcomeGift:
    case AdManager::RewardType::WatchVideoAgain: break;
  }
}

void CallbacksController::Reflect(TypeBuilder<CallbacksController>& t) {
  t.Instance("instance", &instance);
  t.Op("AddCoins", &CallbacksController::AddCoins);
  t.Op("AddCoinsCallBack", &CallbacksController::AddCoinsCallBack);
  t.Op("VideoRewardCallback", &CallbacksController::VideoRewardCallback);
}

}  // namespace ds
