#pragma once
// The menu's landing page. Each time it is shown it puts its animated elements back at their home
// places, shows the coin balance on the counter named "coinns", plays its entry animation and
// hides the rate button once the player has rated the game. Its buttons go to the menu controller.
#include "menu/PageEntryAnimation.h"
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class Menupage final : public Component, public PageEntryAnimation {
  DS_COMPONENT(Menupage)
 public:
  static inline Menupage* mee = nullptr;
  /// The coin counter, found by its name each time the page is shown.
  static inline Ref<GameObject> CoinsTxt;
  Ref<GameObject> rateBtn;

  static constexpr const char* kRatedKey = "IsRated";

  void Awake() override;
  void OnEnable() override;

  static void Reflect(TypeBuilder<Menupage>& t);

 private:
  void PutElementsHome();
};

}  // namespace ds
