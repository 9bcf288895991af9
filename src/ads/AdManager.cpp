/*
 * Schedules the adverts and carries the launch from the start-up scene to the menu. Pages report
 * themselves through RunActions, which requests adverts or sets timers for them according to the
 * page slots that are on. ShowAd and ShowVideoOfCurrentSlot then take the network at the current
 * place of their own rotation list and pass the request to AdController. Interstitials also keep a
 * gap measured from LastAdShownTime, and a video's outcome comes back through
 * VideoWatchedSuccessfully. Awake must come first: until it has set the instance, the static Try
 * helpers only log.
 */
#include "ads/AdManager.h"

#include <algorithm>

#include "ads/AdController.h"
#include "ads/AdHooks.h"
#include "ads/AdRotation.h"
#include "ads/CallbacksController.h"
#include "ads/LCMoreGames.h"
#include "ads/MenuAdPage.h"
#include "ads/RatePage.h"
#include "ads/SharePage.h"
#include "ads/SocialBtnsController.h"
#include "ads/WebViewController.h"
#include "ads/XMLReader.h"
#include "platform/app_settings.h"
#include "platform/callback_queue.h"
#include "platform/log.h"
#include "platform/network.h"
#include "platform/player_prefs.h"
#include "platform/system_browser.h"
#include "platform/web_bridge.h"
#include "services/PlayServicesController.h"
#include "state/Saturating.h"

