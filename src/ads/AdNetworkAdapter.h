#pragma once
// What the ad adapter (AdController) and its test twin (AdsDisplayCheck) share: the three
// networks' set-up, loading ahead, the flags that keep a load or a show from starting twice, and
// the handling of every network event. They differ only in what a show does when its network
// cannot serve (the adapter falls back to another network, the twin says so in a toast).
//
// Rules kept beyond the flags' own:
// - Every rewarded video this adapter started ends in exactly one outcome: rewarded or not. A
//   reward event that comes twice counts once; one that comes after the close (a library breaking
//   its order) still pays, if it comes within kLateRewardSeconds of real time, after which the
//   close reports "not rewarded". A show that fails, and a request that finds no network to fall
//   back to after the engine vendor's video failed, end "not rewarded" and clear the in-flight
//   flag, so the receiver is not left waiting and later videos can show.
// - The libraries' events go to every adapter registered with them; an adapter acts only on
//   shows it started itself, so the adapter and the twin side by side never report one video
//   twice.
// - The engine vendor's in-flight flags are set before the show call, so a result that arrived
//   inside it would clear them, not find them unset.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/vendor_ads.h"

namespace ds {

class AdMobInterstitial;
class AdMobRewardBasedVideo;
class AdStandIns;

class AdNetworkAdapter : public Component {
 public:
  static constexpr double kLateRewardSeconds = 0.5;

  // --- designer settings (the ad accounts) ------------------------------------------------------
  std::string AdmobAdUnitID = "ca-app-pub-3940256099942544/1033173712";
  std::string AdmobRewardID = "ca-app-pub-3940256099942544/5224354917";
  std::string OrviaGameID = "4173412";
  std::string IronSourceID = "1a4d2c8e";
  std::string OrviaPlacementId = VendorAdsStandIn::kRewardedPlacement;

  // --- state ----------------------------------------------------------------------------------
  std::shared_ptr<AdMobInterstitial> AdmobInterstitial;
  AdMobRewardBasedVideo* AdmobRewardBasedVideo = nullptr;
  bool IsOrviaVideoRequested = false;
  bool IsOrviaAdRequested = false;
  bool IsRequestedAdmobRewardBasedVideo = false;
  bool IsRewardVideoRequested = false;
  bool IsVideoRewarded = false;
  bool IsEnableOrviaInterstital = false;
  bool IsEnableOrviaReward = false;
  int RequestCount = 0;

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

  // --- loading ahead --------------------------------------------------------------------------
  void RequestAdmobInterstitial();
  void LoadIronSourceInterstitial();
  void RequestAdmobRewardBasedVideo();
  bool IsIronSourceInterstitialAvailable();
  bool IsIronSourceRewardVideoAvailable();
  void ValidateIntegration();

  // --- showing (what differs between the adapter and its twin) ----------------------------------
  virtual void ShowAdmobInterstitial() = 0;
  virtual void ShowIronSourceInterstitial() = 0;
  virtual void ShowOrviaAd() = 0;
  virtual void ShowAdmobRewardBasedVideo() = 0;
  virtual void ShowIronSourceRewardVideo() = 0;
  void ShowOrviaRewardedVideoAd();

  /// The engine vendor's service reports each show's result here.
  void AdCallbackhandler(ShowResult result);
  void VideoAdCallbackhandler(ShowResult result);

  /// Whether a rewarded video this adapter started is on its way or playing.
  bool RewardedVideoInFlight() const;

 protected:
  // Starting a network's show, with the bookkeeping of which adapter started it.
  void ShowAdmobInterstitialNow();
  void ShowIronSourceInterstitialNow();
  void ShowOrviaInterstitialNow();
  // A rewarded show marks IsRewardVideoRequested.
  void ShowAdmobVideoNow();
  void ShowIronSourceVideoNow();
  bool AdmobInterstitialReady() const;
  bool AdmobVideoReady() const;
  bool IronSourceInterstitialReady() const;
  /// The guard of the rewarded shows: true, with `operation`'s log line, while a rewarded video
  /// is under way.
  bool RewardVideoAlreadyRequested(const char* operation) const;

  virtual void OrviaAdFailed() = 0;
  virtual void OrviaVideoFailed() = 0;
  /// A rewarded video ended (AdManager.VideoWatchedSuccessfully).
  void Report(bool rewarded);
  /// No video could be shown for the request in hand: it ends "not rewarded".
  void NothingToShow();
  void Toast(const std::string& message);
  AdStandIns& ads() const;

  template <class T>
  static void ReflectAdapter(TypeBuilder<T>& t);

 private:
  // One rewarded video of one network, as this adapter sees it.
  struct VideoShow {
    bool active = false;
    bool rewarded = false;
    bool closed = false;
    double closedAt = 0;
  };
  void Rewarded(VideoShow& show);
  void Closed(VideoShow& show);
  void Finish(VideoShow& show, bool rewarded);
  // A receiver for one show of the engine vendor's service: the first result goes to `handler`
  // (while this adapter lives), any later one only to the log.
  ShowOptions FirstResultTo(void (AdNetworkAdapter::*handler)(ShowResult));
  void Listen();
  void StopListening();

  VideoShow admobVideo_, ironSourceVideo_;
  bool ironSourceInterstitial_ = false;
  std::vector<std::function<void()>> unsubscribe_;
};

template <class T>
void AdNetworkAdapter::ReflectAdapter(TypeBuilder<T>& t) {
  t.Field("AdmobAdUnitID", &T::AdmobAdUnitID)
      .Field("AdmobRewardID", &T::AdmobRewardID)
      .Field("OrviaGameID", &T::OrviaGameID)
      .Field("IronSourceID", &T::IronSourceID)
      .Field("OrviaPlacementId", &T::OrviaPlacementId)
      .Field("IsOrviaVideoRequested", &T::IsOrviaVideoRequested)
      .Field("IsOrviaAdRequested", &T::IsOrviaAdRequested)
      .Field("IsRequestedAdmobRewardBasedVideo", &T::IsRequestedAdmobRewardBasedVideo)
      .Field("IsRewardVideoRequested", &T::IsRewardVideoRequested)
      .Field("IsVideoRewarded", &T::IsVideoRewarded)
      .Field("IsEnableOrviaInterstital", &T::IsEnableOrviaInterstital)
      .Field("IsEnableOrviaReward", &T::IsEnableOrviaReward)
      .Field("RequestCount", &T::RequestCount);
  t.Computed("hasAdmobInterstitial", [](const T& a) { return static_cast<bool>(a.AdmobInterstitial); });
  t.Op("RequestAdmobInterstitial", &T::RequestAdmobInterstitial)
      .Op("LoadIronSourceInterstitial", &T::LoadIronSourceInterstitial)
      .Op("RequestAdmobRewardBasedVideo", &T::RequestAdmobRewardBasedVideo)
      .Op("ValidateIntegration", &T::ValidateIntegration)
      .Op("ShowAdmobInterstitial", &T::ShowAdmobInterstitial)
      .Op("ShowIronSourceInterstitial", &T::ShowIronSourceInterstitial)
      .Op("ShowOrviaAd", &T::ShowOrviaAd)
      .Op("ShowAdmobRewardBasedVideo", &T::ShowAdmobRewardBasedVideo)
      .Op("ShowIronSourceRewardVideo", &T::ShowIronSourceRewardVideo)
      .Op("ShowOrviaRewardedVideoAd", &T::ShowOrviaRewardedVideoAd);
}

}  // namespace ds
