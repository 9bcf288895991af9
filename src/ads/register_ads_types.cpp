#include "ads/register_ads_types.h"

#include "ads/AdController.h"
#include "ads/AdManager.h"
#include "ads/AdsDisplayCheck.h"

namespace ds {

void RegisterAdsTypes() {
  TypeRegistry::Register<AdManager>();
  TypeRegistry::Register<AdController>();
  TypeRegistry::Register<AdsDisplayCheck>();
}

}  // namespace ds