namespace ds {

namespace {
void Missing(const char* call) { Debug::Log(std::string("AdManager missing: ") + call + " skipped"); }
std::string YesNo(bool b) { return b ? "true" : "false"; }

const char* PageName(AdManager::PageType page) {
  switch (page) {
    case AdManager::PageType::Menu: return "Menu";
    case AdManager::PageType::LvlSelection: return "LvlSelection";
    case AdManager::PageType::Upgrade: return "Upgrade";
    case AdManager::PageType::InGame: return "InGame";
    case AdManager::PageType::LC: return "LC";
    case AdManager::PageType::LF: return "LF";
    case AdManager::PageType::PreLF: return "PreLF";
  }
  // A number cast to PageType that matches no case still gives the log line something printable.
  return "?";
}

// Awake joins the path to the base address. A category without a case gives null, and MenuAdUrl
// then stays as it was.
const char* CategoryPath(AdManager::GameCategory category) {
  using C = AdManager::GameCategory;
  switch (category) {
    case C::Driving: return "/ads2018/Driving.xml";
    case C::Simulation: return "/ads2018/Simulation.xml";
    case C::Action: return "/ads2018/Action.xml";
    case C::Racing: return "/ads2018/Racing.xml";
    case C::Casual: return "/ads2018/Casual.xml";
    case C::Tapping: return "/ads2018/Tapping.xml";
    case C::Match3: return "/ads2018/Match3.xml";
    case C::Other: return "/ads2018/Innovative.xml";
  }
  return nullptr;
}

bool Contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

// Null, after a log line, while no adapter has set its instance. Each caller tests the result
// before using it.
AdController* Adapter() {
  if (!AdController::instance) Debug::Log("AdController missing: no ad network to ask");
  return AdController::instance;
}

}  // namespace

// --- start-up ------------------------------------------------------------------------------------

void AdManager::Awake() {
  SetInstance(instance);
  // Starting one whole gap in the past makes the first advert due at time zero: with an AdDelay of
  // 40, -40 + 40 = 0. If the gap is raised to 60 afterwards, the first one falls due at 20 seconds
  // instead.
  LastAdShownTime = static_cast<float>(-AdDelay);
  // Without a base address the files are not asked for: the launch plays as it does offline.
  const std::string& base = AppSettings::configBaseUrl();
  if (!base.empty()) {
    AllCommonUrl = base + XMLReader::kCommonPath;
    if (const char* path = CategoryPath(Game_Category)) MenuAdUrl = base + path;
  }
}

void AdManager::OnEnable() {
  // The listener captures a bare this, so it must not outlive the component. The token is what
  // lets OnDisable take it off again.
  sceneLoadedToken_ = engine().AddSceneLoaded([this](const Scene& scene) { OnSceneLoaded(scene); });
}

void AdManager::OnDisable() {
  engine().RemoveSceneLoaded(sceneLoadedToken_);
  sceneLoadedToken_ = 0;
}

void AdManager::Start() {
  // A launch decides between the gift and the menu from the start-up scene. When another scene is
  // already in by then (a script or a tool that loaded one straight away), that scene stands: the
  // scheduler neither offers the gift nor loads the menu over it.
  if (SceneManager::GetActiveScene().buildIndex == kStartupBuildIndex) {
    if (Loading) Loading->SetActive(true);
    LoadFirstScene();
  } else {
    Debug::Log("AdManager: the start-up scene was left before it started; no welcome gift, no menu load");
  }
  SessionCount = PlayerPrefs::GetInt(kSessionCountKey, 0);
  // The field holds the number of earlier starts and the stored value is one higher: the very
  // first start leaves SessionCount at 0 and saves 1. The saturating addition keeps a huge stored
  // count from overflowing.
  PlayerPrefs::SetInt(kSessionCountKey, SaturatingAdd(SessionCount, 1));
  gameObject()->name = "AdManager";
  SetInitialAdIndex();
}

// Start calls this first, and it is called again when the gift pop-up is done. By then the gift
// key exists, so the second call skips the gift and goes on to the menu.
void AdManager::LoadFirstScene() {
  if (Loading) Loading->SetActive(false);
  if (!PlayerPrefs::HasKey(kWelcomeGiftKey)) {
    // Recorded before the pop-up shows: leaving the game before the claim forfeits the gift
    // rather than offering it twice.
    PlayerPrefs::SetString(kWelcomeGiftKey, "true");
    // The hook is tested before the call because calling an empty std::function throws. An empty
    // hook and one that returns false end the same way, with the error line and the menu.
    if (AdHooks::openWelcomeGift && AdHooks::openWelcomeGift()) return;
    // Without the pop-up nothing would ever call back here, and the launch would stop short of
    // the menu.
    Debug::LogError("AdManager: no welcome-gift pop-up to open; going on to the menu");
  }
  if (IsMenuLoaded) return;
  if (Loading) Loading->SetActive(true);
  // With a menu picture in hand the menu opens without a wait; otherwise kMenuWaitWithoutAdvert
  // seconds go by first. Another OpenMenuScene call with a shorter wait can still get there
  // sooner.
  OpenMenuScene(menuAdImg.empty() ? kMenuWaitWithoutAdvert : 0.0f, false);
}

void AdManager::OpenMenuScene(float waitTime, bool IsFromXml) { StartCoroutine(WaitThenOpenMenu(waitTime, IsFromXml)); }

Routine AdManager::WaitThenOpenMenu(float waitTime, bool fromXml) {
  co_await WaitForSeconds(waitTime);
  // Several of these waits can be running at once, since each OpenMenuScene call starts its own.
  // The first to finish loads the menu and sets the flag with no suspension in between, so the
  // later ones stop here instead of loading the scene again over the player.
  if (IsMenuLoaded) co_return;
  Debug::Log("-------- CallToOpenMenuScene IsFromXml=" + YesNo(fromXml));
  CancelInvoke("OpenMenuScene");
  SceneManager::LoadScene(kMenuBuildIndex);
  IsMenuLoaded = true;
}

void AdManager::OnSceneLoaded(const Scene& scene) {
  if (scene.buildIndex != kMenuBuildIndex) return;
  if (Loading) Loading->SetActive(false);
  // The menu comes back many times in a session, and IsMenuAdOpened keeps the advert to one
  // opening. A picture that arrives after the menu has loaded is not shown from here until the
  // menu loads again.
  if (SlotOn(0) && !menuAdImg.empty() && !IsMenuAdOpened) {
    if (MenuAdPage* page = MenuAdPage::instance)
      page->Open();
    else
      Debug::LogError("AdManager: no menu advert page to open");
    // Set even when no page was found, so the error above is logged once and not on each return to
    // the menu.
    IsMenuAdOpened = true;
  }
}

bool AdManager::isWifi_OR_Data_Availble() const {
  const NetworkReachability r = Network::Reachability();
  return r == NetworkReachability::ReachableViaCarrierDataNetwork || r == NetworkReachability::ReachableViaLocalAreaNetwork;
}

// --- per page ------------------------------------------------------------------------------------

void AdManager::RunActions(PageType page, int level, int coins) {
  Debug::Log("AdManager.RunActions(" + std::to_string(static_cast<int>(page)) + ", " + std::to_string(level) + ", " +
             std::to_string(coins) + ") called");
  Debug::Log(std::string("----- RunActions pageType=") + PageName(page));
  // The slots belong to pages: 0 is the menu advert, 1 LvlSelection, 2 Upgrade, 3 LC, 4 PreLF and
  // 5 LF. Interstitials are requested a page ahead of their showing, so that they have time to
  // load: Menu requests for slots 1 and 2, InGame for slots 3, 4 and 5. The pages that show them
  // only start a timer for ShowAd, which decides again when it fires.
  switch (page) {
    case PageType::Menu:
      CheckAutoSignIn();
      if (SlotOn(1) || SlotOn(2)) RequestAd();
      RequestRewardVideo();
      break;
    case PageType::LvlSelection:
      RequestRewardVideo();
      if (SlotOn(1)) Invoke("ShowAd", LsAdDelay);
      break;
    case PageType::Upgrade:
      RequestRewardVideo();
      if (SlotOn(2)) Invoke("ShowAd", LsAdDelay);
      break;
    case PageType::InGame:
      RequestRewardVideo();
      if (SlotOn(3) || SlotOn(4) || SlotOn(5)) RequestAd();
      break;
    case PageType::LC:
      // The prompt and the advert run on separate timers, PopUpDelayTime and LcAdDelay, and
      // neither holds the other back.
      CheckAndDisplayPopUp(level);
      if (SlotOn(3)) Invoke("ShowAd", LcAdDelay);
      UnlockAchievements(level);
      // A call with no coins submits nothing, so the leaderboard is not sent zero or negative
      // scores from here.
      if (coins >= 1) SubmitScore(coins);
      break;
    case PageType::LF:
      if (SlotOn(5)) Invoke("ShowAd", LfAdDelay);
      break;
    case PageType::PreLF:
      if (SlotOn(4)) Invoke("ShowAd", PreLfAdDelay);
      break;
  }
}

// --- interstitials -------------------------------------------------------------------------------

void AdManager::RequestAd() {
  Debug::Log("-------Gameconcontroller RequestAd");
  if (!isWifi_OR_Data_Availble()) return;
  // Pages can ask again before an earlier timer has fired; cancelling it first keeps at most one
  // request pending. Offline, the method has already returned and an earlier timer is left
  // running.
  CancelInvoke("RequestAdWithDelay");
  const double now = engine().time();
  const double due = static_cast<double>(LastAdShownTime) + AdDelay;
  // Inside the gap the request waits for half of the time left, so that the advert can load before
  // it is due. With the last one at 100, an AdDelay of 40 and the clock at 110, the next is due at
  // 140 and the request goes out 15 seconds from now, at 125. Once the gap is over, it goes out at
  // once.
  if (now < due)
    Invoke("RequestAdWithDelay", static_cast<float>((due - now) * 0.5));
  else
    RequestAdWithDelay();
}

void AdManager::RequestAdWithDelay() {
  AdController* c = Adapter();
  if (!c) return;
  const std::vector<int>& r = RotationAdsList;
  const int slot = RotationSlot(r, AdIndexAtRAdsList);
  // The codes are 1 for ironSource, 2 for AdMob and 3 for Orvia. A network is asked to load only
  // when its code is the current one; AdMob also needs a nonzero second entry in the list,
  // ironSource a nonzero first. With the list 1, 2, 3 and the current code 2, AdMob alone is
  // asked.
  if (r.size() >= 2 && r[1] != 0 && slot == 2) c->RequestAdmobInterstitial();
  if (!r.empty() && r[0] != 0 && slot == 1) c->LoadIronSourceInterstitial();
  // For Orvia a 3 anywhere in the list is enough, whatever the current place. The flag is what
  // AdController tests before falling back to it, so it can step in on another network's turn.
  if (Contains(r, 3)) c->IsEnableOrviaInterstital = true;
  Debug::Log("----- RequestAdWithDelay IsEnableOrviaInterstital=" + YesNo(c->IsEnableOrviaInterstital));
}

void AdManager::ShowAd() {
  const double now = engine().time();
  const double due = static_cast<double>(LastAdShownTime) + AdDelay;
  const int code = RotationSlot(RotationAdsList, AdIndexAtRAdsList);
  Debug::Log("---- ShowAd index=" + std::to_string(AdIndexAtRAdsList) + " time=" + std::to_string(now) +
             " due=" + std::to_string(due) + " network=" + std::to_string(code) +
             " count=" + std::to_string(RotationAdsList.size()));
  // A negative index, an empty list or an unfinished gap refuses the advert and leaves both the
  // clock and the rotation as they were. The small tolerance forgives rounding when a timer ends
  // right on the due time: 39.9999999999 against 40 passes, 39.9 does not.
  if (AdIndexAtRAdsList < 0 || RotationAdsList.empty() || now + 1e-9 < due) {
    Debug::LogError("------- Wait for addelay or Ads Not Activated");
    return;
  }
  AdController* c = Adapter();
  switch (code) {
    case 1:
      if (c) c->ShowIronSourceInterstitial();
      break;
    case 2:
      if (c) c->ShowAdmobInterstitial();
      break;
    case 3:
      if (c) c->ShowOrviaAd();
      break;
    default: Debug::LogError("----------- Ads Not Activated"); break;
  }
  // An attempt counts as a showing. The gap starts again and the rotation moves on even when no
  // network had anything to serve, so one that is not ready does not keep its turn.
  LastAdShownTime = static_cast<float>(now);
  RotationAdCheckCount = 0;
  AdvanceRotation(RotationAdsList, AdIndexAtRAdsList, RotationAdCheckCount);
}

// Both places are set from the lists as they stand now. After a list is replaced, this has to run
// again before its index can be relied on to fit.
void AdManager::SetInitialAdIndex() {
  Debug::Log("---- SetInitialAdIndex");
  RestartRotation(RotationAdsList, AdIndexAtRAdsList, RotationAdCheckCount);
  RestartRotation(RotationVideoAdsList, AdIndexAtVideoRAdsList, RotationVideoAdCheckCount);
}

// --- rewarded videos -----------------------------------------------------------------------------

void AdManager::RequestRewardVideo() {
  AdController* c = Adapter();
  if (!c) return;
  // Unlike the interstitials, videos are requested without regard to the current place: a 2
  // anywhere in the list makes AdMob load one, and a 3 enables Orvia as the fall-back. Code 1
  // leads to no request here.
  for (int code : RotationVideoAdsList)
    if (code == 2) c->RequestAdmobRewardBasedVideo();
  if (Contains(RotationVideoAdsList, 3)) c->IsEnableOrviaReward = true;
}

void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback) {
  Debug::Log("AdManager.ShowRewardVideoWithCallback called");
  Debug::Log("---- ShowRewardVideoWithCallback index=" + std::to_string(AdIndexAtVideoRAdsList));
  // A later request replaces the pending receiver, which then never hears back.
  RewardSuccessEvent = std::move(SuccessCallback);
  ShowVideoOfCurrentSlot();
}

