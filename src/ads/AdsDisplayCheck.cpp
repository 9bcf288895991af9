/*
 * Shows an advert from the one network asked for, or says in a toast that it is not ready. AdMob
 * and ironSource are tested for readiness before the show, Orvia is not. The two rewarded shows
 * first ask RewardVideoAlreadyRequested and stop if it returns true. Orvia's failures come in
 * through the two overrides.
 */
#include "ads/AdsDisplayCheck.h"

#include "platform/log.h"

namespace ds {

void AdsDisplayCheck::Awake() { SetInstance(instance); }

void AdsDisplayCheck::ShowAdmobInterstitial() {
  if (AdmobInterstitialReady())
    ShowAdmobInterstitialNow();
  else
    Toast("Admob ad not ready to display");
}

void AdsDisplayCheck::ShowIronSourceInterstitial() {
  if (IronSourceInterstitialReady())
    ShowIronSourceInterstitialNow();
  else
    Toast("Ironsource ad not ready to display");
}

void AdsDisplayCheck::ShowOrviaAd() { ShowOrviaInterstitialNow(); }

void AdsDisplayCheck::ShowAdmobRewardBasedVideo() {
  if (RewardVideoAlreadyRequested("ShowAdmobRewardBasedVideo")) return;
  if (AdmobVideoReady())
    ShowAdmobVideoNow();
  else
    Toast("---------Admob Video not ready to display");
}

void AdsDisplayCheck::ShowIronSourceRewardVideo() {
  if (RewardVideoAlreadyRequested("ShowIronSourceRewardVideo")) return;
  if (IsIronSourceRewardVideoAvailable())
    ShowIronSourceVideoNow();
  else
    Toast("IronSource Video not ready to display");
}

void AdsDisplayCheck::OrviaAdFailed() { Toast("Orvia Ads Failed"); }

// Unlike the interstitial failure, this one also calls NothingToShow after the toast.
void AdsDisplayCheck::OrviaVideoFailed() {
  Toast("Orvia Video Failed to display");
  NothingToShow();
}

void AdsDisplayCheck::Reflect(TypeBuilder<AdsDisplayCheck>& t) {
  t.Instance("instance", &instance);
  ReflectAdapter(t);
}

}  // namespace ds
