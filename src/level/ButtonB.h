#pragma once
// An on-screen button that feeds a named virtual button of the cross-platform input while it is
// shown, over the screen rectangle of its own picture.
#include <memory>
#include <string>

#include "level/AbstractButton.h"
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class ButtonB final : public Component {
  DS_COMPONENT(ButtonB)
 public:
  std::string buttonName = "Fire1";
  bool pairedWithInputManager = false;
  /// The button implementation while shown (a ClickButton), else null.
  std::unique_ptr<AbstractButton> m_AbstractButton;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<ButtonB>& t);
};

}  // namespace ds
