/*
 * Keeps one number, DinoCount, and draws the page from it. Opening the page and stepping to either
 * side change the number and then go through CheckDinoStart, which brings it into range before it
 * writes the texts and buttons. The coin balance is read from PlayerPrefs when it is needed rather
 * than cached, so checkBuy works with the balance at the moment of the press.
 */
#include "menu/UpgardePage.h"

#include <algorithm>

#include "ads/AdManager.h"
#include "menu/MenuScript.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "state/CoinCounters.h"
#include "state/MyGameprefs.h"

namespace ds {

void UpgardePage::OnEnable() {
  DinoCount = 0;
  const int coins = PlayerPrefs::GetInt(MyGameprefs::Coinns);
  if (CoinsTxt) CoinsTxt->text = std::to_string(coins);
  Debug::LogError("Total COins is::" + std::to_string(coins));
  SetInstance(mee);
  Run(PageKind::UpgardePage);
  CheckDinoStart();
  AdManager::TryRunActions(AdManager::PageType::Upgrade, 1, 0);
}

void UpgardePage::NextDino() {
  ++DinoCount;
  CheckDinoStart();
}

// May take DinoCount to -1; CheckDinoStart brings it back, so neither step method tests the ends
// itself.
void UpgardePage::PrevDino() {
  --DinoCount;
  CheckDinoStart();
}

void UpgardePage::CheckDinoStart() {
  // The corrected number is stored back, so the next step starts from a real dinosaur: -1 becomes
  // 0 and 20 becomes 19.
  if (DinoCount < 0 || DinoCount >= kDinosaurCount) {
    const int nearest = std::clamp(DinoCount, 0, kDinosaurCount - 1);
    Debug::LogError("UpgardePage: no dinosaur " + std::to_string(DinoCount) + "; showing " + std::to_string(nearest));
    DinoCount = nearest;
  }
  const std::size_t n = static_cast<std::size_t>(DinoCount);
  if (MenuScript::myScript) MenuScript::myScript->DinoSelection(DinoCount);
  // A table shorter than the dinosaur count leaves its text blank instead of showing the previous
  // dinosaur's entry.
  if (DinoPrice_txt) DinoPrice_txt->text = n < Dino_prices.size() ? std::to_string(Dino_prices[n]) : std::string();
  if (DinoName_txt) DinoName_txt->text = n < DinoNames.size() ? DinoNames[n] : std::string();
  SetInteractable(0, DinoCount != 0);
  SetInteractable(1, DinoCount != kDinosaurCount - 1);
  ShowLockControls(!IsDinoOwned(DinoCount));
}

// Buttons 2 and 4 always get the opposite state to button 3, so both sides are switched in one
// place. A missing button is skipped.
void UpgardePage::ShowLockControls(bool locked) {
  for (std::size_t i : {std::size_t{2}, std::size_t{4}})
    if (GameObject* b = ButtonAt(i)) b->SetActive(locked);
  if (GameObject* play = ButtonAt(3)) play->SetActive(!locked);
}

void UpgardePage::SetInteractable(std::size_t i, bool on) {
  if (GameObject* o = ButtonAt(i))
    if (Button* b = o->GetComponent<Button>()) b->interactable = on;
}

void UpgardePage::checkBuy() {
  // Clamped again because DinoCount is public and reflected, so it can be set without a pass
  // through CheckDinoStart.
  const std::size_t n = static_cast<std::size_t>(std::clamp(DinoCount, 0, kDinosaurCount - 1));
  if (n >= Dino_prices.size()) {
    Debug::LogError("UpgardePage: dinosaur " + std::to_string(n) + " has no price; nothing bought");
    return;
  }
  const int price = Dino_prices[n];
  const int balance = PlayerPrefs::GetInt(MyGameprefs::Coinns);
  if (balance < price) return;
  PlayerPrefs::SetString(DinoKey(static_cast<int>(n)), "true");
  // Ownership affects only these controls, so the name, price and arrows need no full refresh.
  ShowLockControls(false);
  // Prices are never negative (the dinosaur file is checked), so the balance cannot grow here.
  const int left = balance - price;
  PlayerPrefs::SetInt(MyGameprefs::Coinns, left);
  ShowOnCoinCounters(left);
}

void UpgardePage::charSelect() { PlayerPrefs::SetInt(MyGameprefs::SelectedDino, DinoCount); }

void UpgardePage::Reflect(TypeBuilder<UpgardePage>& t) {
  t.Instance("mee", &mee);
  t.Field("DinoCount", &UpgardePage::DinoCount);
  t.Field("Dino_prices", &UpgardePage::Dino_prices);
  t.Field("DinoNames", &UpgardePage::DinoNames);
  t.Field("DinoPrice_txt", &UpgardePage::DinoPrice_txt);
  t.Field("DinoName_txt", &UpgardePage::DinoName_txt);
  t.Field("CoinsTxt", &UpgardePage::CoinsTxt);
  t.Field("ClickButtons", &UpgardePage::ClickButtons);
  ReflectPageEntry(t);
  t.Op("NextDino", &UpgardePage::NextDino);
  t.Op("PrevDino", &UpgardePage::PrevDino);
  t.Op("CheckDinoStart", &UpgardePage::CheckDinoStart);
  t.Op("checkBuy", &UpgardePage::checkBuy);
  t.Op("charSelect", &UpgardePage::charSelect);
}

}  // namespace ds
