#include "ads/register_ads_types.h"

#include "ads/AdManager.h"

namespace ds {

void RegisterAdsTypes() { TypeRegistry::Register<AdManager>(); }

}  // namespace ds
