/*
 * Runs a continue offer that starts hidden, sets up its text and buttons on Open, and hides again
 * on any of its three exits. Only Close leads on to LevelFailSample; the two continue handlers
 * just hide the page.
 */
#include "ads/PreLFPage.h"

#include "ads/AdManager.h"
#include "ads/LevelFailSample.h"
#include "ads/PopUpSlide.h"
#include "platform/tween.h"

namespace ds {

void PreLFPage::Awake() {
  SetInstance(instance);
  gameObject()->SetActive(false);
}

void PreLFPage::Open() {
  AdManager::TryRunActions(AdManager::PageType::PreLF, 1, 0);
  gameObject()->SetActive(true);
  if (Text* t = Desc.get()) t->text = "You Crashed";
  // Both buttons are set on each opening, so the state they were last left in doesn't carry over.
  if (GameObject* o = WatchToContinueBtn.get()) o->SetActive(true);
  if (GameObject* o = ContinueBtn.get()) o->SetActive(false);
  SlidePopUpIn(PopUp.get());
  if (GameObject* close = CloseBtn.get()) {
    // Ends a growth left from an earlier opening before the new one starts from zero.
    Tween::Stop(close);
    Tween::Scale(close, Vec3::one, 0.5f).SetFrom(Vec3::zero).SetDelay(0.5f).SetEase(Ease::Spring);
  }
}

void PreLFPage::WatchVideoBtnClick() { gameObject()->SetActive(false); }
void PreLFPage::ContinueBtnClick() { gameObject()->SetActive(false); }

void PreLFPage::Close() {
  gameObject()->SetActive(false);
  if (LevelFailSample* page = LevelFailSample::instance) page->Open();
}

void PreLFPage::Reflect(TypeBuilder<PreLFPage>& t) {
  t.Instance("instance", &instance);
  t.Field("Desc", &PreLFPage::Desc);
  t.Op("Open", &PreLFPage::Open).Op("WatchVideoBtnClick", &PreLFPage::WatchVideoBtnClick);
  t.Op("ContinueBtnClick", &PreLFPage::ContinueBtnClick).Op("Close", &PreLFPage::Close);
}

}  // namespace ds
