/*
 * Plays out an ad network's two flows over the base class's Post, After, LoadFills and BeginShow
 * helpers. Interstitials wait for a load request, while the rewarded video starts loading on
 * initialisation and schedules its own retries. Loading and ready flags gate both flows, and load
 * results reach listeners through Post, after the flags have been updated.
 */
#include "platform/ironsource.h"

#include "platform/log.h"
#include "platform/network.h"

namespace ds {
namespace {
const IronSourceError kNoAds{509, "No ads to show"};
const IronSourceError kShowFailed{520, "Show failed"};
}  // namespace

void IronSourceStandIn::Init(const std::string& appKey, IronSourceAdUnit unit) {
  Debug::Log("ironSource stand-in initialised for " + appKey +
             (unit == IronSourceAdUnit::RewardedVideo ? " (rewarded video)" : " (interstitial)"));
  if (unit == IronSourceAdUnit::Interstitial) {
    interstitialInit_ = true;
    return;
  }
  // A repeated call must not start a second load.
  if (rewardedInit_) return;
  rewardedInit_ = true;
  LoadRewarded();
}

void IronSourceStandIn::OnApplicationPause(bool paused) { paused_ = paused; }

void IronSourceStandIn::ValidateIntegration() { Debug::Log("ironSource stand-in: integration is complete"); }

void IronSourceStandIn::LoadInterstitial() {
  // A request made while a load is pending or an ad is waiting is dropped without an event.
  if (!interstitialInit_ || interstitialLoading_ || interstitialReady_) return;
  interstitialLoading_ = true;
  std::string why;
  const bool fills = LoadFills(why);
  Post([this, fills, why] {
    // Cleared before the events so that a load-failed listener can call LoadInterstitial again and
    // get past its guard.
    interstitialLoading_ = false;
    interstitialReady_ = fills;
    if (fills) {
      InterstitialAdReadyEvent();
    } else {
      InterstitialAdLoadFailedEvent({510, why});
    }
  });
}

void IronSourceStandIn::ShowInterstitial() {
  auto failed = [this](IronSourceError error) {
    Post([this, error] {
      InterstitialAdShowFailedEvent(error);
    });
  };
  if (!interstitialReady_) return failed(kNoAds);
  // The ad is used up before the show is tried, so a failed show also needs a fresh load.
  interstitialReady_ = false;
  // With showFails set, the short circuit means BeginShow is not called.
  if (behaviour.showFails ||
      !BeginShow(AdFormat::Interstitial, nullptr, [this](bool) {
        Post([this] {
          InterstitialAdClosedEvent();
        });
      }))
    return failed(kShowFailed);
  Post([this] {
    InterstitialAdOpenedEvent();
  });
  Post([this] {
    InterstitialAdShowSucceededEvent();
  });
}

bool IronSourceStandIn::IsRewardedVideoAvailable() const { return rewardedAvailable_ && Network::IsReachable(); }

void IronSourceStandIn::SetAvailable(bool available) {
  // Listeners hear about changes only; setting the same value again is silent.
  if (rewardedAvailable_ == available) return;
  rewardedAvailable_ = available;
  Post([this, available] {
    RewardedVideoAvailabilityChangedEvent(available);
  });
}

void IronSourceStandIn::LoadRewarded() {
  if (rewardedLoading_ || rewardedAvailable_) return;
  rewardedLoading_ = true;
  std::string why;
  const bool fills = LoadFills(why);
  Post([this, fills] {
    rewardedLoading_ = false;
    if (fills)
      SetAvailable(true);
    else
      After(AdStandIns::kRetrySeconds, [this] { LoadRewarded(); });
  });
}

void IronSourceStandIn::ShowRewardedVideo() {
  auto failed = [this](IronSourceError error) {
    Post([this, error] {
      RewardedVideoAdShowFailedEvent(error);
    });
  };
  if (!IsRewardedVideoAvailable()) return failed(kNoAds);
  if (behaviour.showFails) return failed(kShowFailed);
  const bool shown = BeginRewardedShow([this] { RewardedVideoAdEndedEvent(); },
                                       [this] { RewardedVideoAdRewardedEvent(IronSourcePlacement{}); },
                                       [this] { RewardedVideoAdClosedEvent(); }, [this] { LoadRewarded(); });
  if (!shown) return failed(kShowFailed);
  // LoadRewarded returns early while an ad is available, so without this the reload callback
  // passed above would do nothing.
  SetAvailable(false);
  Post([this] {
    RewardedVideoAdOpenedEvent();
  });
  Post([this] {
    RewardedVideoAdStartedEvent();
  });
}

}  // namespace ds
