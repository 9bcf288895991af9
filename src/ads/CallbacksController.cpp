/*
 * Pays coins into the saved balance, then tells the player. AddCoins pays through AddCoinsCallBack
 * before it considers the pop-up, so a missing pop-up costs the message but not the coins.
 */
#include "ads/CallbacksController.h"

#include "ads/CoinsAddedPopUp.h"
#include "platform/log.h"
#include "state/CoinCounters.h"
#include "state/MyGameprefs.h"

namespace ds {

void CallbacksController::Awake() { SetInstance(instance); }

void CallbacksController::AddCoinsCallBack(int addedcoins) {
  if (addedcoins < 1) return;
  ShowOnCoinCounters(AddToSavedCoins(addedcoins));
}

void CallbacksController::AddCoins(int coins, AdManager::RewardDescType rewardDescType,
                                   AdManager::RewardType rewardType) {
  AddCoinsCallBack(coins);
  // The pop-up's own bonus video grants with WatchVideoAgain and then closes the pop-up, so it
  // must not be reopened here.
  if (rewardType == AdManager::RewardType::WelcomeGift || rewardType == AdManager::RewardType::WatchVideoAgain) return;
  if (CoinsAddedPopUp* popUp = CoinsAddedPopUp::instance)
    popUp->Open(coins, rewardDescType);
  else
    Debug::LogError("CallbacksController: no coin pop-up to open");
}

void CallbacksController::Reflect(TypeBuilder<CallbacksController>& t) {
  t.Instance("instance", &instance);
  t.Op("AddCoins", &CallbacksController::AddCoins);
  t.Op("AddCoinsCallBack", &CallbacksController::AddCoinsCallBack);
}

}  // namespace ds
