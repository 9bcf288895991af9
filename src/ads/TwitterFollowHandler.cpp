/*
 * Wires the button on its own object to Press, which asks AdManager for a Twitter follow with
 * RewardCoins; without an AdManager nothing happens.
 */
#include "ads/TwitterFollowHandler.h"

#include "ads/AdManager.h"
#include "ads/OwnButton.h"

namespace ds {

void TwitterFollowHandler::Start() { OnOwnButtonPress(this, [](auto& me) { me.Press(); }); }

void TwitterFollowHandler::Press() {
  if (AdManager* ads = AdManager::instance) ads->TwitterFollow(RewardCoins);
}

void TwitterFollowHandler::Reflect(TypeBuilder<TwitterFollowHandler>& t) { t.Field("RewardCoins", &TwitterFollowHandler::RewardCoins).Op("Press", &TwitterFollowHandler::Press); }

}  // namespace ds