void AdManager::ShowRewardVideo(int coins, RewardType type) {
  Debug::Log("---- ShowRewardVideo index=" + std::to_string(AdIndexAtVideoRAdsList));
  // Kept for whoever pays the reward, because the outcome that comes back later is a plain yes or
  // no without an amount.
  VideoRewardCoins = coins;
  VideoRewardType = type;
  // A receiver left by an earlier request belongs to a page that may be gone: this video's outcome
  // is the reward receiver's.
  RewardSuccessEvent = nullptr;
  ShowVideoOfCurrentSlot();
}

void AdManager::ShowVideoOfCurrentSlot() {
  AdController* c = Adapter();
  // Without an adapter, a started rotation or any list entry, nothing is shown and the rotation
  // stays put. The method then goes on to the "not rewarded" answer below, so the caller still
  // hears back.
  if (c && AdIndexAtVideoRAdsList >= 0 && !RotationVideoAdsList.empty()) {
    switch (RotationSlot(RotationVideoAdsList, AdIndexAtVideoRAdsList)) {
      case 1: c->ShowIronSourceRewardVideo(); break;
      case 2: c->ShowAdmobRewardBasedVideo(); break;
      case 3: c->ShowOrviaRewardedVideoAd(); break;
      default: break;
    }
    RotationVideoAdCheckCount = 0;
    AdvanceRotation(RotationVideoAdsList, AdIndexAtVideoRAdsList, RotationVideoAdCheckCount);
  }
  // The show calls return nothing, so this question is how the scheduler learns whether a video is
  // on its way. A video left in flight by an earlier request counts too, and its outcome then goes
  // to the newer receiver.
  if (c && c->RewardedVideoInFlight()) return;
  // Nothing is on its way: the receiver hears "not rewarded" at the start of the next frame, unless
  // another request has replaced it by then.
  CallbackQueue::Ensure(engine()).Post([self = Ref<AdManager>(this), request = ++videoRequests_] {
    // The post can run after the scheduler is gone, so the Ref is tested first. The number has to
    // match as well, because VideoWatchedSuccessfully raises it: if this was posted as request 5
    // and an outcome arrives before it runs, the count is 6 and this second answer is dropped.
    AdManager* me = self.get();
    if (!me || me->videoRequests_ != request) return;
    Debug::Log("AdManager: no rewarded video to show; not rewarded");
    me->VideoWatchedSuccessfully(false);
  });
}

