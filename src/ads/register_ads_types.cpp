#include "ads/register_ads_types.h"

#include "ads/AdController.h"
#include "ads/AdManager.h"
#include "ads/AdsCheckSamplePage.h"
#include "ads/AdsDisplayCheck.h"
#include "ads/CallbacksController.h"
#include "ads/CoinsAddedPopUp.h"
#include "ads/FBLikeHandler.h"
#include "ads/FBShareHandler.h"
#include "ads/FacebookController.h"
#include "ads/InGameSample.h"
#include "ads/InstagramFollowHandler.h"
#include "ads/LCMoreGames.h"
#include "ads/LevelCompleteSample.h"
#include "ads/LevelFailSample.h"
#include "ads/LevelSelectionSample.h"
#include "ads/MenuAdPage.h"
#include "ads/MenuSample.h"
#include "ads/PreLFPage.h"
#include "ads/RateBtnHandler.h"
#include "ads/RatePage.h"
#include "ads/Session_N_PageNav_CountDisplay.h"
#include "ads/SharePage.h"
#include "ads/SocialBtnsController.h"
#include "ads/TwitterFollowHandler.h"
#include "ads/UpgradeSample.h"
#include "ads/WebViewController.h"
#include "ads/XMLReader.h"
#include "ads/YoutubeSubscribeHandler.h"

namespace ds {

void RegisterAdsTypes() {
  TypeRegistry::Register<AdManager>();
  TypeRegistry::Register<CallbacksController>();
  TypeRegistry::Register<CoinsAddedPopUp>();
  TypeRegistry::Register<AdController>();
  TypeRegistry::Register<AdsDisplayCheck>();
  TypeRegistry::Register<AdsCheckSamplePage>();
  TypeRegistry::Register<XMLReader>();
  TypeRegistry::Register<WebViewController>();
  TypeRegistry::Register<MenuAdPage>();
  TypeRegistry::Register<LCMoreGames>();
  TypeRegistry::Register<RatePage>();
  TypeRegistry::Register<SharePage>();
  TypeRegistry::Register<SocialBtnsController>();
  TypeRegistry::Register<RateBtnHandler>();
  TypeRegistry::Register<FBLikeHandler>();
  TypeRegistry::Register<FBShareHandler>();
  TypeRegistry::Register<YoutubeSubscribeHandler>();
  TypeRegistry::Register<TwitterFollowHandler>();
  TypeRegistry::Register<InstagramFollowHandler>();
  TypeRegistry::Register<FacebookController>();
  TypeRegistry::Register<UpgradeSample>();
  TypeRegistry::Register<Session_N_PageNav_CountDisplay>();
  TypeRegistry::Register<PreLFPage>();
  TypeRegistry::Register<MenuSample>();
  TypeRegistry::Register<LevelSelectionSample>();
  TypeRegistry::Register<LevelFailSample>();
  TypeRegistry::Register<LevelCompleteSample>();
  TypeRegistry::Register<InGameSample>();
}

}  // namespace ds
