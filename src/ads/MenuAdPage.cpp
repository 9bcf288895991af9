/*
 * Hides itself on waking, then waits to be opened: Open only schedules showMenuAd, which activates
 * the object and starts the tweens, and a press or Close deactivates it again. The delay, link and
 * picture are read from AdManager at the moment of use, so each of those methods copes with a
 * missing instance.
 */
#include "ads/MenuAdPage.h"

#include "ads/AdManager.h"
#include "platform/log.h"
#include "platform/system_browser.h"
#include "platform/tween.h"

namespace ds {

void MenuAdPage::Awake() {
  SetInstance(instance);
  gameObject()->SetActive(false);
}

// Scheduled by name, so renaming showMenuAd means changing this string too. Without an AdManager
// the wait is 1 s.
void MenuAdPage::Open() { Invoke("showMenuAd", AdManager::instance ? AdManager::instance->menuAdDelay : 1.0f); }

void MenuAdPage::showMenuAd() {
  gameObject()->SetActive(true);
  if (Image* picture = MenuAdImg.get()) Tween::Alpha(picture, 1, kFadeTime).SetFrom(0).SetIgnoreTimeScale();
  if (GameObject* close = CloseBtn.get()) {
    // Ends a tween left from an earlier showing, so that two scalings don't compete for the
    // button.
    Tween::Stop(close);
    close->transform.localScale = Vec3::one;
    Tween::Scale(close, Vec3::one, kCloseGrowTime).SetFrom(Vec3::zero).SetDelay(kCloseDelay).SetEase(Ease::Spring);
  }
}

void MenuAdPage::Close() { gameObject()->SetActive(false); }

void MenuAdPage::MenuAdClick() {
  const std::string link = AdManager::instance ? AdManager::instance->MenuAdLinkTo : std::string();
  Debug::Log("MenuAdLink=" + link);
  SystemBrowser::OpenURL(link);
  Close();
}

void MenuAdPage::SetMenuAdTexture() {
  if (MenuAdImg && AdManager::instance) MenuAdImg->sprite = AdManager::instance->menuAdImg;
}

void MenuAdPage::Reflect(TypeBuilder<MenuAdPage>& t) {
  t.Instance("instance", &instance);
  t.Field("MenuAdImg", &MenuAdPage::MenuAdImg).Field("CloseBtn", &MenuAdPage::CloseBtn);
  t.Op("Open", &MenuAdPage::Open).Op("showMenuAd", &MenuAdPage::showMenuAd).Op("Close", &MenuAdPage::Close);
  t.Op("MenuAdClick", &MenuAdPage::MenuAdClick).Op("SetMenuAdTexture", &MenuAdPage::SetMenuAdTexture);
}

}  // namespace ds
