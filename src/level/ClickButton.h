#pragma once
// The virtual button pressed by a click (or tap) on its rectangle and released when the pointer's
// button comes up, wherever the pointer then is.
#include "level/AbstractButton.h"

namespace ds {

class ClickButton final : public AbstractButton {
 public:
  /// This button holds its virtual button down.
  bool m_Pressed = false;
  void Update() override;
};

}  // namespace ds
