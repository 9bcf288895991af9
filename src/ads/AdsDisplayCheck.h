#pragma once
// The ad adapter's twin for the ads test page: the same set-up, loading, flags and outcomes as
// AdController, but a show never falls back to another network; when its network cannot serve, a
// toast says so, so each network can be tried on its own.
#include "ads/AdNetworkAdapter.h"

namespace ds {

class AdsDisplayCheck final : public AdNetworkAdapter {
  DS_COMPONENT(AdsDisplayCheck)
 public:
  static inline AdsDisplayCheck* instance = nullptr;

  void Awake() override;
  void ShowAdmobInterstitial() override;
  void ShowIronSourceInterstitial() override;
  /// Shows the vendor's default placement at once, ready or not.
  void ShowOrviaAd() override;
  void ShowAdmobRewardBasedVideo() override;
  void ShowIronSourceRewardVideo() override;

  static void Reflect(TypeBuilder<AdsDisplayCheck>& t);

 protected:
  void OrviaAdFailed() override;
  void OrviaVideoFailed() override;
};

}  // namespace ds
