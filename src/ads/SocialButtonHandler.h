#pragma once
// What the single social buttons share: a press asks the scheduler for their one action (a visit
// to one of the maker's pages, or a share of the game's link), which pays RewardCoins (when above
// 0) 2 s later. Each registers its press on the button it sits on when it starts.
#include "ads/AdManager.h"
#include "ads/OwnButton.h"
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

template <void (AdManager::*Action)(int rewardCoins)>
class SocialButtonHandler : public Component {
 public:
  int RewardCoins = 0;

  void Start() override {
    OnOwnButtonPress(this, [](SocialButtonHandler& me) { me.Press(); });
  }
  void Press() {
    if (AdManager* ads = AdManager::instance) (ads->*Action)(RewardCoins);
  }

 protected:
  template <class T>
  static void ReflectButton(TypeBuilder<T>& t) {
    t.Field("RewardCoins", &T::RewardCoins).Op("Press", &T::Press);
  }
};

}  // namespace ds
