#pragma once
// Stand-in for the ironSource client library (ad_standin.h says how stand-ins behave).
//
// Event orders it keeps: an interstitial loads on request (ready, or load failed); on show:
// opened, show succeeded, then closed once dismissed; a show with nothing ready or that fails
// raises show failed alone. The rewarded video loads by itself once initialised for it and
// reports each change of availability; on show: opened, started, then ended and rewarded when it
// played to its end, then closed; with nothing available, or failing, show failed alone.
#include <functional>
#include <string>

#include "platform/ad_standin.h"

namespace ds {

enum class IronSourceAdUnit { RewardedVideo, Interstitial };

struct IronSourceError {
  int code = 0;
  std::string description;
};

struct IronSourcePlacement {
  std::string placementName = "DefaultRewardedVideo";
  std::string rewardName = "Virtual Item";
  int rewardAmount = 1;
};

class IronSourceStandIn final : public AdStandInNetwork {
 public:
  explicit IronSourceStandIn(AdStandIns& owner) : AdStandInNetwork(owner, "ironSource") {}

  AdEvent<> InterstitialAdReadyEvent;
  AdEvent<const IronSourceError&> InterstitialAdLoadFailedEvent;
  AdEvent<> InterstitialAdShowSucceededEvent;
  AdEvent<const IronSourceError&> InterstitialAdShowFailedEvent;
  AdEvent<> InterstitialAdClickedEvent;
  AdEvent<> InterstitialAdOpenedEvent;
  AdEvent<> InterstitialAdClosedEvent;
  AdEvent<> RewardedVideoAdOpenedEvent;
  AdEvent<> RewardedVideoAdClosedEvent;
  AdEvent<bool> RewardedVideoAvailabilityChangedEvent;
  AdEvent<> RewardedVideoAdStartedEvent;
  AdEvent<> RewardedVideoAdEndedEvent;
  AdEvent<const IronSourcePlacement&> RewardedVideoAdRewardedEvent;
  AdEvent<const IronSourceError&> RewardedVideoAdShowFailedEvent;

  void Init(const std::string& appKey, IronSourceAdUnit unit);
  void ShouldTrackNetworkState(bool track) { trackNetwork_ = track; }
  void OnApplicationPause(bool paused);
  void ValidateIntegration();

  bool IsInterstitialReady() const { return interstitialReady_; }
  void LoadInterstitial();
  void ShowInterstitial();

  /// Whether a rewarded video can show now (answered at once; never while unreachable).
  bool IsRewardedVideoAvailable() const;
  void ShowRewardedVideo();

  bool paused() const { return paused_; }

 private:
  void LoadRewarded();
  void SetAvailable(bool available);

  bool rewardedInit_ = false, interstitialInit_ = false, trackNetwork_ = false, paused_ = false;
  bool interstitialLoading_ = false, interstitialReady_ = false;
  bool rewardedLoading_ = false, rewardedAvailable_ = false;
};

}  // namespace ds
