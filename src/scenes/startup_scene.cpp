#include "scenes/startup_scene.h"

#include "ads/AdHooks.h"
#include "ads/AdManager.h"
#include "ads/CallbacksController.h"
#include "ads/CoinsAddedPopUp.h"
#include "menu/FullScreenController.h"
#include "menu/WelcomeGiftPage.h"
#include "platform/json_asset.h"
#include "platform/log.h"
#include "platform/page_loader.h"
#include "scenes/scene_pages.h"
#include "scenes/service_managers.h"

namespace ds {
namespace {

using K = PageElementKind;

RewardSettings ReadRewards(const json_asset::Json& doc) {
  using namespace json_asset;
  OnlyKeys(doc, {"version", "note", "welcomeGift", "watchAnotherVideo"}, "");
  if (Int(doc, "version", "") != 1) Fault("", "is not version 1 of the rewards file");
  RewardSettings r{Int(doc, "welcomeGift", ""), Int(doc, "watchAnotherVideo", "")};
  if (r.welcomeGift < 0) Fault("welcomeGift", "must be 0 or more");
  if (r.watchAnotherVideo < 0) Fault("watchAnotherVideo", "must be 0 or more");
  return r;
}

struct StartupPages {
  PageFile loading, coins, backdrop, gift;
};

std::optional<StartupPages> ReadStartupPages(std::string& error) {
  StartupPages p;
  const bool read =
      ReadPage(p.loading, "pages/loading_overlay.json", {{"Loading", K::Image}}, error) &&
      ReadPage(p.coins, "pages/coins_added.json",
               {{"CoinsAddedPopUp", K::Image},
                {"PopUp", K::Image},
                {"CloseBtn", K::Button},
                {"Desc", K::Label},
                {"RewardDesc", K::Label}},
               error) &&
      ReadPage(p.backdrop, "pages/startup.json", {}, error) &&
      ReadPage(p.gift, "pages/welcome_gift.json",
               {{"WelcomeGiftPage", K::Image}, {"PopUp", K::Image}, {"ClaimBtn", K::Button}, {"Desc", K::Label}},
               error);
  if (!read) return std::nullopt;
  return p;
}

// An object that lives for the whole launch.
GameObject* Kept(Engine& e, GameObject* o) {
  e.DontDestroyOnLoad(o);
  return o;
}

}  // namespace

std::optional<RewardSettings> LoadRewardSettings(std::string_view assetName, std::string& error) {
  return json_asset::LoadJsonAsset(assetName, error, ReadRewards);
}

void BuildStartupScene(Engine& engine) {
  Debug::Log("start-up scene loaded");
  std::string error;
  const std::optional<StartupPages> pages = ReadStartupPages(error);
  if (!pages) {
    Debug::LogError(error + "; the scene \"Startup\" is not built");
    return;
  }
  std::optional<RewardSettings> rewards = LoadRewardSettings("rewards.json", error);
  if (!rewards) {
    Debug::LogError(error + "; no coins are given outside level play");
    rewards = RewardSettings{};
  }

  // The managers first: the scheduler's start decides what the scene shows.
  auto* ads = Kept(engine, engine.CreateObject("AdManager"))->AddComponent<AdManager>();
  ads->WelcomeGiftReward = rewards->welcomeGift;
  ads->RewardToWatchAnotherVideo = rewards->watchAnotherVideo;
  Kept(engine, engine.CreateObject("CallbacksController"))->AddComponent<CallbacksController>();
  // Kept too, so its switch a second later happens even when the menu has opened by then.
  Kept(engine, engine.CreateObject("FullScreenController"))->AddComponent<FullScreenController>();
  BuildServiceManagers(engine);

  const Page loading = pages->loading.Build(engine);
  Kept(engine, loading.root());
  ads->Loading = loading.Get("Loading");

  const Page coins = pages->coins.Build(engine);
  Kept(engine, coins.root());
  auto* popUp = coins.Get("CoinsAddedPopUp")->AddComponent<CoinsAddedPopUp>();
  popUp->PopUp = coins.Get("PopUp");
  popUp->CloseBtn = coins.Get("CloseBtn");
  popUp->Desc = coins.Get<Text>("Desc");
  popUp->RewardDesc = coins.Get<Text>("RewardDesc");

  pages->backdrop.Build(engine);
  const Page gift = pages->gift.Build(engine);
  auto* giftPage = gift.Get("WelcomeGiftPage")->AddComponent<WelcomeGiftPage>();
  giftPage->PopUp = gift.Get("PopUp");
  giftPage->ClaimBtn = gift.Get("ClaimBtn");
  giftPage->Desc = gift.Get<Text>("Desc");
}

void WireStartupPages() {
  AdHooks::openWelcomeGift = [] {
    WelcomeGiftPage* page = WelcomeGiftPage::instance;
    if (page) page->Open();
    return page != nullptr;
  };
}

}  // namespace ds
