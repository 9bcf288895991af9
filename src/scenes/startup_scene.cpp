/*
 * Builds the first scene in a fixed order: read and check the page files, load the reward amounts,
 * create the managers, then build the pages and connect their elements to components. Managers and
 * overlay pages are marked to survive scene loads, while the backdrop and the gift page belong to
 * this scene alone. A refused page file stops everything before the first object is made; a
 * refused rewards file only sets its amounts to zero. The hooks installed at the end of the code
 * find their page or controller through its static instance at call time, so they hold no pointers
 * into the scene.
 */
#include "scenes/startup_scene.h"

#include "ads/AdController.h"
#include "ads/AdHooks.h"
#include "ads/AdManager.h"
#include "ads/CallbacksController.h"
#include "ads/CoinsAddedPopUp.h"
#include "ads/LCMoreGames.h"
#include "ads/MenuAdPage.h"
#include "ads/RatePage.h"
#include "ads/SharePage.h"
#include "ads/SocialBtnsController.h"
#include "ads/WebViewController.h"
#include "ads/XMLReader.h"
#include "menu/FullScreenController.h"
#include "menu/WelcomeGiftPage.h"
#include "notify/NotificationController.h"
#include "platform/json_asset.h"
#include "platform/log.h"
#include "platform/page_loader.h"
#include "scenes/scene_pages.h"
#include "scenes/service_managers.h"

