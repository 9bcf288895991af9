#pragma once
// The ads test scenes' menu: its coin label, the menu's page hook, and a button for each thing the
// monetisation layer offers a menu (rewarded videos both ways, an interstitial, the game service,
// more games, the social network's login and share, the ironSource calls, the ads check page).
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class MenuSample final : public Component {
  DS_COMPONENT(MenuSample)
 public:
  static constexpr int kVideoCoins = 1000;
  Ref<Text> CoinsTxt;

  void OnEnable() override;
  void PlayClick();
  void WatchVideo();
  void ShowRewardVideoAd();
  void ShowAd();
  void LBClick();
  void ACHClick();
  void SubmitScore();
  void MoreGamesClick();
  void FBLoginClick();
  void FBShareClick();
  void LoadIronSourceAd();
  void ShowIronSourceAd();
  void ShowIronSourceVideoAd();
  void AdsCheckButtonClick();

  static void Reflect(TypeBuilder<MenuSample>& t);
};

}  // namespace ds
