#pragma once
// Stand-in for the AdMob client library: its shared rewarded-video client and its interstitial
// objects, with the library's events (ad_standin.h says how stand-ins behave).
//
// Event orders it keeps: an interstitial loads (loaded or failed to load), then on show opening,
// and closed once dismissed. A rewarded video loads likewise; on show: opening, started, then
// rewarded when it played to its end, then closed. Showing what is not loaded does nothing, as
// the library does. A show that fails (behaviour.showFails, or another ad already on screen)
// raises OnAdFailedToShow and nothing else; the ad is used up.
#include <functional>
#include <memory>
#include <string>

#include "platform/ad_standin.h"

namespace ds {

/// An empty ad request: no targeting, no extras.
struct AdRequest {};

class AdMobInterstitial {
 public:
  AdEvent<> OnAdLoaded;
  AdEvent<const std::string&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;
  AdEvent<> OnAdLeavingApplication;
  AdEvent<const std::string&> OnAdFailedToShow;

  const std::string& adUnitId() const { return adUnitId_; }
  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return loaded_; }
  void Show();
  /// Frees the ad; it raises nothing more.
  void Destroy();

 private:
  friend class AdMobStandIn;
  AdMobInterstitial(AdMobStandIn& owner, std::string adUnitId) : owner_(owner), adUnitId_(std::move(adUnitId)) {}
  AdMobStandIn& owner_;
  std::string adUnitId_;
  std::weak_ptr<AdMobInterstitial> self_;
  bool loading_ = false, loaded_ = false, destroyed_ = false;
};

class AdMobRewardBasedVideo {
 public:
  AdEvent<> OnAdLoaded;
  AdEvent<const std::string&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdStarted;
  AdEvent<const std::string&, double> OnAdRewarded;
  AdEvent<> OnAdClosed;
  AdEvent<> OnAdLeavingApplication;
  AdEvent<const std::string&> OnAdFailedToShow;

  void LoadAd(const AdRequest& request, const std::string& adUnitId);
  bool IsLoaded() const { return loaded_; }
  void Show();

 private:
  friend class AdMobStandIn;
  explicit AdMobRewardBasedVideo(AdMobStandIn& owner) : owner_(owner) {}
  AdMobStandIn& owner_;
  bool loading_ = false, loaded_ = false;
};

class AdMobStandIn final : public AdStandInNetwork {
 public:
  explicit AdMobStandIn(AdStandIns& owner);
  void Initialize(const std::string& appId);
  bool initialized() const { return initialized_; }
  /// The library's one rewarded-video client.
  AdMobRewardBasedVideo& RewardBasedVideo() { return *rewarded_; }
  std::shared_ptr<AdMobInterstitial> CreateInterstitial(const std::string& adUnitId);

 private:
  friend class AdMobInterstitial;
  friend class AdMobRewardBasedVideo;
  std::unique_ptr<AdMobRewardBasedVideo> rewarded_;
  bool initialized_ = false;
};

}  // namespace ds
