#pragma once
// The coin pop-up: thanks the player for a grant, shows the amount and offers one more rewarded
// video for a bonus. It slides in from above; its close button grows in only after 2.5 s. Opening
// it while it is up rewrites both lines and restarts both animations.
#include <string>

#include "ads/AdManager.h"
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class CoinsAddedPopUp final : public Component {
  DS_COMPONENT(CoinsAddedPopUp)
 public:
  static inline CoinsAddedPopUp* instance = nullptr;

  Ref<GameObject> PopUp;   ///< the panel that slides in
  Ref<GameObject> CloseBtn;
  Ref<Text> Desc;          ///< thank-you line
  Ref<Text> RewardDesc;    ///< amount line

  static constexpr float kCloseDelay = 2.5f;
  static constexpr float kCloseGrowTime = 0.5f;

  void Awake() override;

  void Open(int Coins, AdManager::RewardDescType rewardType);
  void Close();
  void WatchVideoClick();

  static void Reflect(TypeBuilder<CoinsAddedPopUp>& t);
};

}  // namespace ds
