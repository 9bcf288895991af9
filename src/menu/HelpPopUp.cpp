/*
 * Swaps the mission panel for the help panel when the scene starts, with two static flags that
 * outlive the component.
 */
#include "menu/HelpPopUp.h"

#include "menu/MenuScript.h"
#include "platform/input.h"

namespace ds {

void HelpPopUp::Start() {
  if (!_popUpshown && MenuScript::LevelBeingPlayed("HelpPopUp") == 1) {
    _popUpshown = true;
    _helpIsDisplayed = true;
    if (MissionUi) MissionUi->SetActive(false);
    if (MyHelpUi) MyHelpUi->SetActive(true);
  } else {
    // Static, so a value left by an earlier level scene has to be cleared.
    _helpIsDisplayed = false;
  }
}

void HelpPopUp::Update() {
  // Lowers only the flag; the panel object is not hidden here.
  if (Input::GetMouseButtonDown(0)) _helpIsDisplayed = false;
}

void HelpPopUp::After() { _helpIsDisplayed = false; }

void HelpPopUp::Reflect(TypeBuilder<HelpPopUp>& t) {
  t.StaticField("_popUpshown", &_popUpshown);
  t.StaticField("_helpIsDisplayed", &_helpIsDisplayed);
  t.Field("MyHelpUi", &HelpPopUp::MyHelpUi);
  t.Field("MissionUi", &HelpPopUp::MissionUi);
  t.Op("After", &HelpPopUp::After);
}

}  // namespace ds
