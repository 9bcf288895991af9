#pragma once
// The level play controller: the level's lifecycle (started, paused, completed, failed), the
// result pages and their sounds, unlocking the next level, and the calls into the ad scheduler.
// The countdown (GameTimerHandler) decides when the level ends and calls back in here.
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class PlayArea final : public Component {
  DS_COMPONENT(PlayArea)
 public:
  static inline PlayArea* mYScript = nullptr;

  /// The target counter label ("Target   done / count").
  Ref<Text> Text_TargetCount;
  /// Carries the city target table (CityTaskScript).
  Ref<GameObject> MissionsTask;
  /// True from the moment the player leaves the mission preview; the countdown runs only then.
  bool Is_GameStarted = false;
  /// First and second level-complete sounds.
  Ref<AudioSource> Sound_LevelComp;
  Ref<AudioSource> Sound_LevelComp2;
  /// Time-out sound and level-fail page sound.
  Ref<AudioSource> Sound_LevelFail;
  Ref<AudioSource> Sound_LevelFail2;
  /// The control-layout panel.
  Ref<GameObject> ChangeControlsPanel;
  /// An element of the time-out pop-up; the pop-up shown and hidden is its parent.
  Ref<GameObject> PopUpLevelFail;
  Ref<GameObject> LevelCompletePage;
  Ref<GameObject> LevelFailPage;
  Ref<GameObject> PausePage;

  void Awake() override;
  void Start() override;

  void PauseClick();
  void PauseIn();
  void TimeOff();
  void PauseOut();
  void RetryLevel();
  void HomePage();
  /// Starts play: the countdown runs and the player controls the dinosaur.
  void removeMissionOut();
  void LevelCompleteIn();
  void LevelUpPopup();
  void showComplete();
  void CheckUnLocks();
  void levelConpleteAdd();
  void LevelFailIn();
  void LevelFailPopUp();
  void levelFailAdd();
  void CloseTimePop();

  /// The time-out pop-up (the parent of PopUpLevelFail), or null.
  GameObject* TimeOutPopUp() const;

  static void Reflect(TypeBuilder<PlayArea>& t);
};

}  // namespace ds
