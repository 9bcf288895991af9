#pragma once
// The ads test scenes' level-complete page: the panel slides in, "Reward:" with the level's coins,
// the level-complete page hook; retry, next level, a video that doubles the reward, and back to
// the sample menu.
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class LevelCompleteSample final : public Component {
  DS_COMPONENT(LevelCompleteSample)
 public:
  static inline LevelCompleteSample* instance = nullptr;

  Ref<GameObject> PopUp;
  Ref<Text> CoinsTxt;
  Ref<GameObject> DoubleRewardBtn;
  int LvlCompleteCoins = 100;
  int score = 250;

  void Awake() override;
  void Open();
  void RetryBtnClick();
  void NextBtnClick();
  void WatchVideoDoubleReward();
  void Close();

  static void Reflect(TypeBuilder<LevelCompleteSample>& t);
};

}  // namespace ds