namespace ds {
namespace {

using K = PageElementKind;

// The checker LoadRewardSettings hands to the JSON loader. Zero is a valid amount: a gift of 0
// passes, a gift of -1 is a fault.
RewardSettings ReadRewards(const json_asset::Json& doc) {
  using namespace json_asset;
  // The note key is accepted but not read, so a file may carry a remark without effect.
  OnlyKeys(doc, {"version", "note", "welcomeGift", "watchAnotherVideo"}, "");
  if (Int(doc, "version", "") != 1) Fault("", "is not version 1 of the rewards file");
  // The braces fill the fields in declaration order, so swapping the two members of RewardSettings
  // would swap the amounts without a compile error.
  RewardSettings r{Int(doc, "welcomeGift", ""), Int(doc, "watchAnotherVideo", "")};
  if (r.welcomeGift < 0) Fault("welcomeGift", "must be 0 or more");
  if (r.watchAnotherVideo < 0) Fault("watchAnotherVideo", "must be 0 or more");
  return r;
}

// Coins each social follow pays (designer values).
constexpr int kSocialFollowCoins = 100;
// Must agree with the MGBtn0 to MGBtn3 entries required below: a fifth button needs a new entry
// there as well as a 5 here.
constexpr int kMoreGamesEntries = 4;

// One slot for each page file, filled by ReadStartupPages and needed only while BuildStartupScene
// runs.
struct StartupPages {
  PageFile sounds, loading, coins, backdrop, gift, menuAd, moreGames, rate, share, social;
};

// Each name that BuildStartupScene looks up in a page has to be listed here with its kind, because
// the results are used there without a null check. The backdrop lists none, since nothing is
// looked up in it.
bool ReadStartupPages(StartupPages& p) {
  return ReadScenePages(
      "Startup",
      {{p.sounds, "sounds/startup.json", {{"PopUpClick", K::Sound}}},
       {p.loading, "pages/loading_overlay.json", {{"Loading", K::Image}}},
       {p.coins, "pages/coins_added.json",
        {{"CoinsAddedPopUp", K::Image},
         {"PopUp", K::Image},
         {"CloseBtn", K::Button},
         {"Desc", K::Label},
         {"RewardDesc", K::Label}}},
       {p.backdrop, "pages/startup.json", {}},
       {p.gift, "pages/welcome_gift.json",
        {{"WelcomeGiftPage", K::Image}, {"PopUp", K::Image}, {"ClaimBtn", K::Button}, {"Desc", K::Label}}},
       {p.menuAd, "pages/menu_advert.json",
        {{"MenuAdPage", K::Image}, {"MenuAdPicture", K::Image}, {"MenuAdCloseBtn", K::Button}}},
       {p.moreGames, "pages/more_games_strip.json",
        {{"LCMoreGames", K::Node}, {"MGBtn0", K::Button}, {"MGBtn1", K::Button}, {"MGBtn2", K::Button},
         {"MGBtn3", K::Button}}},
       {p.rate, "pages/rate_prompt.json",
        {{"RatePage", K::Image}, {"RatePopUp", K::Image}, {"RateDesc", K::Label}, {"RateBtn", K::Button},
         {"ThankYouBtn", K::Button}, {"FillStar1", K::Image}, {"FillStar2", K::Image}, {"FillStar3", K::Image},
         {"FillStar4", K::Image}, {"FillStar5", K::Image}}},
       {p.share, "pages/share_prompt.json",
        {{"SharePage", K::Image}, {"SharePopUp", K::Image}, {"ShareDesc", K::Label}, {"ShareCloseBtn", K::Button}}},
       {p.social, "pages/social_buttons.json",
        {{"SocialBtns", K::Node}, {"FacebookBtn", K::Button}, {"YoutubeBtn", K::Button}, {"TwitterBtn", K::Button},
         {"InstagramBtn", K::Button}, {"FBCoinsTxt", K::Label}, {"YoutubeCoinsTxt", K::Label},
         {"TwitterCoinsTxt", K::Label}, {"InstagramCoinsTxt", K::Label}}}});
}

// An object that lives for the whole launch.
GameObject* Kept(Engine& e, GameObject* o) {
  // The object is marked before the caller adds its component, and returned so that both fit in
  // one expression.
  e.DontDestroyOnLoad(o);
  return o;
}

// A page that lives for the whole launch.
Page KeptPage(Engine& e, const PageFile& file) {
  // Marking goes through the page's root, the one object that stands for the whole page here. The
  // returned Page is still needed for looking up elements by name.
  Page page = file.Build(e);
  e.DontDestroyOnLoad(page.root());
  return page;
}

}  // namespace

std::optional<RewardSettings> LoadRewardSettings(std::string_view assetName, std::string& error) {
  return json_asset::LoadJsonAsset(assetName, error, ReadRewards);
}

void BuildStartupScene(Engine& engine) {
  Debug::Log("start-up scene loaded");
  StartupPages pages;
  // Leaving here is still clean, as no object has been created: neither managers nor pages exist
  // after a refusal.
  if (!ReadStartupPages(pages)) return;
  std::string error;
  std::optional<RewardSettings> rewards = LoadRewardSettings("rewards.json", error);
  if (!rewards) {
    Debug::LogError(error + "; no coins are given outside level play");
    // The default settings hold 0 for both amounts, so the code below can read them without asking
    // whether the file loaded.
    rewards = RewardSettings{};
  }

  // The managers first: the scheduler's start decides what the scene shows.
  auto* ads = Kept(engine, engine.CreateObject("AdManager"))->AddComponent<AdManager>();
  ads->WelcomeGiftReward = rewards->welcomeGift;
  ads->RewardToWatchAnotherVideo = rewards->watchAnotherVideo;
  Kept(engine, engine.CreateObject("CallbacksController"))->AddComponent<CallbacksController>();
  Kept(engine, engine.CreateObject("AdController"))->AddComponent<AdController>();
  // The reader and the web view both point at the ad manager, so it has to be created first. All
  // three are kept across loads, so a scene change does not leave either with a dangling pointer.
  Kept(engine, engine.CreateObject("XMLReader"))->AddComponent<XMLReader>()->Settings = ads;
  Kept(engine, engine.CreateObject("WebViewController"))->AddComponent<WebViewController>()->Settings = ads;
  // Kept too, so its switch a second later happens even when the menu has opened by then.
  Kept(engine, engine.CreateObject("FullScreenController"))->AddComponent<FullScreenController>();
  BuildServiceManagers(engine);

  // The click of the kept pop-ups' buttons, kept with them.
  const Page sounds = KeptPage(engine, pages.sounds);
  // The source comes from a kept page because the overlays that play it outlast this scene.
  AudioSource* click = sounds.Get<AudioSource>("PopUpClick");

  const Page loading = KeptPage(engine, pages.loading);
  // The overlay gets no component of its own; the ad manager holds the object directly.
  ads->Loading = loading.Get("Loading");

  const Page coins = KeptPage(engine, pages.coins);
  // The pages that follow share one pattern: the component goes on the named page element, then
  // its fields are pointed at other elements of the same page.
  auto* popUp = coins.Get("CoinsAddedPopUp")->AddComponent<CoinsAddedPopUp>();
  popUp->PopUp = coins.Get("PopUp");
  popUp->CloseBtn = coins.Get("CloseBtn");
  popUp->Desc = coins.Get<Text>("Desc");
  popUp->RewardDesc = coins.Get<Text>("RewardDesc");

  const Page menuAd = KeptPage(engine, pages.menuAd);
  auto* advert = menuAd.Get("MenuAdPage")->AddComponent<MenuAdPage>();
  advert->MenuAdImg = menuAd.Get<Image>("MenuAdPicture");
  advert->CloseBtn = menuAd.Get("MenuAdCloseBtn");

  const Page moreGames = KeptPage(engine, pages.moreGames);
  auto* strip = moreGames.Get("LCMoreGames")->AddComponent<LCMoreGames>();
  // List position and name agree: MGList[0] is MGBtn0 and MGList[3] is MGBtn3.
  for (int i = 0; i < kMoreGamesEntries; ++i) strip->MGList.push_back(moreGames.Get(Numbered("MGBtn", i)));

  const Page rate = KeptPage(engine, pages.rate);
  auto* ratePage = rate.Get("RatePage")->AddComponent<RatePage>();
  ratePage->PopUp = rate.Get("RatePopUp");
  ratePage->RateBtn = rate.Get("RateBtn");
  ratePage->ThankYouBtn = rate.Get("ThankYouBtn");
  ratePage->Desc = rate.Get<Text>("RateDesc");
  // Names count from 1 but the list from 0, so FillStars[0] is FillStar1 and FillStars[4] is
  // FillStar5.
  for (int i = 1; i <= 5; ++i) ratePage->FillStars.push_back(rate.Get(Numbered("FillStar", i)));

  const Page share = KeptPage(engine, pages.share);
  auto* sharePage = share.Get("SharePage")->AddComponent<SharePage>();
  sharePage->PopUp = share.Get("SharePopUp");
  sharePage->CloseBtn = share.Get("ShareCloseBtn");
  sharePage->Desc = share.Get<Text>("ShareDesc");

  const Page social = KeptPage(engine, pages.social);
  auto* buttons = social.Get("SocialBtns")->AddComponent<SocialBtnsController>();
  buttons->startHidden = true;  // an overlay of every scene, up only when asked for
  buttons->FacebookBtn = social.Get("FacebookBtn");
  buttons->YoutubeBtn = social.Get("YoutubeBtn");
  buttons->TwitterBtn = social.Get("TwitterBtn");
  buttons->InstagramBtn = social.Get("InstagramBtn");
  buttons->FBCoinsTxt = social.Get<Text>("FBCoinsTxt");
  buttons->YoutubeCoinsTxt = social.Get<Text>("YoutubeCoinsTxt");
  buttons->TwitterCoinsTxt = social.Get<Text>("TwitterCoinsTxt");
  buttons->InstagramCoinsTxt = social.Get<Text>("InstagramCoinsTxt");
  buttons->FBRewardCoins = buttons->YoutubeRewardCoins = buttons->TwitterRewardCoins = buttons->InstagramRewardCoins =
      kSocialFollowCoins;

  // Built without being kept, so the backdrop and the gift page go when another scene replaces
  // this one. The backdrop's Page is dropped at once because nothing in it needs wiring.
  pages.backdrop.Build(engine);
  const Page gift = pages.gift.Build(engine);
  auto* giftPage = gift.Get("WelcomeGiftPage")->AddComponent<WelcomeGiftPage>();
  giftPage->PopUp = gift.Get("PopUp");
  giftPage->ClaimBtn = gift.Get("ClaimBtn");
  giftPage->Desc = gift.Get<Text>("Desc");

  // Runs last because ClicksOn walks the controls that exist at that moment; a button added later
  // would stay silent. The loading overlay and the backdrop are left out of the list.
  for (const Page* page : {&coins, &menuAd, &moreGames, &rate, &share, &social, &gift}) ClicksOn(page->root(), click);
}

void WireStartupPages() {
  AdHooks::openWelcomeGift = [] {
    WelcomeGiftPage* page = WelcomeGiftPage::instance;
    if (page) page->Open();
    // Tells the caller whether there was a page to open, which is false once the start-up scene
    // has gone.
    return page != nullptr;
  };
  // Once the category file has been read the push client starts, with the identifiers it gave.
  XMLReaderHooks::pushIds = [](const std::string& appId, const std::string& projectId) {
    // Only stores the identifiers; startPush is the separate step that uses the controller, so
    // this hook has to run before it. With no controller the identifiers are dropped.
    if (NotificationController* push = NotificationController::instance) {
      push->OneSignalAppID = appId;
      push->GoogleProjectID = projectId;
    }
  };
  XMLReaderHooks::startPush = [] {
    if (NotificationController* push = NotificationController::instance)
      push->initOneSignalLocally();
    else
      Debug::Log("NotificationController missing: initOneSignalLocally skipped");
  };
  XMLReaderHooks::welcomeGiftShowing = [] {
    const WelcomeGiftPage* page = WelcomeGiftPage::instance;
    // Asks about the whole hierarchy, so a gift page under a hidden parent counts as not showing.
    // A missing page gives false too.
    return page && page->gameObject()->activeInHierarchy();
  };
}

}  // namespace ds
