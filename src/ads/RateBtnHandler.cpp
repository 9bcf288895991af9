/*
 * Keeps a rate button in step with the saved rated flag. Start reads the flag and wires the press,
 * while a RatePage subscription held between OnEnable and OnDisable covers a rating given while
 * the button is up.
 */
#include "ads/RateBtnHandler.h"

#include "ads/AdManager.h"
#include "ads/OwnButton.h"
#include "ads/RatePage.h"
#include "platform/player_prefs.h"
#include "platform/ui.h"

namespace ds {

void RateBtnHandler::OnEnable() {
  token_ = RatePage::AddRateSuccess([self = Ref<RateBtnHandler>(this)] {
    if (RateBtnHandler* me = self.get()) me->Disable();
  });
}

// Pairs with OnEnable: without it, each new enabling would leave one more callback in RatePage's
// static list.
void RateBtnHandler::OnDisable() { RatePage::RemoveRateSuccess(token_); }

void RateBtnHandler::Disable() {
  if (Button* button = gameObject()->GetComponent<Button>()) button->interactable = false;
}

void RateBtnHandler::Start() {
  // Returning here also skips the press registration below.
  if (PlayerPrefs::GetString(RatePage::kRatedKey, "false") == "true") return Disable();
  if (Button* button = gameObject()->GetComponent<Button>()) button->interactable = true;
  OnOwnButtonPress(this, [](RateBtnHandler&) {
    if (AdManager* ads = AdManager::instance) ads->ShowRatePopUp();
  });
}

void RateBtnHandler::Reflect(TypeBuilder<RateBtnHandler>&) {}

}  // namespace ds
