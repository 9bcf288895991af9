/*
 * Routes a test menu's button presses to the ad, game service and social singletons. Most handlers
 * get their singleton through Scheduler or Adapter, which log and return null when it is missing,
 * so the press does nothing; the Facebook handlers make the same check without a log. Coins are
 * added to SampleCoins here only in WatchVideo's callback, while ShowRewardVideoAd hands the
 * amount to AdManager instead.
 */
#include "ads/MenuSample.h"

#include "ads/AdController.h"
#include "ads/AdManager.h"
#include "ads/CoinsAddedPopUp.h"
#include "ads/FacebookController.h"
#include "ads/SampleCoins.h"
#include "platform/log.h"

namespace ds {
namespace {
AdManager* Scheduler() {
  if (!AdManager::instance) Debug::Log("AdManager missing: the sample menu's call skipped");
  return AdManager::instance;
}
AdController* Adapter() {
  if (!AdController::instance) Debug::Log("AdController missing: the sample menu's call skipped");
  return AdController::instance;
}
}  // namespace

void MenuSample::OnEnable() {
  SampleCoins::Show(CoinsTxt);
  AdManager::TryRunActions(AdManager::PageType::Menu, 1, 0);
}

void MenuSample::PlayClick() { SceneManager::LoadScene("LevelSelectionSample"); }

void MenuSample::WatchVideo() {
  // The menu may be gone when the callback runs, so it holds a Ref rather than a bare this. The
  // coins are saved either way; only the label needs the menu. From a balance of 100, a rewarded
  // video leaves 1100 and the label reads "Coins:1100".
  AdManager::TryShowRewardVideo([self = Ref<MenuSample>(this)](bool rewarded) {
    // A video that ends without a reward leaves the balance, the label and the pop-up untouched.
    if (!rewarded) return;
    SampleCoins::Add(kVideoCoins);
    if (MenuSample* me = self.get()) SampleCoins::Show(me->CoinsTxt);
    if (CoinsAddedPopUp* popUp = CoinsAddedPopUp::instance) popUp->Open(kVideoCoins, AdManager::RewardDescType::WatchVideo);
  });
}

void MenuSample::ShowRewardVideoAd() {
  // No callback here, unlike WatchVideo: the amount and the reward type travel with the request,
  // and this method doesn't refresh the label.
  if (AdManager* ads = Scheduler()) ads->ShowRewardVideo(kVideoCoins, AdManager::RewardType::Coins);
}

void MenuSample::ShowAd() {
  if (AdManager* ads = Scheduler()) ads->ShowAd();
}

void MenuSample::LBClick() {
  if (AdManager* ads = Scheduler()) ads->ShowLeaderBoards();
}

void MenuSample::ACHClick() {
  if (AdManager* ads = Scheduler()) ads->ShowAchievements();
}

void MenuSample::SubmitScore() {
  // A fixed test score, not tied to the coin balance.
  if (AdManager* ads = Scheduler()) ads->SubmitScore(1000);
}

void MenuSample::MoreGamesClick() {
  if (AdManager* ads = Scheduler()) ads->ShowMoreGames();
}

void MenuSample::FBLoginClick() {
  if (FacebookController* fb = FacebookController::instance) fb->FBLogIn();
}

void MenuSample::FBShareClick() {
  if (FacebookController* fb = FacebookController::instance) fb->FBShare();
}

void MenuSample::LoadIronSourceAd() {
  if (AdController* c = Adapter()) c->LoadIronSourceInterstitial();
}

void MenuSample::ShowIronSourceAd() {
  if (AdController* c = Adapter()) c->ShowIronSourceInterstitial();
}

void MenuSample::ShowIronSourceVideoAd() {
  if (AdController* c = Adapter()) c->ShowIronSourceRewardVideo();
}

void MenuSample::AdsCheckButtonClick() { SceneManager::LoadScene("AdsCheckPage"); }

void MenuSample::Reflect(TypeBuilder<MenuSample>& t) {
  using M = MenuSample;
  t.Field("CoinsTxt", &M::CoinsTxt);
  t.Op("PlayClick", &M::PlayClick).Op("WatchVideo", &M::WatchVideo).Op("ShowRewardVideoAd", &M::ShowRewardVideoAd);
  t.Op("ShowAd", &M::ShowAd).Op("LBClick", &M::LBClick).Op("ACHClick", &M::ACHClick).Op("SubmitScore", &M::SubmitScore);
  t.Op("MoreGamesClick", &M::MoreGamesClick).Op("FBLoginClick", &M::FBLoginClick).Op("FBShareClick", &M::FBShareClick);
  t.Op("LoadIronSourceAd", &M::LoadIronSourceAd).Op("ShowIronSourceAd", &M::ShowIronSourceAd);
  t.Op("ShowIronSourceVideoAd", &M::ShowIronSourceVideoAd).Op("AdsCheckButtonClick", &M::AdsCheckButtonClick);
}

}  // namespace ds
