#include "ads/YoutubeSubscribeHandler.h"

#include "ads/AdManager.h"
#include "ads/OwnButton.h"

namespace ds {

void YoutubeSubscribeHandler::Start() { OnOwnButtonPress(this, [](auto& me) { me.Press(); }); }

void YoutubeSubscribeHandler::Press() {
  if (AdManager* ads = AdManager::instance) ads->YoutubeSubscribe(RewardCoins);
}

void YoutubeSubscribeHandler::Reflect(TypeBuilder<YoutubeSubscribeHandler>& t) { t.Field("RewardCoins", &YoutubeSubscribeHandler::RewardCoins).Op("Press", &YoutubeSubscribeHandler::Press); }

}  // namespace ds
