#pragma once
// A single social button: a press follows the maker on Instagram through the scheduler, paying RewardCoins (when above 0)
// 2 s later. It registers its press on the button it sits on when it starts.
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class InstagramFollowHandler final : public Component {
  DS_COMPONENT(InstagramFollowHandler)
 public:
  int RewardCoins = 0;
  void Start() override;
  void Press();
  static void Reflect(TypeBuilder<InstagramFollowHandler>& t);
};

}  // namespace ds
