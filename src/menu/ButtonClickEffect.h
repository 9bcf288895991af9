#pragma once
// A squash of the button when the finger lands on it.
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class ButtonClickEffect final : public Component, public PointerHandler {
  DS_COMPONENT(ButtonClickEffect)
 public:
  Ref<Image> _img;  ///< the button's own picture, taken when it starts

  void Start() override;
  void OnPointerDown(const PointerEvent& e) override;

  static void Reflect(TypeBuilder<ButtonClickEffect>& t);
};

}  // namespace ds
