/*
 * Offers a rewarded video and passes a successful result on to the level timer.
 */
#include "menu/InfoBoxFail.h"

#include "ads/AdManager.h"
#include "level/GameTimerHandler.h"
#include "platform/log.h"

namespace ds {

void InfoBoxFail::WatchVideoClicked() {
  // Captures nothing and looks the timer up when the result arrives, so it does not depend on this
  // box still existing.
  static const AdManager::RewardVideoCallback receiver = [](bool rewarded) {
    if (!rewarded) return;  // the box stays up
    if (GameTimerHandler::myScript)
      GameTimerHandler::myScript->watchVideoContinue();
    else
      Debug::LogError("InfoBoxFail: no GameTimerHandler to give the extra minute to");
  };
  AdManager::TryShowRewardVideo(receiver);
}

void InfoBoxFail::Reflect(TypeBuilder<InfoBoxFail>& t) { t.Op("WatchVideoClicked", &InfoBoxFail::WatchVideoClicked); }

}  // namespace ds
