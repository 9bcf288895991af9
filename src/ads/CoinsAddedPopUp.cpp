/*
 * Fills in and animates a pop-up for a coin grant, and runs the bonus video offered from it. Open
 * and Close only switch the object on and off, so one instance serves grant after grant. A bonus
 * is paid through CallbacksController::AddCoins as WatchVideoAgain, which does not call Open
 * again.
 */
#include "ads/CoinsAddedPopUp.h"

#include "ads/CallbacksController.h"
#include "ads/PopUpSlide.h"
#include "platform/log.h"
#include "platform/tween.h"

namespace ds {

void CoinsAddedPopUp::Awake() {
  // Registered before the object hides itself, so that callers can reach the hidden pop-up and
  // open it.
  SetInstance(instance);
  gameObject()->SetActive(false);
}

void CoinsAddedPopUp::Open(int Coins, AdManager::RewardDescType rewardType) {
  gameObject()->SetActive(true);
  using D = AdManager::RewardDescType;
  if (Desc) {
    switch (rewardType) {
      case D::WatchVideo: Desc->text = "Thank you for Watching!"; break;
      case D::Sharing: Desc->text = "Thank you for Sharing!"; break;
      case D::Rating: Desc->text = "Thank you for Rating!"; break;
      case D::Notification:
      case D::Other: Desc->text.clear(); break;
      case D::WelcomeGift: break;  // keeps the text it had
    }
  }
  if (RewardDesc) RewardDesc->text = "Your reward " + std::to_string(Coins) + " Coins";
  SlidePopUpIn(PopUp.get());
  if (GameObject* close = CloseBtn.get()) {
    // An earlier opening may have left the button half grown, so its tween is stopped and its
    // scale reset first. The new growth ends 3 s after opening (2.5 + 0.5).
    Tween::Stop(close);
    close->transform.localScale = Vec3::one;
    Tween::Scale(close, Vec3::one, kCloseGrowTime).SetFrom(Vec3::zero).SetDelay(kCloseDelay).SetEase(Ease::Spring);
  }
}

void CoinsAddedPopUp::Close() { gameObject()->SetActive(false); }

void CoinsAddedPopUp::WatchVideoClick() {
  // The callback asks its Ref for the pop-up only at the end, so the coins are granted even if the
  // pop-up has gone by then.
  AdManager::TryShowRewardVideo([self = Ref<CoinsAddedPopUp>(this)](bool rewarded) {
    if (!rewarded) return;  // the pop-up stays open
    AdManager* ads = AdManager::instance;
    const int bonus = ads ? ads->RewardToWatchAnotherVideo : 0;
    if (CallbacksController* callbacks = CallbacksController::instance)
      callbacks->AddCoins(bonus, AdManager::RewardDescType::WatchVideo, AdManager::RewardType::WatchVideoAgain);
    if (ads) ads->ShowToast(std::to_string(bonus) + " coins added successfully");
    if (CoinsAddedPopUp* popUp = self.get()) popUp->Close();
    if (ads) ads->ShowToast(std::to_string(bonus) + " Coins added successfully");
  });
}

void CoinsAddedPopUp::Reflect(TypeBuilder<CoinsAddedPopUp>& t) {
  t.Instance("instance", &instance);
  t.Field("PopUp", &CoinsAddedPopUp::PopUp);
  t.Field("CloseBtn", &CoinsAddedPopUp::CloseBtn);
  t.Field("Desc", &CoinsAddedPopUp::Desc);
  t.Field("RewardDesc", &CoinsAddedPopUp::RewardDesc);
  t.Op("Open", &CoinsAddedPopUp::Open);
  t.Op("Close", &CoinsAddedPopUp::Close);
  t.Op("WatchVideoClick", &CoinsAddedPopUp::WatchVideoClick);
}

}  // namespace ds
