#pragma once
// Switches the app into full-screen mode once, on the first launch: the first time, full screen is
// switched off, and on a second later (saving that it was done); every later launch leaves the
// screen mode as the player has it.
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class FullScreenController final : public Component {
  DS_COMPONENT(FullScreenController)
 public:
  static constexpr const char* kEnableFullScreen = "EnableFullScreen";

  void Awake() override;
  void ShowFullScreen();

  static void Reflect(TypeBuilder<FullScreenController>& t);
};

}  // namespace ds
