#include "ads/register_ads_types.h"

#include "ads/AdController.h"
#include "ads/AdManager.h"
#include "ads/AdsCheckSamplePage.h"
#include "ads/AdsDisplayCheck.h"
#include "ads/CallbacksController.h"
#include "ads/CoinsAddedPopUp.h"
#include "ads/WebViewController.h"
#include "ads/XMLReader.h"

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
}

}  // namespace ds
