/*
 * Runs the level clock and turns its end into one call to PlayArea. Each Update counts down while
 * play is on, then picks one of three cases: still undecided or already failed, completed, or out
 * of time. The completion flag comes from DinoCollider and the target counts from CityTaskScript.
 * Is_Temp1 latches once an end is handled, so its effects run once until watchVideoContinue clears
 * it.
 */
#include "level/GameTimerHandler.h"

#include <cmath>

#include "level/CityTaskScript.h"
#include "level/DinoCollider.h"
#include "level/PlayArea.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/time.h"
#include "state/MyGameprefs.h"
#include "state/Saturating.h"

namespace ds {
namespace {

std::string YesNo(bool b) { return b ? "true" : "false"; }

}  // namespace

void GameTimerHandler::Awake() { SetInstance(myScript); }

void GameTimerHandler::Start() {
  ShowClock();
  gameMode = static_cast<float>(PlayerPrefs::GetInt(MyGameprefs::GameMode));
}

void GameTimerHandler::Update() {
  PlayArea* area = Controller();
  const bool started = area && area->Is_GameStarted;

  // A full target counter holds the clock at its current value while the completion flag is still
  // awaited.
  if (mf_LevelCompleteTimer > 0 && started && !tempLevelComplete) mf_LevelCompleteTimer -= Time::deltaTime();

  if (started) {
    const bool complete = DinoCollider::Is_LeveComplete;
    // A failed level stays in this branch, so a completion flag raised afterwards pays nothing.
    if ((!complete && mf_LevelCompleteTimer > 0) || Is_LevelFail) {
      const CityTaskScript* table = CityTaskScript::myScript;
      if (table && table->TargetCountDone == table->TargetCount && !Is_LevelFail) tempLevelComplete = true;
    } else if (complete && !Is_Temp1) {
      // Completion is tested first, so a level won in the frame its time runs out is won.
      Debug::Log("check complete...  " + YesNo(complete) + " ::: " + Value(mf_LevelCompleteTimer).ToString() +
                 " :: " + YesNo(Is_Temp1));
      area->LevelCompleteIn();
      PlayerPrefs::SetInt(MyGameprefs::TotalScore, SaturatingAdd(PlayerPrefs::GetInt(MyGameprefs::TotalScore),
                                                                 PlayerPrefs::GetInt(MyGameprefs::LevelScore)));
      // Without this latch the next frame would add the level score to the total again.
      Is_Temp1 = true;
    } else if (!complete && !Is_Temp1) {
      Debug::Log("fail");
      area->LevelFailIn();
      Is_LevelFail = true;
      Is_Temp1 = true;
    }
  }

  // Rounding up keeps zero for the real end: 59.2 becomes 60 and shows "01 : 00", while 0.3 still
  // shows one second.
  const int whole = static_cast<int>(std::ceil(mf_LevelCompleteTimer));
  min = whole / 60;
  sec = whole % 60;
  ShowClock();
}

void GameTimerHandler::watchVideoContinue() {
  if (PlayArea* area = Controller())
    if (GameObject* popUp = area->TimeOutPopUp()) popUp->SetActive(false);
  // Both flags must fall with the new time: Is_LevelFail would keep Update out of its end
  // branches, and Is_Temp1 would block the next ending.
  mf_LevelCompleteTimer = 60;
  Is_LevelFail = false;
  Is_Temp1 = false;
}

std::string GameTimerHandler::ClockText(int minutes, int seconds) {
  std::string clock = TwoDigits(minutes) + " : " + TwoDigits(seconds);
  if (seconds > 5 || minutes > 0) return clock;
  return "<color=#FF0000FF>" + clock + "</color>";
}

void GameTimerHandler::ShowClock() {
  if (TimerTxt) TimerTxt->text = ClockText(min, sec);
}

// The controller on Obj wins over the static instance. Null is possible, and Update then treats
// the level as not started.
PlayArea* GameTimerHandler::Controller() const {
  if (Obj)
    if (PlayArea* area = Obj->GetComponent<PlayArea>()) return area;
  return PlayArea::mYScript;
}

void GameTimerHandler::Reflect(TypeBuilder<GameTimerHandler>& t) {
  using G = GameTimerHandler;
  t.Instance("myScript", &myScript);
  t.Field("mf_LevelCompleteTimer", &G::mf_LevelCompleteTimer)
      .Field("min", &G::min)
      .Field("sec", &G::sec)
      .Field("TimerTxt", &G::TimerTxt)
      .Field("Obj", &G::Obj)
      .Field("Is_LevelFail", &G::Is_LevelFail)
      .Field("Is_Temp1", &G::Is_Temp1)
      .Field("tempLevelComplete", &G::tempLevelComplete)
      .Field("gameMode", &G::gameMode);
  t.Op("watchVideoContinue", &G::watchVideoContinue);
}

}  // namespace ds
