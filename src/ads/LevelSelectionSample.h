#pragma once
// The ads test scenes' level selection: back to "MenuSample", LevelClick on to "UpgradeSample".
#include "ads/SampleChooserPage.h"

namespace ds {

class LevelSelectionSample final : public SampleChooserPage {
  DS_COMPONENT(LevelSelectionSample)
 public:
  LevelSelectionSample() : SampleChooserPage(AdManager::PageType::LvlSelection, "MenuSample", "UpgradeSample") {}
  void LevelClick(int index) { Pick("LevelClick", index); }
  static void Reflect(TypeBuilder<LevelSelectionSample>& t) {
    t.Field("CoinsTxt", &LevelSelectionSample::CoinsTxt);
    t.Op("BackClick", &LevelSelectionSample::BackClick).Op("LevelClick", &LevelSelectionSample::LevelClick).Op("WatchVideo", &LevelSelectionSample::WatchVideo);
  }
};

}  // namespace ds