void AdManager::VideoWatchedSuccessfully(bool isRewarded) {
  Debug::Log("AdManager.VideoWatchedSuccessfully(" + YesNo(isRewarded) + ") called");
  ++videoRequests_;  // an outcome came: no "not rewarded" owed any more
  if (RewardSuccessEvent) {
    // The receiver is taken out before it is called, because it may ask for another video and
    // store a new receiver in the same field. Clearing the field after the call would wipe that
    // one out. The explicit null is needed because a move alone does not promise to leave the
    // field empty.
    RewardVideoCallback receiver = std::move(RewardSuccessEvent);
    RewardSuccessEvent = nullptr;
    receiver(isRewarded);
  } else if (CallbacksController* callbacks = CallbacksController::instance) {
    // The route for ShowRewardVideo, which leaves no receiver behind.
    callbacks->VideoRewardCallback(isRewarded);
  }
}

// --- prompts and coins ---------------------------------------------------------------------------

bool AdManager::CheckAndDisplayPopUp(int LvlNo) {
  const bool online = isWifi_OR_Data_Availble();
  // At most one prompt is set up per call, and rating goes before sharing. With level 5 in both
  // lists, a player who has not rated gets the rating prompt there; once the rated key holds
  // something other than "false", the same level leads to the sharing prompt. Offline there is
  // neither, and the result is false.
  if (online && Contains(RatingPopInLevels, LvlNo) && PlayerPrefs::GetString(RatePage::kRatedKey, "false") == "false") {
    Invoke("ShowRatePopUp", PopUpDelayTime);
    return true;
  }
  if (online && Contains(SharingPopInLevels, LvlNo) && PlayerPrefs::GetString(SharePage::kSharedKey, "false") == "false") {
    Invoke("ShowSharePopUp", PopUpDelayTime);
    return true;
  }
  return false;
}

