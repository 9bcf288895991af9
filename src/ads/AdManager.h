#pragma once
// The ad and pop-up scheduler. It lives for the whole launch (created in the start-up scene, kept
// through every scene load) and is reached through `instance`. It carries the launch's
// configuration values (AdSettings: defaults until the remote files arrive).
//
// What it decides:
// - Start-up: counting the launch, the welcome gift on the very first launch, opening the menu
//   scene once (after 0 s when the menu advert picture is already there, else 8 s), hiding the
//   loading overlay and opening the menu advert (once per launch) when the menu is in.
// - Per page (RunActions): which ads load ahead, whether an interstitial follows after the page's
//   delay, whether a rate or share prompt opens. Interstitials rotate over the networks with a
//   gap of AdDelay seconds between two; rewarded videos rotate with no gap.
// - Who hears a rewarded video's outcome: the page's receiver, else the reward receiver
//   (CallbacksController) paying a plain video's coins.
//
// Rules kept beyond the design's: a new video request always replaces (and so drops) an older
// pending receiver, also for a plain video, so a stale page never hears a later outcome; a request
// that finds nothing to show tells its receiver "not rewarded" at the start of the next frame, so
// no page waits for ever; rotation indices are checked against their lists at each use.
//
// Callers outside the start-up scene's managers go through the Try... helpers, which stand in for
// a missing scheduler (a test, a scene started on its own) with a debug line instead of a crash.
// What the scheduler opens above it (the welcome gift, a page in menu/) it reaches through
// AdHooks, which the scene set-up fills in.
#include <functional>
#include <string>

#include "ads/AdSettings.h"
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/routine.h"

namespace ds {

class AdManager final : public Component, public AdSettings {
  DS_COMPONENT(AdManager)
 public:
  enum class GameCategory { Driving = 0, Simulation, Action, Racing, Casual, Tapping, Match3, Other };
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
  /// Picks the category configuration file (designer).
  GameCategory Game_Category = GameCategory::Casual;
  /// Seconds the menu advert waits before it shows (designer).
  float menuAdDelay = 1;
  /// Coins of the welcome gift (designer).
  int WelcomeGiftReward = 0;
  /// Coins for the extra video the coin pop-up offers (designer).
  int RewardToWatchAnotherVideo = 0;
  /// Launches before this one (saved "SessionCount").
  int SessionCount = 0;
  /// The menu scene has been asked for (once per launch).
  bool IsMenuLoaded = false;
  /// The menu advert was opened during this launch.
  bool IsMenuAdOpened = false;

  static constexpr const char* kSessionCountKey = "SessionCount";
  static constexpr const char* kWelcomeGiftKey = "IsGotWelcomeGift";

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  /// The welcome gift on the first launch (the offer is saved before the pop-up shows, so it is
  /// made once per installation), otherwise the menu scene.
  void LoadFirstScene();
  /// Waits `waitTime` seconds of game time, then loads the menu scene unless it was asked for
  /// already.
  void OpenMenuScene(float waitTime, bool IsFromXml);
  /// Whether the internet can be reached (carrier data or a local network); nothing is sent.
  bool isWifi_OR_Data_Availble() const;

  // --- ads ---------------------------------------------------------------------------------------

  /// Seconds between the level-complete page and a rate or share prompt.
  static constexpr float PopUpDelayTime = 1;
  int AdIndexAtRAdsList = -1;
  int AdIndexAtVideoRAdsList = -1;
  int RotationAdCheckCount = 0;
  int RotationVideoAdCheckCount = 0;
  /// Coins and kind of the pending plain rewarded video.
  int VideoRewardCoins = 0;
  RewardType VideoRewardType = RewardType::Coins;
  /// Game-clock second of the last interstitial that passed the gap test.
  float LastAdShownTime = 0;
  /// Receiver of the pending rewarded video's outcome.
  RewardVideoCallback RewardSuccessEvent;

  /// The maker's social pages (designer settings).
  std::string FacebookPageUrl = "https://maker.example/social/facebook";
  std::string YoutubeChannelUrl = "https://maker.example/social/youtube";
  std::string TwitterPageUrl = "https://maker.example/social/twitter";
  std::string InstagramPageUrl = "https://maker.example/social/instagram";
  /// Saved "true" once the player was sent to that page.
  static constexpr const char* kFacebookUsedKey = "FacebookUsed";
  static constexpr const char* kYoutubeUsedKey = "YoutubeUsed";
  static constexpr const char* kTwitterUsedKey = "TwitterUsed";
  static constexpr const char* kInstagramUsedKey = "InstagramUsed";

  /// A page was shown: decides whether an interstitial or a prompt follows.
  void RunActions(PageType page, int level, int coins);
  /// Shows the next rewarded video; `SuccessCallback` hears its outcome.
  void ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback);
  /// Shows the next rewarded video for a plain reward the reward receiver pays.
  void ShowRewardVideo(int coins, RewardType type);
  /// The ad adapter reports how a rewarded video ended: the pending receiver hears it, once.
  void VideoWatchedSuccessfully(bool isRewarded);
  /// Shows the interstitial of the current rotation slot when the gap allows it.
  void ShowAd();
  void RequestAd();
  void RequestAdWithDelay();
  void RequestRewardVideo();
  /// Restarts both ad rotations.
  void SetInitialAdIndex();
  /// Schedules the rate or share prompt for a finished level.
  bool CheckAndDisplayPopUp(int LvlNo);
  /// Pays `coins` through the reward receiver after `waitTime` seconds of game time.
  void AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc);

  // --- social actions ------------------------------------------------------------------------------
  void FacebookShare(int rewardCoins);
  void ShareIT();
  void FBLike(int rewardCoins);
  void YoutubeSubscribe(int rewardCoins);
  void TwitterFollow(int rewardCoins);
  void InstagramFollow(int rewardCoins);

  // --- forwarders ----------------------------------------------------------------------------------
  void ShowRatePopUp();
  void ShowSharePopUp();
  void ShowSocialBtns();
  void HideSocialBtns();
  void ShowMoreGames();
  void ShowLCMoreGames();
  void HideLCMoreGames();
  /// A short notice on the screen.
  void ShowToast(const std::string& msg);
  void ShowAchievements();
  void ShowLeaderBoards();
  void UnlockAchievements(int LvlNo);
  void SubmitScore(int score);
  /// The game service's automatic sign-in, when the menu opens.
  void CheckAutoSignIn();
  void GoToPush();

  static void TryRunActions(PageType page, int level, int coins);
  static void TryShowRewardVideo(RewardVideoCallback callback);
  static void TryFacebookShare(int rewardCoins);

  static void Reflect(TypeBuilder<AdManager>& t);

 private:
  Routine WaitThenOpenMenu(float waitTime, bool fromXml);
  Routine PayLater(float waitTime, int coins, RewardDescType TypeofDesc);
  void OnSceneLoaded(const Scene& scene);
  void ShowVideoOfCurrentSlot();
  void OpenSocialPage(const std::string& link, const char* usedKey, int rewardCoins);

  int sceneLoadedToken_ = 0;
  // Counts video requests and outcomes, so an owed "not rewarded" is dropped once either follows.
  int videoRequests_ = 0;
};

}  // namespace ds
