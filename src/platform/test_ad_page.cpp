#include "platform/test_ad_page.h"

#include <cmath>

#include "platform/ad_standin.h"
#include "platform/log.h"
#include "platform/page_loader.h"

namespace ds {

GameObject* TestAdPage::Open(Engine& engine, const std::string& network) {
  TypeRegistry::Register<TestAdPage>();
  std::string error;
  std::optional<PageFile> file =
      PageFile::Read("pages/test_ad.json",
                     {{"TestAdTitle", PageElementKind::Label}, {"TestAdCountdown", PageElementKind::Label}}, error);
  if (!file) {
    Debug::LogError("test ad page not built: " + error);
    return nullptr;
  }
  const Page page = file->Build(engine);
  if (Text* title = page.Get<Text>("TestAdTitle")) title->text = "Test ad \u2014 " + network;
  auto* self = page.root()->AddComponent<TestAdPage>();
  self->Countdown = page.Get<Text>("TestAdCountdown");
  engine.DontDestroyOnLoad(page.root());
  // Fills the countdown at once, without waiting for the first regular Update.
  self->Update();
  return page.root();
}

void TestAdPage::Update() {
  AdStandIns* ads = engine().GetSystem<AdStandIns>();
  if (!Countdown || !ads) return;
  // Rounded up, so 4.2 seconds left shows as 5 and 0 appears only once no time is left.
  Countdown->text = std::to_string(static_cast<int>(std::ceil(ads->remaining())));
}

void TestAdPage::CloseClick() {
  if (AdStandIns* ads = engine().GetSystem<AdStandIns>()) ads->Close();
}

void TestAdPage::Reflect(TypeBuilder<TestAdPage>& t) {
  t.Field("Countdown", &TestAdPage::Countdown);
  t.Op("CloseClick", &TestAdPage::CloseClick);
}

}  // namespace ds
