#pragma once
// The full-screen menu advert: opened by the scheduler when the menu scene loads (at most once per
// launch, when its picture is there), it shows after menuAdDelay seconds, fading the picture in
// over a second of real time; its close button grows in only after 2.5 s. A press on the picture
// opens the advert's link (when it is an absolute web link) and closes the advert.
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class MenuAdPage final : public Component {
  DS_COMPONENT(MenuAdPage)
 public:
  static inline MenuAdPage* instance = nullptr;

  static constexpr float kFadeTime = 1;
  static constexpr float kCloseDelay = 2.5f;
  static constexpr float kCloseGrowTime = 0.4f;

  Ref<Image> MenuAdImg;
  Ref<GameObject> CloseBtn;

  void Awake() override;
  /// Shows the advert after the scheduler's menuAdDelay.
  void Open();
  void showMenuAd();
  void Close();
  void MenuAdClick();
  /// The picture arrived: the advert shows it.
  void SetMenuAdTexture();

  static void Reflect(TypeBuilder<MenuAdPage>& t);
};

}  // namespace ds
