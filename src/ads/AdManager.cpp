#include "ads/AdManager.h"

#include "ads/AdHooks.h"
#include "platform/log.h"
#include "platform/network.h"
#include "platform/player_prefs.h"
#include "services/PlayServicesController.h"
#include "state/Saturating.h"

namespace ds {

namespace {
void Missing(const char* call) { Debug::Log(std::string("AdManager missing: ") + call + " skipped"); }
std::string YesNo(bool b) { return b ? "true" : "false"; }
}  // namespace

// --- start-up ------------------------------------------------------------------------------------

void AdManager::Awake() { SetInstance(instance); }

void AdManager::OnEnable() {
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
  PlayerPrefs::SetInt(kSessionCountKey, SaturatingAdd(SessionCount, 1));
  gameObject()->name = "AdManager";
  SetInitialAdIndex();
}

void AdManager::LoadFirstScene() {
  if (Loading) Loading->SetActive(false);
  if (!PlayerPrefs::HasKey(kWelcomeGiftKey)) {
    // Recorded before the pop-up shows: leaving the game before the claim forfeits the gift
    // rather than offering it twice.
    PlayerPrefs::SetString(kWelcomeGiftKey, "true");
    if (AdHooks::openWelcomeGift && AdHooks::openWelcomeGift()) return;
    // Without the pop-up nothing would ever call back here, and the launch would stop short of
    // the menu.
    Debug::LogError("AdManager: no welcome-gift pop-up to open; going on to the menu");
  }
  if (IsMenuLoaded) return;
  if (Loading) Loading->SetActive(true);
  OpenMenuScene(menuAdImg.empty() ? kMenuWaitWithoutAdvert : 0.0f, false);
}

void AdManager::OpenMenuScene(float waitTime, bool IsFromXml) { StartCoroutine(WaitThenOpenMenu(waitTime, IsFromXml)); }

Routine AdManager::WaitThenOpenMenu(float waitTime, bool fromXml) {
  co_await WaitForSeconds(waitTime);
  if (IsMenuLoaded) co_return;
  Debug::Log("-------- CallToOpenMenuScene IsFromXml=" + YesNo(fromXml));
  CancelInvoke("OpenMenuScene");
  SceneManager::LoadScene(kMenuBuildIndex);
  IsMenuLoaded = true;
}

void AdManager::OnSceneLoaded(const Scene& scene) {
  if (scene.buildIndex != kMenuBuildIndex) return;
  if (Loading) Loading->SetActive(false);
  // The full-screen menu advert would open here, once per launch, when its picture is present.
}

bool AdManager::isWifi_OR_Data_Availble() const { return Network::IsReachable(); }

// --- ad calls: stand-ins until the ad layer --------------------------------------------------------

void AdManager::RunActions(PageType page, int level, int coins) {
  Debug::Log("AdManager.RunActions(" + std::to_string(static_cast<int>(page)) + ", " + std::to_string(level) + ", " +
             std::to_string(coins) + ") called");
}

void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback) {
  Debug::Log("AdManager.ShowRewardVideoWithCallback called");
  // A later request replaces the pending receiver, which then never hears back.
  RewardSuccessEvent = std::move(SuccessCallback);
  videoOwed_ = true;
  videoAskedFrame_ = engine().frameCount();
}

void AdManager::Update() {
  // No video network yet: the request is answered on the next frame, as a video that could not be
  // watched to its end.
  if (!videoOwed_ || engine().frameCount() <= videoAskedFrame_) return;
  Debug::Log("AdManager: no rewarded video to show yet; not rewarded");
  VideoWatchedSuccessfully(false);
}

void AdManager::VideoWatchedSuccessfully(bool isRewarded) {
  Debug::Log("AdManager.VideoWatchedSuccessfully(" + YesNo(isRewarded) + ") called");
  videoOwed_ = false;
  if (!RewardSuccessEvent) return;  // plain rewarded videos are paid by the reward receiver, not here yet
  RewardVideoCallback receiver = std::move(RewardSuccessEvent);
  RewardSuccessEvent = nullptr;
  receiver(isRewarded);
}

void AdManager::FacebookShare(int rewardCoins) {
  Debug::Log("AdManager.FacebookShare(" + std::to_string(rewardCoins) + ") called");
}

void AdManager::ShowAd() { Debug::Log("AdManager.ShowAd called"); }
void AdManager::ShowRatePopUp() { Debug::Log("AdManager.ShowRatePopUp called"); }
void AdManager::ShowSharePopUp() { Debug::Log("AdManager.ShowSharePopUp called"); }
void AdManager::ShowAchievements() {
  Debug::Log("AdManager.ShowAchievements called");
  if (PlayServicesController* services = PlayServicesController::instance) services->ShowAchievements();
}
void AdManager::ShowLeaderBoards() {
  Debug::Log("AdManager.ShowLeaderBoards called");
  if (PlayServicesController* services = PlayServicesController::instance) services->ShowLeaderBoards();
}
void AdManager::ShowMoreGames() { Debug::Log("AdManager.ShowMoreGames called"); }
void AdManager::ShowToast(const std::string& msg) { Debug::Log("AdManager.ShowToast(" + msg + ") called"); }
void AdManager::SetInitialAdIndex() { Debug::Log("---- SetInitialAdIndex"); }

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
  // start-up
  t.Field("Loading", &AdManager::Loading);
  t.Field("WelcomeGiftReward", &AdManager::WelcomeGiftReward);
  t.Field("RewardToWatchAnotherVideo", &AdManager::RewardToWatchAnotherVideo);
  t.Field("menuAdImg", &AdManager::menuAdImg);
  t.Field("ExitLink", &AdManager::ExitLink);
  t.Field("SessionCount", &AdManager::SessionCount);
  t.Field("IsMenuLoaded", &AdManager::IsMenuLoaded);
  t.Op("LoadFirstScene", &AdManager::LoadFirstScene);
  t.Op("OpenMenuScene", &AdManager::OpenMenuScene);
  t.Computed("online", [](const AdManager& a) { return a.isWifi_OR_Data_Availble(); });
  // ad calls
  t.Computed("rewardPending", [](const AdManager& a) { return static_cast<bool>(a.RewardSuccessEvent); });
  t.Op("RunActions", &AdManager::RunActions);
  t.Op("VideoWatchedSuccessfully", &AdManager::VideoWatchedSuccessfully);
  t.Op("FacebookShare", &AdManager::FacebookShare);
  t.Op("ShowAd", &AdManager::ShowAd);
  t.Op("ShowRatePopUp", &AdManager::ShowRatePopUp);
  t.Op("ShowSharePopUp", &AdManager::ShowSharePopUp);
  t.Op("ShowAchievements", &AdManager::ShowAchievements);
  t.Op("ShowLeaderBoards", &AdManager::ShowLeaderBoards);
  t.Op("ShowMoreGames", &AdManager::ShowMoreGames);
}

}  // namespace ds
