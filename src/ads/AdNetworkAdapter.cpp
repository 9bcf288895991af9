/*
 * Drives three ad networks and turns their events into one rewarded or not-rewarded answer for
 * AdManager. Start initializes the libraries and registers the handlers, and OnDestroy removes
 * them. For AdMob and IronSource a video show marks a VideoShow active, the library's events move
 * it through Rewarded and Closed, and Finish resets it and reports; Update ends a closed video
 * whose reward never came. The engine vendor has no such record: its single result callback clears
 * the flags and reports directly. Interstitials report nothing to AdManager, but their flags and
 * pointer decide whether another may load.
 */
#include "ads/AdNetworkAdapter.h"

#include "ads/AdManager.h"
#include "platform/ad_standin.h"
#include "platform/admob.h"
#include "platform/ironsource.h"
#include "platform/log.h"
#include "platform/web_bridge.h"

namespace ds {
namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

AdStandIns& AdNetworkAdapter::ads() const { return AdStandIns::Ensure(engine()); }

// Handlers are registered before IronSource is initialized, so an event raised during its Init
// already finds a listener. The vendor's service is initialized only where it says it is
// supported. IronSource is initialized once for each of the two ad units used here.
void AdNetworkAdapter::Start() {
  IsRequestedAdmobRewardBasedVideo = false;
  IsRewardVideoRequested = false;
  AdStandIns& a = ads();
  a.admob().Initialize(AdmobAdUnitID);
  AdmobRewardBasedVideo = &a.admob().RewardBasedVideo();
  Listen();
  if (a.vendor().isSupported()) a.vendor().Initialize(OrviaGameID);
  a.ironSource().Init(IronSourceID, IronSourceAdUnit::RewardedVideo);
  a.ironSource().Init(IronSourceID, IronSourceAdUnit::Interstitial);
  a.ironSource().ShouldTrackNetworkState(true);
}

void AdNetworkAdapter::OnDestroy() { StopListening(); }

void AdNetworkAdapter::OnApplicationPause(bool paused) {
  Debug::Log(std::string("----------- OnApplicationPause isPaused=") + TrueFalse(paused));
  ads().ironSource().OnApplicationPause(paused);
}

// --- the libraries' events ---------------------------------------------------------------------

void AdNetworkAdapter::Listen() {
  AdStandIns& a = ads();
  // Each handler holds a reference that empties when this adapter goes; its tokens are removed
  // when it is destroyed.
  auto on = [this](auto& event, auto handler) {
    // The generic argument pack lets one helper serve events with different parameter lists, and
    // the handler receives the adapter as its first argument instead of capturing it.
    const int token = event.Add([self = Ref<AdNetworkAdapter>(this), handler](auto&&... args) {
      if (AdNetworkAdapter* me = self.get()) handler(*me, args...);
    });
    // The event is captured by reference, so the library objects must still exist when
    // StopListening runs these removers.
    unsubscribe_.push_back([&event, token] { event.Remove(token); });
  };
  AdMobRewardBasedVideo& v = a.admob().RewardBasedVideo();
  on(v.OnAdLoaded, [](AdNetworkAdapter&) { Debug::Log("HandleRewardBasedVideoLoaded"); });
  on(v.OnAdFailedToLoad, [](AdNetworkAdapter& me, const std::string& message) {
    Debug::Log("HandleRewardBasedVideoFailedToLoad " + message);
    if (!me.IsRequestedAdmobRewardBasedVideo) return;  // another adapter's request
    me.IsRequestedAdmobRewardBasedVideo = false;
    // A failed load is retried once: at RequestCount 0 the video is requested again and the count
    // becomes 1, so the next failure only clears the flag. A reward or a close sets the count back
    // to 0. The requested flag has to be cleared before this point, or the new request would
    // return early.
    if (me.RequestCount == 0) {
      me.RequestAdmobRewardBasedVideo();
      me.RequestCount = 1;
    }
  });
  on(v.OnAdOpening, [](AdNetworkAdapter& me) {
    Debug::Log("HandleRewardBasedVideoOpened");
    if (me.admobVideo_.active) me.IsVideoRewarded = false;
  });
  on(v.OnAdStarted, [](AdNetworkAdapter& me) {
    Debug::Log("HandleRewardBasedVideoStarted");
    if (me.admobVideo_.active) me.IsVideoRewarded = false;
  });
  on(v.OnAdRewarded, [](AdNetworkAdapter& me, const std::string&, double) {
    Debug::Log("HandleRewardBasedVideoRewarded");
    if (!me.admobVideo_.active) return;
    me.IsVideoRewarded = true;
    me.RequestCount = 0;
    me.IsRequestedAdmobRewardBasedVideo = false;
    me.IsRewardVideoRequested = false;
    // The reward alone does not end the show. It is recorded here and paid at the close, unless
    // the close came first.
    me.Rewarded(me.admobVideo_);
  });
  on(v.OnAdClosed, [](AdNetworkAdapter& me) {
    Debug::Log("HandleRewardBasedVideoClosed");
    // After an unrewarded close the show stays active while it waits for a late reward, so the
    // closed test is needed too: a repeated close would otherwise restart that wait.
    if (!me.admobVideo_.active || me.admobVideo_.closed) return;
    me.RequestCount = 0;
    me.IsRequestedAdmobRewardBasedVideo = false;
    me.IsRewardVideoRequested = false;
    // Loads the next video as soon as this one closes. The requested flag was cleared just above
    // because the request refuses to run while it is set.
    me.RequestAdmobRewardBasedVideo();
    me.Closed(me.admobVideo_);
  });
  on(v.OnAdLeavingApplication, [](AdNetworkAdapter&) { Debug::Log("HandleRewardBasedVideoLeftApplication"); });
  on(v.OnAdFailedToShow, [](AdNetworkAdapter& me, const std::string& message) {
    Debug::Log("HandleRewardBasedVideoFailedToShow " + message);
    if (!me.admobVideo_.active) return;
    me.IsRequestedAdmobRewardBasedVideo = false;
    me.IsRewardVideoRequested = false;
    // The outcome is reported before the next video is loaded, and no late reward is waited for
    // because the video never showed.
    me.Finish(me.admobVideo_, false);
    me.RequestAdmobRewardBasedVideo();
  });

  IronSourceStandIn& s = a.ironSource();
  on(s.InterstitialAdReadyEvent, [](AdNetworkAdapter&) { Debug::Log("InterstitialAdReadyEvent"); });
  on(s.InterstitialAdLoadFailedEvent,
     [](AdNetworkAdapter&, const IronSourceError& e) { Debug::Log("InterstitialAdLoadFailedEvent " + e.description); });
  on(s.InterstitialAdShowSucceededEvent, [](AdNetworkAdapter&) { Debug::Log("InterstitialAdShowSucceededEvent"); });
  on(s.InterstitialAdShowFailedEvent, [](AdNetworkAdapter& me, const IronSourceError& e) {
    Debug::Log("InterstitialAdShowFailedEvent " + e.description);
    me.ironSourceInterstitial_ = false;
  });
  on(s.InterstitialAdClickedEvent, [](AdNetworkAdapter&) { Debug::Log("InterstitialAdClickedEvent"); });
  on(s.InterstitialAdOpenedEvent, [](AdNetworkAdapter&) { Debug::Log("InterstitialAdOpenedEvent"); });
  on(s.InterstitialAdClosedEvent, [](AdNetworkAdapter& me) {
    Debug::Log("InterstitialAdClosedEvent");
    me.ironSourceInterstitial_ = false;
  });
  on(s.RewardedVideoAdOpenedEvent, [](AdNetworkAdapter& me) {
    Debug::Log("RewardedVideoAdOpenedEvent");
    if (me.ironSourceVideo_.active) me.IsVideoRewarded = false;
  });
  on(s.RewardedVideoAdClosedEvent, [](AdNetworkAdapter& me) {
    Debug::Log("RewardedVideoAdClosedEvent");
    // Same double-close test as for AdMob, but no next video is requested here.
    if (!me.ironSourceVideo_.active || me.ironSourceVideo_.closed) return;
    me.IsRewardVideoRequested = false;
    me.Closed(me.ironSourceVideo_);
  });
  on(s.RewardedVideoAvailabilityChangedEvent, [](AdNetworkAdapter&, bool available) {
    Debug::Log(std::string("RewardedVideoAvailabilityChangedEvent ") + TrueFalse(available));
  });
  on(s.RewardedVideoAdStartedEvent, [](AdNetworkAdapter&) { Debug::Log("RewardedVideoAdStartedEvent"); });
  on(s.RewardedVideoAdEndedEvent, [](AdNetworkAdapter&) { Debug::Log("RewardedVideoAdEndedEvent"); });
  on(s.RewardedVideoAdRewardedEvent, [](AdNetworkAdapter& me, const IronSourcePlacement& p) {
    Debug::Log("RewardedVideoAdRewardedEvent " + p.placementName);
    if (!me.ironSourceVideo_.active) return;
    me.IsVideoRewarded = true;
    me.IsRewardVideoRequested = false;
    me.Rewarded(me.ironSourceVideo_);
  });
  on(s.RewardedVideoAdShowFailedEvent, [](AdNetworkAdapter& me, const IronSourceError& e) {
    Debug::Log("RewardedVideoAdShowFailedEvent " + e.description);
    if (!me.ironSourceVideo_.active) return;
    me.IsRewardVideoRequested = false;
    me.Finish(me.ironSourceVideo_, false);
  });
}

// Clearing the list makes a second call harmless, since each remover runs once.
void AdNetworkAdapter::StopListening() {
  for (auto& remove : unsubscribe_) remove();
  unsubscribe_.clear();
}

// --- one rewarded video's outcome --------------------------------------------------------------

void AdNetworkAdapter::Rewarded(VideoShow& show) {
  // In the usual order, reward then close, this call only sets the mark and Closed pays. In the
  // reversed order the show is already closed, so the reward finishes it at once.
  if (show.rewarded) return;  // a second reward for the same video
  show.rewarded = true;
  if (show.closed) Finish(show, true);  // it came after the close: it still pays, once
}

void AdNetworkAdapter::Closed(VideoShow& show) {
  if (show.rewarded) return Finish(show, true);
  // A reward that the library sends after its close may still be on its way.
  show.closed = true;
  // Starts the wait that Update measures. Unscaled time keeps it running when the game clock is
  // slowed or stopped.
  show.closedAt = engine().unscaledTime();
}

void AdNetworkAdapter::Finish(VideoShow& show, bool rewarded) {
  // The record is reset before reporting because the receiver may start another video from inside
  // the report; resetting afterwards would wipe the new show's record.
  show = VideoShow{};
  Report(rewarded);
}

void AdNetworkAdapter::Update() {
  // Example: a video closed at 10.0 without a reward is still waiting at 10.48 and ends not
  // rewarded on the first frame at 10.5 or later. A reward at 10.3 would already have finished it
  // as paid. The tiny tolerance stops floating-point rounding from costing an extra frame at the
  // exact limit.
  const double now = engine().unscaledTime();
  for (VideoShow* show : {&admobVideo_, &ironSourceVideo_})
    if (show->active && show->closed && !show->rewarded && now - show->closedAt >= kLateRewardSeconds - 1e-9)
      Finish(*show, false);
}

bool AdNetworkAdapter::RewardedVideoInFlight() const {
  // A closed video still waiting for a late reward counts as in flight, although
  // IsRewardVideoRequested is already false by then.
  return admobVideo_.active || ironSourceVideo_.active || IsOrviaVideoRequested;
}

void AdNetworkAdapter::Report(bool rewarded) {
  if (AdManager::instance)
    AdManager::instance->VideoWatchedSuccessfully(rewarded);
  else
    Debug::Log("AdManager missing: VideoWatchedSuccessfully skipped");
}

// The request ends "not rewarded", so its receiver is answered and dropped rather than left
// waiting for a video that will not come.
void AdNetworkAdapter::NothingToShow() { Report(false); }

void AdNetworkAdapter::Toast(const std::string& message) {
  // Without an AdManager the message goes straight to the web bridge, so the notice is not lost.
  if (AdManager::instance)
    AdManager::instance->ShowToast(message);
  else
    WebBridge::Ensure(engine()).ShowToastMessage(message);
}

// --- loading ahead -----------------------------------------------------------------------------

void AdNetworkAdapter::RequestAdmobInterstitial() {
  // The pointer is set from the request until the ad closes or fails, so an ad that is still
  // loading or on screen also blocks a second request, not just a loaded one.
  if (AdmobInterstitial) {
    Debug::Log("------ Admob Ad Ready Already(interstitial) so returning");
    return;
  }
  AdmobInterstitial = ads().admob().CreateInterstitial(AdmobAdUnitID);
  // Events of an interstitial that was since replaced find it gone and do nothing.
  auto on = [this, ad = std::weak_ptr<AdMobInterstitial>(AdmobInterstitial)](auto& event, auto handler) {
    // The ad is held weakly because this handler is stored in the ad's own event; a shared pointer
    // here would keep the ad alive through itself.
    event.Add([self = Ref<AdNetworkAdapter>(this), ad, handler](auto&&... args) {
      AdNetworkAdapter* me = self.get();
      if (me && !ad.expired() && me->AdmobInterstitial == ad.lock()) handler(*me, args...);
    });
  };
  // Resetting the pointer is what allows the next RequestAdmobInterstitial to create a new ad.
  auto drop = [](AdNetworkAdapter& me) {
    me.AdmobInterstitial->Destroy();
    me.AdmobInterstitial = nullptr;
  };
  AdMobInterstitial& ad = *AdmobInterstitial;
  on(ad.OnAdLoaded, [](AdNetworkAdapter&) { Debug::Log("HandleOnAdLoaded"); });
  on(ad.OnAdFailedToLoad, [drop](AdNetworkAdapter& me, const std::string& message) {
    Debug::Log("HandleOnAdFailedToLoad " + message);
    drop(me);
  });
  on(ad.OnAdOpening, [](AdNetworkAdapter&) { Debug::Log("HandleOnAdOpened"); });
  on(ad.OnAdClosed, [drop](AdNetworkAdapter& me) {
    Debug::Log("HandleOnAdClosed");
    drop(me);
  });
  on(ad.OnAdLeavingApplication, [](AdNetworkAdapter&) { Debug::Log("HandleOnAdLeftApplication"); });
  on(ad.OnAdFailedToShow, [drop](AdNetworkAdapter& me, const std::string& message) {
    Debug::Log("HandleOnAdFailedToShow " + message);
    drop(me);
  });
  // Loading comes last, so a result raised inside the call finds every handler attached.
  ad.LoadAd(AdRequest{});
}

void AdNetworkAdapter::RequestAdmobRewardBasedVideo() {
  // The flag outlasts a successful load: it is cleared by a failed load, a reward, a close or a
  // failed show. A video that is loaded but not yet shown therefore is not requested again.
  if (IsRequestedAdmobRewardBasedVideo) {
    Debug::Log("---- Request Admob Reward based video alreay loaded so returing");
    return;
  }
  // Set before the load call because the failure handler ignores failures while this flag is
  // unset.
  IsRequestedAdmobRewardBasedVideo = true;
  ads().admob().RewardBasedVideo().LoadAd(AdRequest{}, AdmobRewardID);
}

void AdNetworkAdapter::LoadIronSourceInterstitial() {
  if (!ads().ironSource().IsInterstitialReady()) ads().ironSource().LoadInterstitial();
}

bool AdNetworkAdapter::IsIronSourceInterstitialAvailable() { return ads().ironSource().IsInterstitialReady(); }
bool AdNetworkAdapter::IsIronSourceRewardVideoAvailable() { return ads().ironSource().IsRewardedVideoAvailable(); }

void AdNetworkAdapter::ValidateIntegration() {
  Debug::Log("---- IronSource Validate Integration");
  ads().ironSource().ValidateIntegration();
}

// --- showing -----------------------------------------------------------------------------------

bool AdNetworkAdapter::AdmobInterstitialReady() const { return AdmobInterstitial && AdmobInterstitial->IsLoaded(); }
bool AdNetworkAdapter::AdmobVideoReady() const { return ads().admob().RewardBasedVideo().IsLoaded(); }
bool AdNetworkAdapter::IronSourceInterstitialReady() const { return ads().ironSource().IsInterstitialReady(); }

bool AdNetworkAdapter::RewardVideoAlreadyRequested(const char* operation) const {
  if (!IsRewardVideoRequested) return false;
  Debug::Log(std::string("-------- ") + operation + " is returning ISRewardVideoRequested true");
  return true;
}

// Dereferences the pointer unchecked, so call it only after AdmobInterstitialReady returned true.
void AdNetworkAdapter::ShowAdmobInterstitialNow() { AdmobInterstitial->Show(); }

void AdNetworkAdapter::ShowIronSourceInterstitialNow() {
  ironSourceInterstitial_ = true;
  ads().ironSource().ShowInterstitial();
}

void AdNetworkAdapter::ShowOrviaInterstitialNow() {
  IsOrviaAdRequested = true;  // before the call, so a result inside it finds it set
  ads().vendor().Show(FirstResultTo(&AdNetworkAdapter::AdCallbackhandler));
}

ShowOptions AdNetworkAdapter::FirstResultTo(void (AdNetworkAdapter::*handler)(ShowResult)) {
  // The flag is shared so that every copy of the callback sees the same value. The exchange sets
  // it before the handler runs: the first result reads false and is passed on, while any later
  // one, even one arriving inside the handler, reads true and is only logged.
  auto once = std::make_shared<bool>(false);
  return {[self = Ref<AdNetworkAdapter>(this), once, handler](ShowResult result) {
    if (std::exchange(*once, true)) return Debug::Log("a second result for one show ignored");
    if (AdNetworkAdapter* me = self.get()) (me->*handler)(result);
  }};
}

void AdNetworkAdapter::ShowAdmobVideoNow() {
  if (admobVideo_.active) Finish(admobVideo_, false);  // a close still waiting for a late reward
  IsRewardVideoRequested = true;
  // Marks the show active with its other fields at their defaults. This must precede Show, since
  // the event handlers ignore events while the record is inactive.
  admobVideo_ = VideoShow{true};
  ads().admob().RewardBasedVideo().Show();
}

void AdNetworkAdapter::ShowIronSourceVideoNow() {
  if (ironSourceVideo_.active) Finish(ironSourceVideo_, false);
  IsRewardVideoRequested = true;
  // Each network has its own record, so an AdMob event cannot end an IronSource video or the
  // reverse.
  ironSourceVideo_ = VideoShow{true};
  ads().ironSource().ShowRewardedVideo();
}

void AdNetworkAdapter::ShowOrviaRewardedVideoAd() {
  if (IsRewardVideoRequested || IsOrviaVideoRequested) {
    Debug::Log("-------- ShowOrviaRewardedVideoAd is returning, a video is requested already");
    return;
  }
  IsOrviaVideoRequested = true;
  // This second flag is the one RewardVideoAlreadyRequested tests, so it also holds back rewarded
  // shows of the other networks that use that guard.
  IsRewardVideoRequested = true;
  ads().vendor().Show(OrviaPlacementId, FirstResultTo(&AdNetworkAdapter::VideoAdCallbackhandler));
}

// Only a failure leads to further action, which the derived class chooses; finished and skipped
// are treated alike apart from the log line.
void AdNetworkAdapter::AdCallbackhandler(ShowResult result) {
  IsOrviaAdRequested = false;
  switch (result) {
    case ShowResult::Finished: Debug::Log("Orvia interstitial finished"); break;
    case ShowResult::Skipped: Debug::Log("Orvia interstitial skipped"); break;
    case ShowResult::Failed: OrviaAdFailed(); break;
  }
}

void AdNetworkAdapter::VideoAdCallbackhandler(ShowResult result) {
  // Both flags are cleared before the result is handled, because OrviaVideoFailed may fall back to
  // another network, whose guard would refuse while IsRewardVideoRequested is set. Finished and
  // skipped report at once; after a failure the derived class decides how the request goes on.
  IsOrviaVideoRequested = false;
  IsRewardVideoRequested = false;
  switch (result) {
    case ShowResult::Finished: Report(true); break;
    case ShowResult::Skipped: Report(false); break;
    case ShowResult::Failed: OrviaVideoFailed(); break;
  }
}

}  // namespace ds
