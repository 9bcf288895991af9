#pragma once
// The level-complete page: pays the level's coins when it is shown, shows how they were made up,
// offers a rewarded video and leads back to the menu.
#include "menu/PageEntryAnimation.h"
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class Levelcompletepage final : public Component, public PageEntryAnimation {
  DS_COMPONENT(Levelcompletepage)
 public:
  static inline Levelcompletepage* mee = nullptr;
  static constexpr int kLastLevel = 20;
  static constexpr int kVideoReward = 500;

  Ref<Text> LevelScore;   ///< damage reward line
  Ref<Text> RewardCoins;  ///< level reward line
  Ref<Text> Coinsearned;  ///< total line
  Ref<Text> CoinsTxt;     ///< balance
  int TotalEarned = 0;    ///< coins paid for this level
  int myCoins = 0;        ///< balance after the payment

  void OnEnable() override;
  /// Leaving the page takes the more-games strip down with it.
  void OnDisable() override;
  /// Computes and pays the level's reward.
  void CheckCompleteStart();
  /// Refreshes the balance after a video reward.
  void updateRewardTxt();
  void ButtonClicks(GameObject* obj);

  static void Reflect(TypeBuilder<Levelcompletepage>& t);
};

}  // namespace ds
