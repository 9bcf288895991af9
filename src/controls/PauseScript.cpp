/*
 * Shows the stored control layout on two toggles and switches it. OnEnable sets the toggles from
 * LeftHandControls, while ToggleChanged reads neither toggle nor its argument: controllsIndex
 * names the layout to apply.
 */
#include "controls/PauseScript.h"

#include <string>

#include "level/DinoController.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "state/MyGameprefs.h"

namespace ds {
namespace {
void Set(const Ref<Toggle>& toggle, bool on) {
  // An unset toggle is skipped, so the layout still changes without it.
  if (Toggle* t = toggle.get()) t->SetIsOn(on);
}
}  // namespace

void PauseScript::OnEnable() {
  const int layout = PlayerPrefs::GetInt(MyGameprefs::LeftHandControls);
  Debug::Log("int is : " + std::to_string(layout));
  if (layout == 0) {
    Debug::Log("left on ");
    Set(LeftHandToggle, true);
    Set(rightHandToggle, false);
    DinoController::UpdateJoystickPos();
  } else if (layout == 1) {
    Debug::Log("right on ");
    Set(rightHandToggle, true);
    Set(LeftHandToggle, false);
    DinoController::UpdateJoystickPos();
  }
}

void PauseScript::ToggleChanged(int /*newValue*/) {
  // Setting a toggle below may report a change back to this method; the flag drops such nested
  // calls, so one change does not switch the layout twice.
  if (changing_) return;
  changing_ = true;
  Debug::Log("int is in change control : " + std::to_string(PlayerPrefs::GetInt(MyGameprefs::LeftHandControls)));
  Debug::Log("Value : " + std::to_string(controllsIndex));
  if (controllsIndex == 0) {
    PlayerPrefs::SetInt(MyGameprefs::LeftHandControls, 0);
    Set(rightHandToggle, false);
    Set(LeftHandToggle, true);
    DinoController::UpdateJoystickPos();
    // Names the other layout for the next call, so calls alternate 0, 1, 0.
    controllsIndex = 1;
  } else if (controllsIndex == 1) {
    PlayerPrefs::SetInt(MyGameprefs::LeftHandControls, 1);
    Set(LeftHandToggle, false);
    Set(rightHandToggle, true);
    DinoController::UpdateJoystickPos();
    controllsIndex = 0;
  }
  changing_ = false;
}

void PauseScript::Reflect(TypeBuilder<PauseScript>& t) {
  t.Field("LeftHandToggle", &PauseScript::LeftHandToggle);
  t.Field("rightHandToggle", &PauseScript::rightHandToggle);
  t.Field("controllsIndex", &PauseScript::controllsIndex);
  t.Op("ToggleChanged", &PauseScript::ToggleChanged);
}

}  // namespace ds
