/*
 * Builds small ads scenes by joining page files to script components. Each builder lists the
 * element names and kinds it relies on, has BuildPage read and build the page, then adds
 * components to the built objects and points their public fields at other elements. The results of
 * Get are used without a null test, so a name used in a builder must also stand in its list of
 * needs, with the kind that matches the type asked for.
 */
#include "scenes/ads_test_scenes.h"

#include "ads/AdsCheckSamplePage.h"
#include "ads/AdsDisplayCheck.h"
#include "ads/FBLikeHandler.h"
#include "ads/FBShareHandler.h"
#include "ads/FacebookController.h"
#include "ads/InGameSample.h"
#include "ads/InstagramFollowHandler.h"
#include "ads/LevelCompleteSample.h"
#include "ads/LevelFailSample.h"
#include "ads/LevelSelectionSample.h"
#include "ads/MenuSample.h"
#include "ads/PreLFPage.h"
#include "ads/Session_N_PageNav_CountDisplay.h"
#include "ads/TwitterFollowHandler.h"
#include "ads/UpgradeSample.h"
#include "ads/YoutubeSubscribeHandler.h"
#include "platform/page_loader.h"
#include "scenes/scene_pages.h"

namespace ds {
namespace {

using K = PageElementKind;

// Coins the sample menu's single social buttons pay (designer value).
constexpr int kSampleSocialCoins = 50;

// The needs go into the read request, so the page is checked against them before Build creates
// anything in the engine. Nullopt tells the builder to stop.
std::optional<Page> BuildPage(Engine& engine, const char* scene, const char* asset, std::vector<PageNeed> needs) {
  PageFile file;
  if (!ReadScenePages(scene, {{file, asset, std::move(needs)}})) return std::nullopt;
  return file.Build(engine);
}

// Handler can be any component with a RewardCoins field. The named button must be among the page's
// needs, because the result of Get is dereferenced at once.
template <class Handler>
void SocialButton(const Page& page, const char* name) {
  page.Get(name)->AddComponent<Handler>()->RewardCoins = kSampleSocialCoins;
}

// Serves the scenes whose only wiring is a coins label. Chooser has to be a component with a
// CoinsTxt field that takes a Text pointer.
template <class Chooser>
void BuildChooser(Engine& engine, const char* scene, const char* asset) {
  const std::optional<Page> page = BuildPage(engine, scene, asset, {{"CoinsTxt", K::Label}});
  if (!page) return;
  page->root()->AddComponent<Chooser>()->CoinsTxt = page->Get<Text>("CoinsTxt");
}

}  // namespace

void BuildMenuSampleScene(Engine& engine) {
  const std::optional<Page> page =
      BuildPage(engine, "MenuSample", "pages/sample_menu.json",
                {{"CoinsTxt", K::Label}, {"SessionCountTxt", K::Label}, {"SampleFBLikeBtn", K::Button},
                 {"SampleFBShareHandlerBtn", K::Button}, {"SampleYoutubeBtn", K::Button}, {"SampleTwitterBtn", K::Button},
                 {"SampleInstagramBtn", K::Button}});
  if (!page) return;
  // The controller sits on an object of its own, not under the page. It is created after the page
  // test, so a refused page leaves no stray controller behind.
  engine.CreateObject("FacebookController")->AddComponent<FacebookController>();
  page->root()->AddComponent<MenuSample>()->CoinsTxt = page->Get<Text>("CoinsTxt");
  page->Get("SessionCountTxt")->AddComponent<Session_N_PageNav_CountDisplay>();
  SocialButton<FBLikeHandler>(*page, "SampleFBLikeBtn");
  SocialButton<FBShareHandler>(*page, "SampleFBShareHandlerBtn");
  SocialButton<YoutubeSubscribeHandler>(*page, "SampleYoutubeBtn");
  SocialButton<TwitterFollowHandler>(*page, "SampleTwitterBtn");
  SocialButton<InstagramFollowHandler>(*page, "SampleInstagramBtn");
}

void BuildLevelSelectionSampleScene(Engine& engine) {
  BuildChooser<LevelSelectionSample>(engine, "LevelSelectionSample", "pages/sample_level_selection.json");
}

void BuildUpgradeSampleScene(Engine& engine) {
  BuildChooser<UpgradeSample>(engine, "UpgradeSample", "pages/sample_upgrade.json");
}

void BuildInGameSampleScene(Engine& engine) {
  const std::optional<Page> page = BuildPage(
      engine, "InGameSample", "pages/sample_in_game.json",
      {{"LvlNo", K::Label}, {"LCBtn", K::Button}, {"LFBtn", K::Button}, {"LevelCompleteSample", K::Image},
       {"LevelCompleteSamplePopUp", K::Image}, {"LCCoinsTxt", K::Label}, {"DoubleRewardBtn", K::Button},
       {"PreLFPage", K::Image}, {"PreLFPagePopUp", K::Image}, {"PreLFDesc", K::Label}, {"PreLFCloseBtn", K::Button},
       {"WatchToContinueBtn", K::Button}, {"ContinueBtn", K::Button}, {"LevelFailSample", K::Image},
       {"LevelFailSamplePopUp", K::Image}});
  if (!page) return;
  // The level receives only its own label and two buttons. Nothing here hands it the result pages,
  // which are wired separately below.
  auto* level = page->root()->AddComponent<InGameSample>();
  level->LvlNo = page->Get<Text>("LvlNo");
  level->LCBtn = page->Get<Button>("LCBtn");
  level->LFBtn = page->Get<Button>("LFBtn");
  auto* complete = page->Get("LevelCompleteSample")->AddComponent<LevelCompleteSample>();
  complete->PopUp = page->Get("LevelCompleteSamplePopUp");
  complete->CoinsTxt = page->Get<Text>("LCCoinsTxt");
  // Get without a type gives the object itself, while Get<Button> above gives the component on it;
  // the field's type decides which is needed.
  complete->DoubleRewardBtn = page->Get("DoubleRewardBtn");
  auto* offer = page->Get("PreLFPage")->AddComponent<PreLFPage>();
  offer->PopUp = page->Get("PreLFPagePopUp");
  offer->CloseBtn = page->Get("PreLFCloseBtn");
  offer->Desc = page->Get<Text>("PreLFDesc");
  offer->WatchToContinueBtn = page->Get("WatchToContinueBtn");
  offer->ContinueBtn = page->Get("ContinueBtn");
  page->Get("LevelFailSample")->AddComponent<LevelFailSample>()->PopUp = page->Get("LevelFailSamplePopUp");
}

void BuildAdsCheckScene(Engine& engine) {
  // The list of needs is empty because this builder looks up no element by name: it uses only the
  // page's root.
  const std::optional<Page> page = BuildPage(engine, "AdsCheckPage", "pages/ads_check.json", {});
  if (!page) return;
  engine.CreateObject("AdsDisplayCheck")->AddComponent<AdsDisplayCheck>();
  page->root()->AddComponent<AdsCheckSamplePage>();
}

}  // namespace ds
