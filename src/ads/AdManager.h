#pragma once
// The ad and pop-up scheduler. It lives for the whole launch (created in the start-up scene, kept
// through every scene load) and is reached through `instance`.
//
// Two parts, kept apart in this file and its .cpp:
// - Start-up: counting the launch, the welcome gift on the very first launch, opening the menu
//   scene once (after 0 s when the menu advert picture is already there, else 8 s), hiding the
//   loading overlay when the menu is in. The menu is loaded by build position 1, and at most once
//   per launch (`IsMenuLoaded`); later returns to the menu are the pages' own.
// - The ad calls pages make (page announcements, rewarded videos, shares, achievements, the
//   leaderboard, more games, toasts). The ad layer is not in yet: each call writes one line and
//   does nothing, and a rewarded video answers "not rewarded" on the next frame, so no page waits
//   for an outcome that never comes.
//
// Callers outside the start-up scene's managers go through the Try... helpers, which stand in for
// a missing scheduler (a test, a scene started on its own) with a debug line instead of a crash.
// What the scheduler opens above it (the welcome gift, a page in menu/) it reaches through
// AdHooks, which the scene set-up fills in.
#include <functional>
#include <string>

#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/routine.h"

namespace ds {

class AdManager final : public Component {
  DS_COMPONENT(AdManager)
 public:
  enum class PageType { Menu = 0, LvlSelection, Upgrade, InGame, LC, LF, PreLF };
  /// How a grant is paid (CallbacksController): with or without the coin pop-up.
  enum class RewardType { WelcomeGift = 0, Coins, DoubleCoins, Resume, WatchVideoAgain };
  /// The thank-you line of the coin pop-up.
  enum class RewardDescType { WelcomeGift = 0, WatchVideo, Sharing, Rating, Notification, Other };
  /// Told whether the video was watched to its reward.
  using RewardVideoCallback = std::function<void(bool rewarded)>;

  static inline AdManager* instance = nullptr;

  // --- start-up ----------------------------------------------------------------------------------

  /// The build positions of the start-up scene and of the menu scene.
  static constexpr int kStartupBuildIndex = 0;
  static constexpr int kMenuBuildIndex = 1;
  /// How long a launch waits for the menu advert picture before it opens the menu without it.
  static constexpr float kMenuWaitWithoutAdvert = 8;

  /// Loading overlay shown while the start-up scene waits for the menu (designer).
  Ref<GameObject> Loading;
  /// Coins of the welcome gift (designer).
  int WelcomeGiftReward = 0;
  /// Coins for the extra video the coin pop-up offers (designer).
  int RewardToWatchAnotherVideo = 0;
  /// The menu advert picture, once the configuration has brought one; empty until then.
  std::string menuAdImg;
  /// The exit web page the back key opens online; empty until the configuration names one.
  std::string ExitLink;
  /// Launches before this one (saved "SessionCount").
  int SessionCount = 0;
  /// The menu scene has been asked for (once per launch).
  bool IsMenuLoaded = false;

  static constexpr const char* kSessionCountKey = "SessionCount";
  static constexpr const char* kWelcomeGiftKey = "IsGotWelcomeGift";

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  /// The welcome gift on the first launch (the offer is saved before the pop-up shows, so it is
  /// made once per installation), otherwise the menu scene.
  void LoadFirstScene();
  /// Waits `waitTime` seconds of game time, then loads the menu scene unless it was asked for
  /// already.
  void OpenMenuScene(float waitTime, bool IsFromXml);
  /// Whether the internet can be reached (carrier data or a local network); nothing is sent.
  bool isWifi_OR_Data_Availble() const;

  // --- ad calls (stand-ins until the ad layer) -----------------------------------------------------

  /// Receiver of the pending rewarded video's outcome.
  RewardVideoCallback RewardSuccessEvent;

  /// A page was shown: decides whether an interstitial or a prompt follows.
  void RunActions(PageType page, int level, int coins);
  /// Shows the next rewarded video; `SuccessCallback` hears its outcome.
  void ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback);
  /// The ad layer reports how a rewarded video ended: the pending receiver hears it, once.
  void VideoWatchedSuccessfully(bool isRewarded);
  /// Shares the game's link through the platform's share bridge.
  void FacebookShare(int rewardCoins);
  /// Shows the interstitial of the current rotation slot when the gap allows it.
  void ShowAd();
  void ShowRatePopUp();
  void ShowSharePopUp();
  void ShowAchievements();
  void ShowLeaderBoards();
  void ShowMoreGames();
  /// A short notice on the screen.
  void ShowToast(const std::string& msg);
  /// Restarts both ad rotations.
  void SetInitialAdIndex();

  static void TryRunActions(PageType page, int level, int coins);
  static void TryShowRewardVideo(RewardVideoCallback callback);
  static void TryFacebookShare(int rewardCoins);

  static void Reflect(TypeBuilder<AdManager>& t);

 private:
  Routine WaitThenOpenMenu(float waitTime, bool fromXml);
  void OnSceneLoaded(const Scene& scene);

  int sceneLoadedToken_ = 0;
  // The stand-in owes the latest rewarded-video request an answer, asked in this frame.
  bool videoOwed_ = false;
  int videoAskedFrame_ = 0;
};

}  // namespace ds
