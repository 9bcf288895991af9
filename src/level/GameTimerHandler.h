#pragma once
// The level countdown: counts the time down, shows it as minutes and seconds (red for the last
// five seconds), and is the one place that ends the level: completed when the collision scoring
// raised the level-complete flag, failed when the time ran out first. It also gives the extra
// minute of a continue after a time-out.
#include <string>

#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class PlayArea;

class GameTimerHandler final : public Component {
  DS_COMPONENT(GameTimerHandler)
 public:
  static inline GameTimerHandler* myScript = nullptr;

  /// Remaining time in seconds; the target table sets it at level start.
  float mf_LevelCompleteTimer = 180;
  /// The displayed minutes and seconds.
  int min = 0, sec = 0;
  /// The clock.
  Ref<Text> TimerTxt;
  /// Carries the level play controller (PlayArea).
  Ref<GameObject> Obj;
  /// The level is failed (time ran out, or the player gave up on the time-out pop-up).
  bool Is_LevelFail = false;
  /// The end of the level (completion or time-out) has been handled.
  bool Is_Temp1 = false;
  /// The target counter is full; the clock no longer runs.
  bool tempLevelComplete = false;
  /// "GameModeA" as read at start (0: mission mode).
  float gameMode = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  /// The continue after a time-out: hides the pop-up and gives exactly 60 more seconds.
  void watchVideoContinue();

  /// "mm : ss", wrapped in red for the last five seconds (and zero).
  static std::string ClockText(int minutes, int seconds);

  static void Reflect(TypeBuilder<GameTimerHandler>& t);

 private:
  PlayArea* Controller() const;
  void ShowClock();
};

}  // namespace ds
