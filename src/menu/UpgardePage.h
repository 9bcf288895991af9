#pragma once
// The dinosaur page: one of the twenty dinosaurs at a time, with its name, its price and whether
// the player owns it. A dinosaur is locked while its saved key holds "false" and is bought with
// coins for good; the play control of an owned one makes it the selected dinosaur, which the level
// then spawns.
//
// Rules it keeps:
// - The page always opens on dinosaur 0, whichever is selected.
// - A balance equal to the price buys; a balance below it changes nothing. A purchase saves the
//   unlock and the new balance at once and shows the balance on every coin counter that is up.
// - Buttons 2 and 4 of ClickButtons (the buy controls) show exactly while the shown dinosaur is
//   locked, button 3 (the play control) exactly while it is owned; previous and next are
//   interactable except at the ends.
// - A dinosaur number outside the table shows the nearest one; the price and name tables are
//   never read past their ends.
#include <string>
#include <vector>

#include "menu/PageEntryAnimation.h"
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class UpgardePage final : public Component, public PageEntryAnimation {
  DS_COMPONENT(UpgardePage)
 public:
  static inline UpgardePage* mee = nullptr;
  static constexpr int kDinosaurCount = 20;

  int DinoCount = 0;
  std::vector<int> Dino_prices;
  std::vector<std::string> DinoNames;
  Ref<Text> DinoPrice_txt, DinoName_txt, CoinsTxt;
  /// 0 previous, 1 next, 2 and 4 shown while locked (the buy button among them), 3 shown while
  /// owned (the play button).
  std::vector<Ref<GameObject>> ClickButtons;

  void OnEnable() override;

  void NextDino();
  void PrevDino();
  /// Refreshes the page for DinoCount.
  void CheckDinoStart();
  /// Buys the shown dinosaur when the balance reaches its price.
  void checkBuy();
  /// Saves the shown dinosaur as the selected one.
  void charSelect();

  static void Reflect(TypeBuilder<UpgardePage>& t);

 private:
  GameObject* ButtonAt(std::size_t i) const { return i < ClickButtons.size() ? ClickButtons[i].get() : nullptr; }
  void ShowLockControls(bool locked);
  void SetInteractable(std::size_t i, bool on);
};

}  // namespace ds