void AdManager::AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc) {
  StartCoroutine(PayLater(waitTime, coins, TypeofDesc));
}

Routine AdManager::PayLater(float waitTime, int coins, RewardDescType TypeofDesc) {
  co_await WaitForSeconds(waitTime);
  // Looked up after the wait and not before it, since the receiver may have been destroyed or
  // replaced in the meantime.
  if (CallbacksController* callbacks = CallbacksController::instance)
    callbacks->AddCoins(coins, TypeofDesc, RewardType::Coins);
  else
    Debug::LogError("AdManager: no reward receiver; " + std::to_string(coins) + " coins not paid");
}

// --- social actions ------------------------------------------------------------------------------

void AdManager::OpenSocialPage(const std::string& link, const char* usedKey, int rewardCoins) {
  SystemBrowser::OpenURL(link);
  // The key is written here but not read, so limiting the reward to one visit is up to the caller.
  // The coins follow the opening of the link; nothing reports what the player did on the page.
  PlayerPrefs::SetString(usedKey, "true");
  if (rewardCoins > 0) AddCoinsWithDelay(2, rewardCoins, RewardDescType::Sharing);
}

void AdManager::FBLike(int rewardCoins) { OpenSocialPage(FacebookPageUrl, kFacebookUsedKey, rewardCoins); }
void AdManager::YoutubeSubscribe(int rewardCoins) { OpenSocialPage(YoutubeChannelUrl, kYoutubeUsedKey, rewardCoins); }
void AdManager::TwitterFollow(int rewardCoins) { OpenSocialPage(TwitterPageUrl, kTwitterUsedKey, rewardCoins); }
void AdManager::InstagramFollow(int rewardCoins) { OpenSocialPage(InstagramPageUrl, kInstagramUsedKey, rewardCoins); }

