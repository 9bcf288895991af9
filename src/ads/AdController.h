#pragma once
// The ad adapter: the only code that talks to the three ad networks. The scheduler (AdManager)
// decides which network to ask; this decides what happens when that network has nothing ready:
// each show tries the networks in a fixed order and stops at the first that can serve
// (AdNetworkAdapter holds what the adapter and its test twin share).
#include "ads/AdNetworkAdapter.h"

namespace ds {

class AdController final : public AdNetworkAdapter {
  DS_COMPONENT(AdController)
 public:
  static inline AdController* instance = nullptr;

  void Awake() override;

  /// AdMob, else ironSource, else the engine vendor's service when enabled; else nothing.
  void ShowAdmobInterstitial() override;
  /// ironSource, else AdMob, else the engine vendor's service when enabled.
  void ShowIronSourceInterstitial() override;
  /// The engine vendor's interstitial, when it is ready and none of it is showing.
  void ShowOrviaAd() override;
  /// AdMob, else ironSource, else the engine vendor's service when enabled; else a toast.
  void ShowAdmobRewardBasedVideo() override;
  /// ironSource, else AdMob, else the engine vendor's service when enabled; else a toast.
  void ShowIronSourceRewardVideo() override;

  static void Reflect(TypeBuilder<AdController>& t);

 protected:
  void OrviaAdFailed() override;
  void OrviaVideoFailed() override;
};

}  // namespace ds
