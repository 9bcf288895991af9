#include "ads/AdManager.h"

#include "platform/log.h"

namespace ds {

namespace {
void Missing(const char* call) { Debug::Log(std::string("AdManager missing: ") + call + " skipped"); }
}  // namespace

void AdManager::Awake() { SetInstance(instance); }

// Not the scheduler yet: the rotation, delays and prompts belong to the scheduler's own issue.
void AdManager::RunActions(PageType page, int level, int coins) {
  Debug::Log("AdManager.RunActions(" + std::to_string(static_cast<int>(page)) + ", " + std::to_string(level) + ", " +
             std::to_string(coins) + ") called");
}

void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback) {
  Debug::Log("AdManager.ShowRewardVideoWithCallback called");
  // No video is shown yet, so the receiver stays pending until an outcome is reported.
  RewardSuccessEvent = std::move(SuccessCallback);
}

void AdManager::VideoWatchedSuccessfully(bool isRewarded) {
  Debug::Log(std::string("AdManager.VideoWatchedSuccessfully(") + (isRewarded ? "true" : "false") + ") called");
  if (!RewardSuccessEvent) return;  // plain rewarded videos are paid by the reward receiver, not here yet
  RewardVideoCallback receiver = std::move(RewardSuccessEvent);
  RewardSuccessEvent = nullptr;
  receiver(isRewarded);
}

void AdManager::FacebookShare(int rewardCoins) {
  Debug::Log("AdManager.FacebookShare(" + std::to_string(rewardCoins) + ") called");
}

void AdManager::TryRunActions(PageType page, int level, int coins) {
  if (instance)
    instance->RunActions(page, level, coins);
  else
    Missing("RunActions");
}

void AdManager::TryShowRewardVideo(RewardVideoCallback callback) {
  if (instance)
    instance->ShowRewardVideoWithCallback(std::move(callback));
  else
    Missing("ShowRewardVideoWithCallback");
}

void AdManager::TryFacebookShare(int rewardCoins) {
  if (instance)
    instance->FacebookShare(rewardCoins);
  else
    Missing("FacebookShare");
}

void AdManager::Reflect(TypeBuilder<AdManager>& t) {
  t.Instance("instance", &instance);
  t.Computed("rewardPending", [](const AdManager& a) { return static_cast<bool>(a.RewardSuccessEvent); });
  t.Op("RunActions", &AdManager::RunActions);
  t.Op("VideoWatchedSuccessfully", &AdManager::VideoWatchedSuccessfully);
  t.Op("FacebookShare", &AdManager::FacebookShare);
}

}  // namespace ds