void AdManager::FacebookShare(int rewardCoins) {
  Debug::Log("AdManager.FacebookShare(" + std::to_string(rewardCoins) + ") called");
  // ShareUrl is a configurable text, so it has to pass as a web link before the bridge gets it. A
  // refused one is logged by its first 200 characters at most, which keeps a very long value from
  // filling the log.
  if (SystemBrowser::IsWebLink(ShareUrl))
    WebBridge::Ensure(engine()).FBShare(ShareUrl);
  else
    Debug::LogError("share link refused: \"" + ShareUrl.substr(0, 200) + "\"");
  if (rewardCoins > 0) AddCoinsWithDelay(2, rewardCoins, RewardDescType::Sharing);
}

void AdManager::ShareIT() { WebBridge::Ensure(engine()).shareIt(static_cast<int>(RewardDescType::Sharing)); }

// --- forwarders ----------------------------------------------------------------------------------

void AdManager::ShowRatePopUp() {
  // When the page is not alive, the forwarders in this group do nothing further and tell the
  // caller nothing. ShowToast is the exception, as it has a second route.
  Debug::Log("AdManager.ShowRatePopUp called");
  if (RatePage* page = RatePage::instance) page->Open();
}

void AdManager::ShowSharePopUp() {
  Debug::Log("AdManager.ShowSharePopUp called");
  if (SharePage* page = SharePage::instance) page->Open();
}

void AdManager::ShowSocialBtns() {
  if (SocialBtnsController* panel = SocialBtnsController::instance) panel->Open();
}

void AdManager::HideSocialBtns() {
  if (SocialBtnsController* panel = SocialBtnsController::instance) panel->Close();
}

void AdManager::ShowMoreGames() {
  Debug::Log("AdManager.ShowMoreGames called");
  if (WebViewController* web = WebViewController::instance) web->ShowMoreGames();
}

void AdManager::ShowLCMoreGames() {
  if (LCMoreGames* strip = LCMoreGames::instance) strip->Open();
}

