/*
 * Registers Press through OnOwnButtonPress at Start; a press passes RewardCoins to
 * AdManager::InstagramFollow, or does nothing when there is no AdManager instance to receive it.
 */
#include "ads/InstagramFollowHandler.h"

#include "ads/AdManager.h"
#include "ads/OwnButton.h"

namespace ds {

void InstagramFollowHandler::Start() { OnOwnButtonPress(this, [](auto& me) { me.Press(); }); }

void InstagramFollowHandler::Press() {
  if (AdManager* ads = AdManager::instance) ads->InstagramFollow(RewardCoins);
}

void InstagramFollowHandler::Reflect(TypeBuilder<InstagramFollowHandler>& t) { t.Field("RewardCoins", &InstagramFollowHandler::RewardCoins).Op("Press", &InstagramFollowHandler::Press); }

}  // namespace ds
