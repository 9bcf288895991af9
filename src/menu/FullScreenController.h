#pragma once
// Switches the app into full-screen mode once per installation: on the first launch the screen
// mode goes off, then on a second later, and "EnableFullScreen" records it; later launches leave
// the mode alone.
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class FullScreenController final : public Component {
  DS_COMPONENT(FullScreenController)
 public:
  static constexpr const char* kEnableFullScreenKey = "EnableFullScreen";
  static constexpr float kDelay = 1;

  void Awake() override;
  void ShowFullScreen();

  static void Reflect(TypeBuilder<FullScreenController>& t);
};

}  // namespace ds
