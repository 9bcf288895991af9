#pragma once
// The menu's rate button: usable until the game is rated, then no longer (from the next start, or
// at once when the rate prompt finishes while it is up). A press opens the rate prompt.
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class RateBtnHandler final : public Component {
  DS_COMPONENT(RateBtnHandler)
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  static void Reflect(TypeBuilder<RateBtnHandler>& t);

 private:
  void Disable();
  int token_ = 0;
};

}  // namespace ds
