/*
 * Shows a share prompt and, on a press, passes the share to AdManager. Open only reveals and
 * animates the page; ShareClick saves the flag, requests the share, queues the coins and closes,
 * without consulting any result of the share.
 */
#include "ads/SharePage.h"

#include "ads/AdManager.h"
#include "ads/PopUpSlide.h"
#include "platform/player_prefs.h"
#include "platform/tween.h"

namespace ds {
namespace {
constexpr float kCloseDelay = 2.5f;
constexpr float kCloseGrowTime = 0.5f;
}  // namespace

void SharePage::Awake() {
  SetInstance(instance);
  gameObject()->SetActive(false);
}

void SharePage::Open() {
  gameObject()->SetActive(true);
  // The label keeps its current text when AdManager is missing or ShareDesc is empty.
  if (AdManager::instance && !AdManager::instance->ShareDesc.empty() && Desc) {
    Desc->richText = false;  // the file's text, shown as written
    Desc->text = AdManager::instance->ShareDesc;
  }
  SlidePopUpIn(PopUp.get());
  if (GameObject* close = CloseBtn.get())
    Tween::Scale(close, Vec3::one, kCloseGrowTime).SetFrom(Vec3::zero).SetDelay(kCloseDelay).SetEase(Ease::Spring);
}

void SharePage::Close() { gameObject()->SetActive(false); }

void SharePage::ShareClick() {
  PlayerPrefs::SetString(kSharedKey, "true");
  if (AdManager* ads = AdManager::instance) {
    // Passes 0 so that the share itself pays nothing; the coins come from the delayed call below,
    // described as Sharing.
    ads->FacebookShare(0);
    if (ads->ShareCoins > 0) ads->AddCoinsWithDelay(2, ads->ShareCoins, AdManager::RewardDescType::Sharing);
  }
  Close();
}

void SharePage::Reflect(TypeBuilder<SharePage>& t) {
  t.Instance("instance", &instance);
  t.Field("PopUp", &SharePage::PopUp).Field("CloseBtn", &SharePage::CloseBtn).Field("Desc", &SharePage::Desc);
  t.Op("Open", &SharePage::Open).Op("Close", &SharePage::Close).Op("ShareClick", &SharePage::ShareClick);
}

}  // namespace ds
