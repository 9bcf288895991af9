/*
 * Turns a loss of focus into a pause click, but only while the level is running with no blocking
 * page or timer flag.
 */
#include "scenes/pause_on_focus_loss.h"

#include "level/GameTimerHandler.h"
#include "level/PlayArea.h"
#include "platform/time.h"

namespace ds {

void PauseOnFocusLoss::OnApplicationPause(bool paused) {
  PlayArea* area = PlayArea::mYScript;
  // A time scale of 0 means play already stands still, so no second pause is added.
  if (!paused || !area || !area->Is_GameStarted || Time::timeScale() == 0) return;
  for (const Ref<GameObject>& page : {area->PausePage, area->LevelCompletePage, area->LevelFailPage, area->PopUpLevelFail})
    if (page && page->activeInHierarchy()) return;
  if (GameTimerHandler::myScript && (GameTimerHandler::myScript->Is_LevelFail || GameTimerHandler::myScript->Is_Temp1)) return;
  area->PauseClick();
}

}  // namespace ds
