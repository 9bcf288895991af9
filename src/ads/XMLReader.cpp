#include "ads/XMLReader.h"

#include "ads/AdManager.h"
#include "ads/LCMoreGames.h"
#include "ads/MenuAdPage.h"
#include "ads/WebViewController.h"
#include "ads/XmlConfig.h"
#include "platform/app_settings.h"
#include "platform/downloader.h"
#include "platform/log.h"
#include "platform/network.h"
#include "platform/picture.h"
#include "platform/player_prefs.h"

namespace ds {
namespace {

void StartPush() {
  if (XMLReaderHooks::startPush)
    XMLReaderHooks::startPush();
  else
    Debug::Log("NotificationController missing: initOneSignalLocally skipped");
}

void PushIds(const std::string& app, const std::string& project) {
  if (XMLReaderHooks::pushIds) XMLReaderHooks::pushIds(app, project);
}

// The sprite name of a finished download's picture, or empty: a failed download or decode is no
// picture.
std::string PictureOf(Engine& engine, const Download& d, std::string& error) {
  if (!d.ok()) {
    error = d.error();
    return {};
  }
  return PictureStore::Ensure(engine).Add(DecodePicture(d.bytes(), error));
}

}  // namespace

void XMLReader::Awake() { SetInstance(instance); }

void XMLReader::Start() {
  StartCoroutine(LoadAllCommonXML());
  StartCoroutine(LoadMenuAdXML());
}

bool XMLReader::NetworkAvailable() const {
  return AdManager::instance ? AdManager::instance->isWifi_OR_Data_Availble() : Network::IsReachable();
}

Routine XMLReader::LoadAllCommonXML() {
  return LoadXml(&AdSettings::AllCommonUrl, &XMLReader::common_, &XMLReader::MainNode, &XMLReader::ReadAllCommonXmlData,
                 nullptr);
}

void XMLReader::ReadAllCommonXmlData() {
  if (!Settings) return;
  AdSettings& s = *Settings;
  CommonXmlSteps steps;
  steps.rotationsRead = [] {
    if (AdManager* ads = AdManager::instance) ads->SetInitialAdIndex();
  };
  steps.delaysRead = [&s] {
    if (AdManager* ads = AdManager::instance) ads->LastAdShownTime = static_cast<float>(-s.AdDelay);
  };
  steps.pushIds = PushIds;
  steps.moreGamesRead = [this, &s] {
    MoreGamesNode = MainNode.Child("moregames");
    StartCoroutine(DownloadImg(s.MgImgLinkList[0], 0));
  };
  const XmlReadResult result = ReadAllCommonXml(MainNode, s, steps);
  if (!result.complete) Debug::LogError("common configuration read only up to " + result.stoppedAt);
}

Routine XMLReader::LoadMenuAdXML() {
  return LoadXml(&AdSettings::MenuAdUrl, &XMLReader::menuAd_, &XMLReader::MainMenuAdNode, &XMLReader::ReadMenuAdXmlData,
                 StartPush);
}

Routine XMLReader::LoadXml(std::string AdSettings::*url, std::optional<XmlDocument> XMLReader::*doc,
                           XmlElement XMLReader::*root, void (XMLReader::*read)(), void (*notXml)()) {
  if (!Settings || (Settings->*url).empty() || !NetworkAvailable()) {
    Debug::Log("No Internet Connection to get XML data");
    co_return;
  }
  auto download = WebRequest::Get(Settings->*url);
  co_await WaitFor(download);
  if (!download->ok()) {
    Debug::LogError("---------- error DoSomething");
    Debug::Log(download->url() + ": " + download->error());
    co_return;
  }
  std::string error;
  std::optional<XmlDocument> parsed = XmlDocument::Parse(download->bytes(), error);
  if (!parsed) {
    Debug::LogError("----------------Error loading :\n" + error);
    if (notXml) notXml();
    co_return;
  }
  this->*doc = std::move(parsed);
  this->*root = (this->*doc)->Root();
  (this->*read)();
}

void XMLReader::ReadMenuAdXmlData() {
  if (!Settings) return;
  MenuAdXmlSteps steps;
  steps.elementChosen = [](bool found) { Debug::Log(found ? "---------- found" : "not found"); };
  steps.pushIds = PushIds;
  const XmlReadResult result = ReadMenuAdXml(MainMenuAdNode, AppSettings::identifier(), *Settings, steps);
  if (!result.complete) {
    Debug::LogError("category configuration read only up to " + result.stoppedAt);
    return;
  }
  if (WebViewController* web = WebViewController::instance) web->LoadDummyUrls();
  if (!Settings->MenuAdImgLink.empty()) StartCoroutine(LoadMenuAd());
  StartPush();
}

Routine XMLReader::LoadMenuAd() {
  auto download = WebRequest::Get(Settings->MenuAdImgLink);
  co_await WaitFor(download);
  std::string error;
  std::string picture = PictureOf(engine(), *download, error);
  if (picture.empty()) {
    Debug::Log("menuAd not loaded=" + error);
    co_return;
  }
  Settings->menuAdImg = std::move(picture);
  if (MenuAdPage* page = MenuAdPage::instance) page->SetMenuAdTexture();
  const bool giftShowing = XMLReaderHooks::welcomeGiftShowing && XMLReaderHooks::welcomeGiftShowing();
  if (!giftShowing && PlayerPrefs::GetString(AdManager::kWelcomeGiftKey, "false") == "true")
    if (AdManager* ads = AdManager::instance) ads->OpenMenuScene(0, true);
}

int XMLReader::IsFoundMGLink(int Index) const {
  if (!Settings) return -1;
  const AdSettings& s = *Settings;
  if (Index < 0 || static_cast<std::size_t>(Index) >= s.MgImgLinkList.size()) return -1;
  for (std::size_t i = 0; i < s.MgImgLinkList.size() && i < s.MgImgList.size(); ++i)
    if (static_cast<int>(i) != Index && s.MgImgLinkList[i] == s.MgImgLinkList[static_cast<std::size_t>(Index)] &&
        !s.MgImgList[i].empty())
      return static_cast<int>(i);
  return -1;
}

Routine XMLReader::DownloadImg(std::string url, int Index) {
  AdSettings& s = *Settings;
  const int duplicate = IsFoundMGLink(Index);
  NextMGIndex = Index + 1;
  const auto slot = static_cast<std::size_t>(Index);
  if (duplicate >= 0) {
    if (slot < s.MgImgList.size()) s.MgImgList[slot] = s.MgImgList[static_cast<std::size_t>(duplicate)];
  } else {
    auto download = WebRequest::Get(url);
    co_await WaitFor(download);
    std::string error;
    std::string picture = PictureOf(engine(), *download, error);
    if (picture.empty()) Debug::Log("more games picture " + std::to_string(Index + 1) + " not loaded=" + error);
    if (slot < s.MgImgList.size()) s.MgImgList[slot] = std::move(picture);
  }
  if (static_cast<std::size_t>(NextMGIndex) < s.MgLinkToList.size())
    StartCoroutine(DownloadImg(s.MgImgLinkList[static_cast<std::size_t>(NextMGIndex)], NextMGIndex));
  if (LCMoreGames* strip = LCMoreGames::instance)
    if (!strip->IsCreatedMGList && static_cast<std::size_t>(NextMGIndex) >= s.MgImgList.size())
      strip->CreateMGList(static_cast<int>(s.MgImgList.size()));
}

void XMLReader::Reflect(TypeBuilder<XMLReader>& t) {
  t.Instance("instance", &instance);
  t.Field("NextMGIndex", &XMLReader::NextMGIndex);
  t.Op("ReadAllCommonXmlData", &XMLReader::ReadAllCommonXmlData);
  t.Op("ReadMenuAdXmlData", &XMLReader::ReadMenuAdXmlData);
}

}  // namespace ds
