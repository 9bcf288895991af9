#pragma once
// The social panel: one button at a time for the next service the player has not visited yet
// (Facebook, YouTube, Twitter, Instagram, in that order), or none once all four were visited. The
// index of the next one to offer is saved ("ScocialBtnType") and may hold 4, which the next pass
// wraps to 0.
//
// Rule kept: one pass per opening. Open shows the panel, and showing it raises its shown notice,
// which runs the pass; Open runs it itself only when the panel was up already.
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class SocialBtnsController final : public Component {
  DS_COMPONENT(SocialBtnsController)
 public:
  static inline SocialBtnsController* instance = nullptr;
  static constexpr const char* kNextKey = "ScocialBtnType";

  Ref<GameObject> FacebookBtn, YoutubeBtn, TwitterBtn, InstagramBtn;
  Ref<Text> FBCoinsTxt, YoutubeCoinsTxt, TwitterCoinsTxt, InstagramCoinsTxt;
  int FBRewardCoins = 0, YoutubeRewardCoins = 0, TwitterRewardCoins = 0, InstagramRewardCoins = 0;
  /// Passes run since the start (for tests of the one-pass rule).
  int passes = 0;
  /// Hidden as soon as it is made (a panel kept over every scene, shown only when asked for).
  bool startHidden = false;

  void Awake() override;
  void OnEnable() override;
  void Open();
  void Close();
  void hideAllBtns();
  void GetBtnDisplay();
  void FacebookBtnClick();
  void YoutubeBtnClick();
  void TwitterBtnClick();
  void InstagramBtnClick();

  static void Reflect(TypeBuilder<SocialBtnsController>& t);

 private:
  void Pass();
  int BtnType = 0;
  bool IsFoundPossibility = false;
};

}  // namespace ds
