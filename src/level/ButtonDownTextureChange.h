#pragma once
// Swaps an on-screen button's picture while its virtual button is held.
#include <string>

#include "level/ButtonB.h"
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class ButtonDownTextureChange final : public Component {
  DS_COMPONENT(ButtonDownTextureChange)
 public:
  /// The ButtonB and the picture of this object, taken when it is shown.
  Ref<ButtonB> m_Button;
  Ref<ScreenPicture> guiTexture;
  std::string idleTexture;
  std::string activeTexture;
  bool down = false;

  void OnEnable() override;
  void Update() override;

  static void Reflect(TypeBuilder<ButtonDownTextureChange>& t);
};

}  // namespace ds
