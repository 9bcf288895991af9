#pragma once
// The level-fail page: no payment, a rewarded video for coins, and the way back to the menu.
#include "menu/PageEntryAnimation.h"
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class LevelFailPage final : public Component, public PageEntryAnimation {
  DS_COMPONENT(LevelFailPage)
 public:
  static constexpr int kVideoReward = 500;

  void OnEnable() override;
  void ButtonClicks(GameObject* obj);

  static void Reflect(TypeBuilder<LevelFailPage>& t);
};

}  // namespace ds
