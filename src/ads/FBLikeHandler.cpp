/*
 * Registers Press through OnOwnButtonPress at Start; a press passes RewardCoins to
 * AdManager::FBLike, or does nothing when there is no AdManager.
 */
#include "ads/FBLikeHandler.h"

#include "ads/AdManager.h"
#include "ads/OwnButton.h"

namespace ds {

void FBLikeHandler::Start() { OnOwnButtonPress(this, [](auto& me) { me.Press(); }); }

void FBLikeHandler::Press() {
  if (AdManager* ads = AdManager::instance) ads->FBLike(RewardCoins);
}

void FBLikeHandler::Reflect(TypeBuilder<FBLikeHandler>& t) { t.Field("RewardCoins", &FBLikeHandler::RewardCoins).Op("Press", &FBLikeHandler::Press); }

}  // namespace ds
