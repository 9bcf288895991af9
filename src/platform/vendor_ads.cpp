/*
 * Simulates an ad service whose placements load, become ready, are used up by a show and load
 * again once it ends. A load that does not fill is retried after a delay, and results reach the
 * receiver through Post instead of from inside Show.
 */
#include "platform/vendor_ads.h"

#include "platform/log.h"
#include "platform/network.h"

namespace ds {

void VendorAdsStandIn::Initialize(const std::string& gameId) {
  if (initialized_) return;
  initialized_ = true;
  Debug::Log("vendor ads stand-in initialised for " + gameId);
  Load(kDefaultPlacement);
  Load(kRewardedPlacement);
}

bool VendorAdsStandIn::IsReady(const std::string& placementId) const {
  // Looked up with find, since [] would add an entry for an unknown name.
  auto it = placements_.find(placementId);
  return it != placements_.end() && it->second.ready && Network::IsReachable();
}

void VendorAdsStandIn::Load(const std::string& placementId) {
  Placement& p = placements_[placementId];
  // A load under way or an unused ad makes a further call do nothing, so loads of one placement do
  // not overlap.
  if (p.loading || p.ready) return;
  p.loading = true;
  std::string why;
  const bool fills = LoadFills(why);
  Post([this, placementId, fills] {
    Placement& q = placements_[placementId];
    q.loading = false;
    q.ready = fills;
    if (!fills) After(AdStandIns::kRetrySeconds, [this, placementId] { Load(placementId); });
  });
}

void VendorAdsStandIn::Show(const std::string& placementId, ShowOptions options) {
  auto report = [this, receiver = options.resultCallback](ShowResult result) {
    Post([receiver, result] {
      if (receiver) receiver(result);
    });
  };
  if (!initialized_ || !IsReady(placementId) || behaviour.showFails) return report(ShowResult::Failed);
  // Read before the show starts, so changing the setting while the ad plays does not affect it.
  const bool twice = behaviour.rewardedTwice;
  const AdFormat format = placementId == kRewardedPlacement ? AdFormat::Rewarded : AdFormat::Interstitial;
  const bool shown = BeginShow(format, nullptr, [this, report, placementId, twice](bool watched) {
    report(watched ? ShowResult::Finished : ShowResult::Skipped);
    if (watched && twice) report(ShowResult::Finished);
    Load(placementId);
  });
  if (!shown) return report(ShowResult::Failed);
  placements_[placementId].ready = false;
}

}  // namespace ds
