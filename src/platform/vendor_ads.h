#pragma once
// Stand-in for the engine vendor's ad service (ad_standin.h says how stand-ins behave). It loads
// its placements by itself once initialised: the default placement "video" (a skippable
// interstitial) and the rewarded placement "rewardedVideo".
//
// What it keeps: every show reports exactly one result to its receiver, Failed when nothing was
// ready or the show failed, Skipped when the ad was closed before its end, Finished when it
// played to its end (rewardedTwice reports Finished twice, breaking that rule on purpose).
#include <functional>
#include <map>
#include <string>

#include "platform/ad_standin.h"

namespace ds {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;
};

class VendorAdsStandIn final : public AdStandInNetwork {
 public:
  static constexpr const char* kDefaultPlacement = "video";
  static constexpr const char* kRewardedPlacement = "rewardedVideo";

  explicit VendorAdsStandIn(AdStandIns& owner) : AdStandInNetwork(owner, "Orvia Ads") {}

  bool isSupported() const { return true; }
  bool isInitialized() const { return initialized_; }
  void Initialize(const std::string& gameId);
  /// Whether the default placement can show now.
  bool IsReady() const { return IsReady(kDefaultPlacement); }
  bool IsReady(const std::string& placementId) const;
  void Show(ShowOptions options) { Show(kDefaultPlacement, std::move(options)); }
  void Show(const std::string& placementId, ShowOptions options);

 private:
  void Load(const std::string& placementId);
  struct Placement {
    bool loading = false, ready = false;
  };
  std::map<std::string, Placement> placements_;
  bool initialized_ = false;
};

}  // namespace ds
