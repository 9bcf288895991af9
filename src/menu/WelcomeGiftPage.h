#pragma once
// The welcome-gift pop-up of the start-up scene: a one-time coin gift before the menu opens. The
// scheduler records the offer before it opens the pop-up, so the gift is offered once per
// installation and leaving the game before the claim forfeits it. Claiming pays once, however
// often the claim is pressed; closing the pop-up (claimed or not) hands back to the scheduler,
// which then opens the menu.
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class WelcomeGiftPage final : public Component {
  DS_COMPONENT(WelcomeGiftPage)
 public:
  static inline WelcomeGiftPage* instance = nullptr;

  Ref<GameObject> PopUp;     ///< the panel that slides in
  Ref<GameObject> ClaimBtn;
  Ref<Text> Desc;            ///< designer text; the code does not write it

  static constexpr float kSlideFrom = 1000;
  static constexpr float kSlideTime = 0.4f;

  void Awake() override;

  void Open();
  void claimBtnClick();
  void Close();

  static void Reflect(TypeBuilder<WelcomeGiftPage>& t);

 private:
  bool claimed_ = false;
};

}  // namespace ds
