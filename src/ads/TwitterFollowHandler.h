#pragma once
// A single social button: a press follows the maker on Twitter through the scheduler, paying RewardCoins (when above 0)
// 2 s later. It registers its press on the button it sits on when it starts.
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class TwitterFollowHandler final : public Component {
  DS_COMPONENT(TwitterFollowHandler)
 public:
  int RewardCoins = 0;
  void Start() override;
  void Press();
  static void Reflect(TypeBuilder<TwitterFollowHandler>& t);
};

}  // namespace ds
