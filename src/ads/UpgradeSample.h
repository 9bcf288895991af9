#pragma once
// The ads test scenes' upgrade page: back to "LevelSelectionSample", CarClick on to "InGameSample".
#include "ads/SampleChooserPage.h"

namespace ds {

class UpgradeSample final : public SampleChooserPage {
  DS_COMPONENT(UpgradeSample)
 public:
  UpgradeSample() : SampleChooserPage(AdManager::PageType::Upgrade, "LevelSelectionSample", "InGameSample") {}
  void CarClick(int index) { Pick("CarClick", index); }
  static void Reflect(TypeBuilder<UpgradeSample>& t) {
    t.Field("CoinsTxt", &UpgradeSample::CoinsTxt);
    t.Op("BackClick", &UpgradeSample::BackClick).Op("CarClick", &UpgradeSample::CarClick).Op("WatchVideo", &UpgradeSample::WatchVideo);
  }
};

}  // namespace ds