void AdManager::HideLCMoreGames() {
  if (LCMoreGames* strip = LCMoreGames::instance) strip->Close();
}

void AdManager::ShowToast(const std::string& msg) {
  Debug::Log("AdManager.ShowToast(" + msg + ") called");
  // The bridge is the second route, so a message still goes out in scenes without a web view
  // controller.
  if (WebViewController* web = WebViewController::instance)
    web->ShowToastMsg(msg);
  else
    WebBridge::Ensure(engine()).ShowToastMessage(msg);
}

// The game service: sign-in, achievements and the leaderboard, when its wrapper is alive.
void AdManager::ShowAchievements() {
  Debug::Log("AdManager.ShowAchievements called");
  if (PlayServicesController* services = PlayServicesController::instance) services->ShowAchievements();
}
void AdManager::ShowLeaderBoards() {
  Debug::Log("AdManager.ShowLeaderBoards called");
  if (PlayServicesController* services = PlayServicesController::instance) services->ShowLeaderBoards();
}
void AdManager::UnlockAchievements(int LvlNo) {
  Debug::Log("AdManager.UnlockAchievements(" + std::to_string(LvlNo) + ") called");
  if (PlayServicesController* services = PlayServicesController::instance) services->Check_UnlockAchievement(LvlNo);
}
void AdManager::CheckAutoSignIn() {
  Debug::Log("AdManager.CheckAutoSignIn called");
  if (PlayServicesController* services = PlayServicesController::instance) services->CheckAutoSignIn();
}
void AdManager::SubmitScore(int score) {
  Debug::Log("AdManager.SubmitScore(" + std::to_string(score) + ") called");
  if (PlayServicesController* services = PlayServicesController::instance) services->SubmitScoreToLB(score);
}

void AdManager::GoToPush() { SceneManager::LoadScene("PushController"); }

// --- helpers for callers -------------------------------------------------------------------------

void AdManager::TryRunActions(PageType page, int level, int coins) {
  if (instance)
    instance->RunActions(page, level, coins);
  else
    Missing("RunActions");
}

