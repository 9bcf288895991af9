#pragma once
// The ad and pop-up scheduler, for now only its calling surface: pages announce themselves, ask
// for rewarded videos and shares through it. The scheduling itself comes later; until then each
// call writes a debug line and does nothing more.
//
// Callers outside the start-up scene's managers go through the Try... helpers, which stand in for
// a missing scheduler (a test, a scene started on its own) with a debug line instead of a crash.
#include <functional>
#include <string>

#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class AdManager final : public Component {
  DS_COMPONENT(AdManager)
 public:
  enum class PageType { Menu = 0, LvlSelection, Upgrade, InGame, LC, LF, PreLF };
  /// Told whether the video was watched to its reward.
  using RewardVideoCallback = std::function<void(bool rewarded)>;

  static inline AdManager* instance = nullptr;

  /// Receiver of the pending rewarded video's outcome.
  RewardVideoCallback RewardSuccessEvent;

  void Awake() override;

  /// A page was shown: decides whether an interstitial or a prompt follows.
  void RunActions(PageType page, int level, int coins);
  /// Shows the next rewarded video; `SuccessCallback` hears its outcome.
  void ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback);
  /// The ad layer reports how a rewarded video ended: the pending receiver hears it, once.
  void VideoWatchedSuccessfully(bool isRewarded);
  /// Shares the game's link through the platform's share bridge.
  void FacebookShare(int rewardCoins);

  static void TryRunActions(PageType page, int level, int coins);
  static void TryShowRewardVideo(RewardVideoCallback callback);
  static void TryFacebookShare(int rewardCoins);

  static void Reflect(TypeBuilder<AdManager>& t);
};

}  // namespace ds
