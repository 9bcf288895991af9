#include "scenes/ads_test_scenes.h"

#include "ads/AdsCheckSamplePage.h"
#include "ads/AdsDisplayCheck.h"
#include "platform/log.h"
#include "platform/page_loader.h"

namespace ds {

void BuildAdsCheckScene(Engine& engine) {
  std::string error;
  const std::optional<PageFile> page = PageFile::Read("pages/ads_check.json", {}, error);
  if (!page) {
    Debug::LogError(error + "; the scene \"AdsCheckPage\" is not built");
    return;
  }
  engine.CreateObject("AdsDisplayCheck")->AddComponent<AdsDisplayCheck>();
  page->Build(engine).root()->AddComponent<AdsCheckSamplePage>();
}

}  // namespace ds