// With no scheduler alive the callback is dropped uncalled, so the caller hears neither a yes nor
// a no. With one, even a request that no network can serve is answered.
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
  using A = AdManager;
  t.Instance("instance", &instance);
  // start-up
  t.Field("Loading", &A::Loading);
  t.Field("Game_Category", &A::Game_Category);
  t.Field("menuAdDelay", &A::menuAdDelay);
  t.Field("WelcomeGiftReward", &A::WelcomeGiftReward);
  t.Field("RewardToWatchAnotherVideo", &A::RewardToWatchAnotherVideo);
  t.Field("SessionCount", &A::SessionCount);
  t.Field("IsMenuLoaded", &A::IsMenuLoaded);
  t.Field("IsMenuAdOpened", &A::IsMenuAdOpened);
  t.Op("LoadFirstScene", &A::LoadFirstScene);
  t.Op("OpenMenuScene", &A::OpenMenuScene);
  // Given as a function because reachability is asked for at each reading and not stored in a
  // field.
  t.Computed("online", [](const A& a) { return a.isWifi_OR_Data_Availble(); });
  // the configuration
  t.Field("AllCommonUrl", &A::AllCommonUrl).Field("MenuAdUrl", &A::MenuAdUrl);
  t.Field("RatingPopInLevels", &A::RatingPopInLevels).Field("SharingPopInLevels", &A::SharingPopInLevels);
  t.Field("RateCoins", &A::RateCoins).Field("ShareCoins", &A::ShareCoins);
  t.Field("RotationAdsList", &A::RotationAdsList).Field("RotationVideoAdsList", &A::RotationVideoAdsList);
  t.Field("RateDesc", &A::RateDesc).Field("ShareDesc", &A::ShareDesc);
  t.Field("LcAdDelay", &A::LcAdDelay).Field("LfAdDelay", &A::LfAdDelay).Field("PreLfAdDelay", &A::PreLfAdDelay);
  t.Field("LsAdDelay", &A::LsAdDelay).Field("UpgradeAdDelay", &A::UpgradeAdDelay).Field("AdDelay", &A::AdDelay);
  t.Field("ShareUrl", &A::ShareUrl).Field("AdInPages", &A::AdInPages);
  t.Field("MgImgLinkList", &A::MgImgLinkList).Field("MgLinkToList", &A::MgLinkToList);
  t.Field("MenuAdImgLink", &A::MenuAdImgLink).Field("MenuAdLinkTo", &A::MenuAdLinkTo);
  t.Field("MgLink", &A::MgLink).Field("ExitLink", &A::ExitLink);
  t.Field("menuAdImg", &A::menuAdImg).Field("MgImgList", &A::MgImgList);
  // ads
  t.Field("AdIndexAtRAdsList", &A::AdIndexAtRAdsList).Field("AdIndexAtVideoRAdsList", &A::AdIndexAtVideoRAdsList);
  t.Field("RotationAdCheckCount", &A::RotationAdCheckCount)
      .Field("RotationVideoAdCheckCount", &A::RotationVideoAdCheckCount);
  t.Field("VideoRewardCoins", &A::VideoRewardCoins).Field("VideoRewardType", &A::VideoRewardType);
  t.Field("LastAdShownTime", &A::LastAdShownTime);
  t.Field("FacebookPageUrl", &A::FacebookPageUrl).Field("YoutubeChannelUrl", &A::YoutubeChannelUrl);
  t.Field("TwitterPageUrl", &A::TwitterPageUrl).Field("InstagramPageUrl", &A::InstagramPageUrl);
  // The receiver is a callable and not plain data, so what is exposed is whether one is waiting.
  t.Computed("rewardPending", [](const A& a) { return static_cast<bool>(a.RewardSuccessEvent); });
  t.Op("RunActions", &A::RunActions);
  t.Op("ShowRewardVideo", &A::ShowRewardVideo);
  t.Op("VideoWatchedSuccessfully", &A::VideoWatchedSuccessfully);
  // The timers above name their methods as text: "ShowAd", "RequestAdWithDelay", "ShowRatePopUp"
  // and "ShowSharePopUp" are spelled there just as they are registered here. The compiler does not
  // check those strings, so a renamed method needs both places changed together.
  t.Op("ShowAd", &A::ShowAd).Op("RequestAd", &A::RequestAd).Op("RequestAdWithDelay", &A::RequestAdWithDelay);
  t.Op("RequestRewardVideo", &A::RequestRewardVideo).Op("SetInitialAdIndex", &A::SetInitialAdIndex);
  t.Op("CheckAndDisplayPopUp", &A::CheckAndDisplayPopUp).Op("AddCoinsWithDelay", &A::AddCoinsWithDelay);
  t.Op("FacebookShare", &A::FacebookShare).Op("ShareIT", &A::ShareIT).Op("FBLike", &A::FBLike);
  t.Op("YoutubeSubscribe", &A::YoutubeSubscribe).Op("TwitterFollow", &A::TwitterFollow);
  t.Op("InstagramFollow", &A::InstagramFollow);
  t.Op("ShowRatePopUp", &A::ShowRatePopUp).Op("ShowSharePopUp", &A::ShowSharePopUp);
  t.Op("ShowSocialBtns", &A::ShowSocialBtns).Op("HideSocialBtns", &A::HideSocialBtns);
  t.Op("ShowMoreGames", &A::ShowMoreGames).Op("ShowLCMoreGames", &A::ShowLCMoreGames);
  t.Op("HideLCMoreGames", &A::HideLCMoreGames);
  t.Op("ShowAchievements", &A::ShowAchievements).Op("ShowLeaderBoards", &A::ShowLeaderBoards);
  t.Op("UnlockAchievements", &A::UnlockAchievements).Op("SubmitScore", &A::SubmitScore);
  t.Op("GoToPush", &A::GoToPush).Op("ShowToast", &A::ShowToast);
}

}  // namespace ds
