#include "ads/register_ads_types.h"

#include "ads/AdManager.h"
#include "ads/CallbacksController.h"
#include "ads/CoinsAddedPopUp.h"

namespace ds {

void RegisterAdsTypes() {
  TypeRegistry::Register<AdManager>();
  TypeRegistry::Register<CallbacksController>();
  TypeRegistry::Register<CoinsAddedPopUp>();
}

}  // namespace ds
