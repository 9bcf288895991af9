/*
 * Plays the part of the AdMob client: ads are loaded, shown through the shared test-ad code, and
 * report back by queued events. An ad goes from idle to loading to loaded, and a show uses the
 * load up. The outcome of a load is decided at the call, but IsLoaded changes only when the queued
 * event runs.
 */
#include "platform/admob.h"

#include "platform/log.h"

namespace ds {
namespace {
constexpr const char* kRewardType = "coins";
constexpr double kRewardAmount = 1;
}  // namespace

AdMobStandIn::AdMobStandIn(AdStandIns& owner)
    : AdStandInNetwork(owner, "AdMob"), rewarded_(new AdMobRewardBasedVideo(*this)) {}

void AdMobStandIn::Initialize(const std::string& appId) {
  initialized_ = true;
  Debug::Log("AdMob stand-in initialised for " + appId);
}

std::shared_ptr<AdMobInterstitial> AdMobStandIn::CreateInterstitial(const std::string& adUnitId) {
  // make_shared could not call the private constructor, so the friend uses new directly.
  std::shared_ptr<AdMobInterstitial> ad(new AdMobInterstitial(*this, adUnitId));
  // Queued events find the ad through this weak pointer; left unset, they would all be dropped as
  // if the ad were gone.
  ad->self_ = ad;
  return ad;
}

// --- interstitial ---------------------------------------------------------------------------

void AdMobInterstitial::LoadAd(const AdRequest&) {
  // A repeated call while loading or loaded is ignored, so it raises no second result and spends
  // no owed failure.
  if (destroyed_ || loading_ || loaded_) return;
  loading_ = true;
  std::string why;
  const bool fills = owner_.LoadFills(why);
  owner_.Post([w = self_, fills, why] {
    auto ad = w.lock();
    // The ad may have been freed or destroyed while the event waited in the queue; then it raises
    // nothing.
    if (!ad || ad->destroyed_) return;
    ad->loading_ = false;
    ad->loaded_ = fills;
    if (fills) {
      ad->OnAdLoaded();
    } else {
      ad->OnAdFailedToLoad(why);
    }
  });
}

void AdMobInterstitial::Show() {
  if (destroyed_ || !loaded_) {
    Debug::Log("AdMob stand-in: interstitial not loaded, nothing shown");
    return;
  }
  // Used up before the show is tried, so a failed show needs a new load as well.
  loaded_ = false;
  auto raise = [w = self_](AdEvent<> AdMobInterstitial::*event) {
    return [w, event] {
      auto ad = w.lock();
      if (ad && !ad->destroyed_) ((*ad).*event)();
    };
  };
  const bool shown = !owner_.behaviour.showFails &&
                     owner_.BeginShow(AdFormat::Interstitial, nullptr, [&owner = owner_, raise](bool) {
                       owner.Post(raise(&AdMobInterstitial::OnAdClosed));
                     });
  if (!shown) {
    owner_.Post([w = self_] {
      auto ad = w.lock();
      if (ad && !ad->destroyed_) ad->OnAdFailedToShow("show failed");
    });
    return;
  }
  owner_.Post(raise(&AdMobInterstitial::OnAdOpening));
}

void AdMobInterstitial::Destroy() {
  destroyed_ = true;
  loaded_ = loading_ = false;
}

// --- rewarded video -------------------------------------------------------------------------

void AdMobRewardBasedVideo::LoadAd(const AdRequest&, const std::string&) {
  if (loading_ || loaded_) return;
  loading_ = true;
  std::string why;
  const bool fills = owner_.LoadFills(why);
  owner_.Post([this, fills, why] {
    loading_ = false;
    loaded_ = fills;
    if (fills) {
      OnAdLoaded();
    } else {
      OnAdFailedToLoad(why);
    }
  });
}

void AdMobRewardBasedVideo::Show() {
  if (!loaded_) {
    Debug::Log("AdMob stand-in: rewarded video not loaded, nothing shown");
    return;
  }
  loaded_ = false;
  const bool shown = !owner_.behaviour.showFails &&
                     owner_.BeginRewardedShow(
                         nullptr, [this] { OnAdRewarded(kRewardType, kRewardAmount); }, [this] { OnAdClosed(); });
  if (!shown) {
    owner_.Post([this] {
      OnAdFailedToShow("show failed");
    });
    return;
  }
  // Queued at the show itself, whereas reward and close are queued when the ad ends or goes, so
  // these two are heard first.
  owner_.Post([this] { OnAdOpening(); });
  owner_.Post([this] { OnAdStarted(); });
}

}  // namespace ds
