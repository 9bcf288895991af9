#pragma once
// The layout toggles on the in-level pause page. Showing the page sets the toggles from the saved
// layout; each change event then switches between the layouts in turn, starting with the
// left-hand one, whichever toggle raised it.
//
// The handler sets the toggles itself, which raises their change events again while it runs.
// Those events are not counted as changes: a nested run would pick the same layout again (the
// turn only moves at the end of a run), so it could only repeat the same writes and log lines.
// Events raised by the page's own set-up when it is shown are outside changes like any other.
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class PauseScript final : public Component {
  DS_COMPONENT(PauseScript)
 public:
  Ref<Toggle> LeftHandToggle;
  Ref<Toggle> rightHandToggle;
  /// The layout the next change event selects: 0 left hand, 1 right hand.
  int controllsIndex = 0;

  void OnEnable() override;

  /// A toggle's change event; `newValue` is not looked at.
  void ToggleChanged(int newValue);

  static void Reflect(TypeBuilder<PauseScript>& t);

 private:
  bool changing_ = false;  // ToggleChanged is running
};

}  // namespace ds
