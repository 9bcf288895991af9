#pragma once
// The control-layout panel offered before the first level: two toggles choose the left- or the
// right-hand layout, continue saves the choice, moves the joystick and starts the level.
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class ChangeControls final : public Component {
  DS_COMPONENT(ChangeControls)
 public:
  static inline ChangeControls* mee = nullptr;

  Ref<Toggle> leftHandToggle;
  Ref<Toggle> rightHandToggle;

  void Awake() override;
  void Start() override;

  /// Saves the layout the toggles show; with both on the right hand wins, with neither nothing
  /// is saved.
  void ToggleChanged();
  /// Confirms the layout (the panel is not offered again) and starts the level.
  void ContinueBtnclicked();

  static void Reflect(TypeBuilder<ChangeControls>& t);
};

}  // namespace ds
