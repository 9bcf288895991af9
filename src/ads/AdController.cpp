/*
 * Chooses which network serves an interstitial or a rewarded video at the moment of showing. The
 * AdMob and ironSource entries ask their own network first, then the other, and come to Orvia
 * last, only when its flag is set. The two failure handlers go back to AdMob and ironSource alone,
 * so a failed Orvia ad is not answered with another one.
 */
#include "ads/AdController.h"

#include "platform/log.h"

namespace ds {

void AdController::Awake() { SetInstance(instance); }

void AdController::ShowAdmobInterstitial() {
  if (AdmobInterstitialReady())
    ShowAdmobInterstitialNow();
  else if (IronSourceInterstitialReady())
    ShowIronSourceInterstitial();
  else if (IsEnableOrviaInterstital)
    ShowOrviaAd();
}

void AdController::ShowIronSourceInterstitial() {
  if (IronSourceInterstitialReady())
    ShowIronSourceInterstitialNow();
  else if (AdmobInterstitialReady())
    ShowAdmobInterstitialNow();
  else if (IsEnableOrviaInterstital)
    ShowOrviaAd();
  else
    Debug::Log("------- Interstital ads not ready to display");
}

void AdController::ShowOrviaAd() {
  // The enable flag is not tested here: the fall-backs above test it before calling, while the
  // scheduler's direct call goes by readiness alone.
  if (IsOrviaAdRequested || !ads().vendor().IsReady()) return;
  ShowOrviaInterstitialNow();
}

void AdController::ShowAdmobRewardBasedVideo() {
  if (RewardVideoAlreadyRequested("ShowAdmobRewardBasedVideo")) return;
  if (AdmobVideoReady())
    ShowAdmobVideoNow();
  else if (IsIronSourceRewardVideoAvailable())
    ShowIronSourceVideoNow();
  else if (IsEnableOrviaReward)
    ShowOrviaRewardedVideoAd();
  else
    Toast("--------- Video not ready to display");
}

void AdController::ShowIronSourceRewardVideo() {
  if (RewardVideoAlreadyRequested("ShowIronSourceRewardVideo")) return;
  if (IsIronSourceRewardVideoAvailable())
    ShowIronSourceVideoNow();
  else if (AdmobVideoReady())
    ShowAdmobVideoNow();
  else if (IsEnableOrviaReward)
    ShowOrviaRewardedVideoAd();
  else
    Toast("Video not ready to display");
}

void AdController::OrviaAdFailed() {
  if (AdmobInterstitialReady())
    ShowAdmobInterstitialNow();
  else if (IronSourceInterstitialReady())
    ShowIronSourceInterstitial();
  else
    Debug::Log("Orvia interstitial failed, nothing else ready");
}

void AdController::OrviaVideoFailed() {
  // The fall-back video counts as requested too, so no second video starts over it.
  if (IsIronSourceRewardVideoAvailable()) {
    ShowIronSourceVideoNow();
  } else if (AdmobVideoReady()) {
    ShowAdmobVideoNow();
  } else {
    Toast("Video not ready to display");
    // The scheduler looks for a video in flight only right after asking for one. A failure that
    // arrives later is past that check, so it needs this call of its own.
    NothingToShow();
  }
}

void AdController::Reflect(TypeBuilder<AdController>& t) {
  t.Instance("instance", &instance);
  ReflectAdapter(t);
}

}  // namespace ds
