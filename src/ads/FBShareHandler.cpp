/*
 * Registers Press through OnOwnButtonPress at Start; a press passes RewardCoins to
 * AdManager::FacebookShare, or does nothing when there is no AdManager instance.
 */
#include "ads/FBShareHandler.h"

#include "ads/AdManager.h"
#include "ads/OwnButton.h"

namespace ds {

void FBShareHandler::Start() { OnOwnButtonPress(this, [](auto& me) { me.Press(); }); }

void FBShareHandler::Press() {
  if (AdManager* ads = AdManager::instance) ads->FacebookShare(RewardCoins);
}

void FBShareHandler::Reflect(TypeBuilder<FBShareHandler>& t) { t.Field("RewardCoins", &FBShareHandler::RewardCoins).Op("Press", &FBShareHandler::Press); }

}  // namespace ds
