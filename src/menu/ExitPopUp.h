#pragma once
// The platform back key: the exit confirmation, or (online, with an exit page configured) the web
// layer's own back handling. The confirmation is up (isNativeExtiOpened) or down; the back key and
// "No" close it, "Yes" quits the app.
//
// The handler sits on an object that stays shown (it listens for the key every frame); the
// confirmation is a pop-up of its own, ExitInNoNet, hidden when the handler is created.
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class ExitPopUp final : public Component {
  DS_COMPONENT(ExitPopUp)
 public:
  static inline ExitPopUp* instance = nullptr;

  Ref<GameObject> ExitInNoNet;  ///< the exit confirmation pop-up
  Ref<GameObject> PopUp, YesBtn, NoBtn;
  bool isNativeExtiOpened = false;

  static constexpr float kSlideFrom = 1000;
  static constexpr float kSlideTime = 0.4f;
  static constexpr float kButtonGrowTime = 0.5f;
  static constexpr float kYesDelay = 0.4f, kNoDelay = 0.5f;

  void Awake() override;
  void Update() override;

  void YesClick();
  void NoClick();

  static void Reflect(TypeBuilder<ExitPopUp>& t);

 private:
  void Toggle();
};

}  // namespace ds
