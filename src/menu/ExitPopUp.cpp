/*
 * Reacts to the back key by opening or closing the exit confirmation, and keeps the open state in
 * a single flag. Awake hides the pop-up, Update picks the route for a key press, and Toggle does
 * the showing with its slide and button animations. The No button closes the pop-up directly,
 * without going through Toggle.
 */
#include "menu/ExitPopUp.h"

#include "ads/AdManager.h"
#include "platform/application.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/network.h"
#include "platform/tween.h"

namespace ds {

namespace {

// The scheduler's reachability test; a menu started without the start-up scene asks the same
// platform status itself.
bool Online() { return AdManager::instance ? AdManager::instance->isWifi_OR_Data_Availble() : Network::IsReachable(); }

// The web views come with the web layer; until then none is ever showing.
constexpr bool kWebViewShowing = false;
constexpr bool kExitViewShowing = false;

void GrowIn(GameObject* button, float delay) {
  if (!button) return;
  Tween::Stop(button);
  button->transform.localScale = Vec3::one;
  Tween::Scale(button, Vec3::one, ExitPopUp::kButtonGrowTime)
      .SetFrom(Vector3{0, 0, 1})
      .SetDelay(delay)
      .SetEase(Ease::Spring);
}

}  // namespace

void ExitPopUp::Awake() {
  SetInstance(instance);
  if (GameObject* popUp = ExitInNoNet.get()) popUp->SetActive(false);
}

void ExitPopUp::Update() {
  if (!Input::GetKeyDown(KeyCode::Escape)) return;
  if (!Online() && !kWebViewShowing && !kExitViewShowing) {
    Toggle();
  } else if (isNativeExtiOpened) {
    // Tested before the exit link, so a confirmation opened offline still closes on the back key
    // once the connection is back, even with a link set.
    Toggle();
  } else if (AdManager::instance && !AdManager::instance->ExitLink.empty()) {
    Debug::Log("ExitPopUp: back key handed to the web layer, which is not in yet");
  } else {
    Toggle();
  }
}

void ExitPopUp::Toggle() {
  GameObject* popUp = ExitInNoNet.get();
  // The flag decides, not the pop-up's active state, and it flips even when no pop-up is assigned.
  if (isNativeExtiOpened) {
    if (popUp) popUp->SetActive(false);
    isNativeExtiOpened = false;
    return;
  }
  if (popUp) popUp->SetActive(true);
  if (GameObject* panel = PopUp.get()) {
    Tween::Stop(panel);
    // The slide drives y alone, so x and z are zeroed here.
    panel->transform.localPosition = Vec3::zero;
    Tween::MoveLocalY(panel, 0, kSlideTime).SetFrom(kSlideFrom).SetEase(Ease::Spring);
  }
  // Yes starts growing as the 0.4 s slide ends and is done at 0.9 s; No runs 0.1 s behind it.
  GrowIn(YesBtn.get(), kYesDelay);
  GrowIn(NoBtn.get(), kNoDelay);
  isNativeExtiOpened = true;
}

void ExitPopUp::YesClick() { Application::Quit(); }

void ExitPopUp::NoClick() {
  if (GameObject* popUp = ExitInNoNet.get()) popUp->SetActive(false);
  isNativeExtiOpened = false;
}

void ExitPopUp::Reflect(TypeBuilder<ExitPopUp>& t) {
  t.Instance("instance", &instance);
  t.Field("ExitInNoNet", &ExitPopUp::ExitInNoNet);
  t.Field("PopUp", &ExitPopUp::PopUp);
  t.Field("YesBtn", &ExitPopUp::YesBtn);
  t.Field("NoBtn", &ExitPopUp::NoBtn);
  t.Field("isNativeExtiOpened", &ExitPopUp::isNativeExtiOpened);
  t.Op("YesClick", &ExitPopUp::YesClick);
  t.Op("NoClick", &ExitPopUp::NoClick);
}

}  // namespace ds
