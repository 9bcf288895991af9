/*
 * Puts up the level number, reports the page to the AdManager and holds back the two buttons that
 * end the level. A press then opens the matching page, or does nothing if that page has no
 * instance. CurrentLvl is static, so it survives the scene reloads.
 */
#include "ads/InGameSample.h"

#include "ads/AdManager.h"
#include "ads/LevelCompleteSample.h"
#include "ads/PreLFPage.h"

namespace ds {

void InGameSample::Start() {
  if (Text* t = LvlNo.get()) t->text = "Level" + std::to_string(CurrentLvl);
  AdManager::TryRunActions(AdManager::PageType::InGame, CurrentLvl, 0);
  for (Button* b : {LCBtn.get(), LFBtn.get()})
    if (b) b->interactable = false;
  // The string is the name Reflect registers for the method, so the two must change together.
  Invoke("EnableButtons", kButtonsAfter);
}

void InGameSample::EnableButtons() {
  for (Button* b : {LCBtn.get(), LFBtn.get()})
    if (b) b->interactable = true;
}

void InGameSample::LCClick() {
  if (LevelCompleteSample* page = LevelCompleteSample::instance) page->Open();
}

void InGameSample::LFClick() {
  if (PreLFPage* page = PreLFPage::instance) page->Open();
}

void InGameSample::Reflect(TypeBuilder<InGameSample>& t) {
  t.StaticField("CurrentLvl", &CurrentLvl);
  t.Field("LvlNo", &InGameSample::LvlNo).Field("LCBtn", &InGameSample::LCBtn).Field("LFBtn", &InGameSample::LFBtn);
  t.Op("EnableButtons", &InGameSample::EnableButtons).Op("LCClick", &InGameSample::LCClick);
  t.Op("LFClick", &InGameSample::LFClick);
}

}  // namespace ds
