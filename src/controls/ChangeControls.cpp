/*
 * Stores the layout chosen by two toggles under LeftHandControls, 0 for left and 1 for right, the
 * values PauseScript reads as well. Continuing saves, moves the joystick, starts the level and
 * hides the panel, in that order.
 */
#include "controls/ChangeControls.h"

#include <string>

#include "level/DinoController.h"
#include "level/PlayArea.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "state/MyGameprefs.h"

namespace ds {

void ChangeControls::Awake() { SetInstance(mee); }

void ChangeControls::Start() {
  Debug::Log("Controls now is_______________" + std::to_string(PlayerPrefs::GetInt(MyGameprefs::LeftHandControls)));
}

void ChangeControls::ToggleChanged() {
  if (leftHandToggle && leftHandToggle->isOn()) PlayerPrefs::SetInt(MyGameprefs::LeftHandControls, 0);
  if (rightHandToggle && rightHandToggle->isOn()) PlayerPrefs::SetInt(MyGameprefs::LeftHandControls, 1);
}

void ChangeControls::ContinueBtnclicked() {
  // Saves again, so the choice is stored before the joystick moves even if no toggle was touched.
  ToggleChanged();
  PlayerPrefs::SetInt(MyGameprefs::ShowControls, 1);
  DinoController::UpdateJoystickPos();
  if (PlayArea* area = PlayArea::mYScript)
    area->removeMissionOut();
  else
    Debug::LogError("ChangeControls: no PlayArea to start the level");
  // Hides the panel even when no PlayArea was found.
  gameObject()->SetActive(false);
}

void ChangeControls::Reflect(TypeBuilder<ChangeControls>& t) {
  t.Instance("mee", &mee);
  t.Field("leftHandToggle", &ChangeControls::leftHandToggle);
  t.Field("rightHandToggle", &ChangeControls::rightHandToggle);
  t.Op("ToggleChanged", &ChangeControls::ToggleChanged);
  t.Op("ContinueBtnclicked", &ChangeControls::ContinueBtnclicked);
}

}  // namespace ds
