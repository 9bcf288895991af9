/*
 * Shows a hidden pop-up, pays its gift through CallbacksController and hands control back to
 * AdManager. Awake publishes the instance and hides the object, Open shows it again, and both a
 * claim and a plain close leave through Close, so the first scene is loaded from one place.
 */
#include "menu/WelcomeGiftPage.h"

#include "ads/AdManager.h"
#include "ads/CallbacksController.h"
#include "platform/log.h"
#include "platform/tween.h"

namespace ds {

void WelcomeGiftPage::Awake() {
  SetInstance(instance);
  gameObject()->SetActive(false);
}

void WelcomeGiftPage::Open() {
  Debug::LogError("----------- welcomegift open");
  gameObject()->SetActive(true);
  if (GameObject* panel = PopUp.get()) {
    // Centres the panel on x and z too, since the tween moves only y, from 1000 down to 0.
    panel->transform.localPosition = Vec3::zero;
    Tween::MoveLocalY(panel, 0, kSlideTime).SetFrom(kSlideFrom).SetEase(Ease::Spring);
  }
}

void WelcomeGiftPage::claimBtnClick() {
  // The button stops taking taps once pressed, but two presses can reach here within one frame
  // (or a second caller): only the first pays.
  if (claimed_) {
    Debug::Log("welcome gift already claimed");
    return;
  }
  // Set before the coins are added, so a call that comes back here during the payment finds the
  // gift claimed.
  claimed_ = true;
  // Without an AdManager the amount is 0, and the claim still runs through to Close.
  const int gift = AdManager::instance ? AdManager::instance->WelcomeGiftReward : 0;
  if (CallbacksController* callbacks = CallbacksController::instance)
    callbacks->AddCoins(gift, AdManager::RewardDescType::WelcomeGift, AdManager::RewardType::WelcomeGift);
  else
    Debug::LogError("WelcomeGiftPage: no CallbacksController; the gift is not paid");
  if (GameObject* claim = ClaimBtn.get())
    if (Button* button = claim->GetComponent<Button>()) button->interactable = false;
  Close();
}

void WelcomeGiftPage::Close() {
  gameObject()->SetActive(false);
  if (AdManager::instance)
    AdManager::instance->LoadFirstScene();
  else
    Debug::LogError("WelcomeGiftPage: no AdManager to open the menu");
}

void WelcomeGiftPage::Reflect(TypeBuilder<WelcomeGiftPage>& t) {
  t.Instance("instance", &instance);
  t.Field("PopUp", &WelcomeGiftPage::PopUp);
  t.Field("ClaimBtn", &WelcomeGiftPage::ClaimBtn);
  t.Field("Desc", &WelcomeGiftPage::Desc);
  t.Op("Open", &WelcomeGiftPage::Open);
  t.Op("claimBtnClick", &WelcomeGiftPage::claimBtnClick);
  t.Op("Close", &WelcomeGiftPage::Close);
}

}  // namespace ds
