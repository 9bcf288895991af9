// The configuration reader against a real server on the loopback address: both files fetched
// once, applied in order with their effects elsewhere; the menu advert picture; the more-games
// pictures one at a time with a repeated link fetched once; and every failure path (no network,
// a download error, text that is not XML, a picture that is not one, too few target links).
#include "ads/XMLReader.h"

#include "ads/AdManager.h"
#include "ads/LCMoreGames.h"
#include "ads/MenuAdPage.h"
#include "ads/WebViewController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/app_settings.h"
#include "platform/downloader.h"
#include "platform/log.h"
#include "platform/loopback_server.h"
#include "platform/network.h"
#include "platform/picture.h"
#include "platform/player_prefs.h"
#include "platform/ui.h"
#include "platform/web_bridge.h"

namespace ds {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Answer = LoopbackServer::Answer;

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(DINOSTOMP_TEST_DIR) + "/fixtures/remote/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class XmlReaderComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ok());
    PlayerPrefs::Use(prefs.get());
    Network::SetReachable(true);
    AppSettings::SetIdentifier("com.dinostomp.game");
    AppSettings::SetConfigBaseUrl(server.baseUrl());
    LogCapture::Clear();
    Serve("/ads2018/allcomman.xml", "allcomman.xml");
    Serve("/ads2018/Casual.xml", "Casual.xml");
    Serve("/menuad/ad.png", "menuad/ad.png");
    Serve("/mg/one.png", "mg/one.png");
    Serve("/mg/two.png", "mg/two.png");
    XMLReaderHooks::pushIds = [this](const std::string& a, const std::string&) { journal.push_back("push " + a.substr(0, 8)); };
    XMLReaderHooks::startPush = [this] { journal.push_back("start push"); };
    // The launch's long-lived objects the reader reaches.
    manager = engine.CreateObject("AdManager")->AddComponent<AdManager>();
    advert = engine.CreateObject("MenuAdPage")->AddComponent<MenuAdPage>();
    advert->MenuAdImg = engine.CreateObject("MenuAdImg")->AddComponent<Image>();
    strip = engine.CreateObject("LCMoreGames")->AddComponent<LCMoreGames>();
    for (int i = 0; i < 4; ++i) {
      GameObject* entry = engine.CreateObject("MG" + std::to_string(i), strip->gameObject());
      entry->AddComponent<Image>();
      strip->MGList.push_back(entry);
    }
    web = engine.CreateObject("WebViewController")->AddComponent<WebViewController>();
    web->Settings = manager;
  }
  void TearDown() override {
    XMLReaderHooks::startPush = nullptr;
    XMLReaderHooks::pushIds = nullptr;
    AppSettings::SetConfigBaseUrl("");
    PlayerPrefs::Use(nullptr);
  }
  static int Lines(const std::string& text) {
    int n = 0;
    for (const LogLine& line : LogCapture::Lines()) n += line.text == text;
    return n;
  }
  // A fixture file with the server's address filled in, as the scripts' server does.
  void Serve(const std::string& path, const std::string& file) {
    std::string text = Fixture(file);
    for (auto at = text.find("{{server}}"); at != std::string::npos; at = text.find("{{server}}"))
      text.replace(at, 10, server.baseUrl());
    server.Set(path, Answer::File(text, Answer::TypeOf(file)));
  }
  // Runs frames, letting every transfer finish before each, as a script does.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      if (Downloader* d = engine.GetSystem<Downloader>())
        while (d->Running() > 0 && std::chrono::steady_clock::now() < until)
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
      engine.Frame(1.0 / 60.0);
    }
  }
  void Launch() {
    reader = engine.CreateObject("XMLReader")->AddComponent<XMLReader>();
    reader->Settings = manager;
    Run(12);
  }

  LoopbackServer server;
  std::unique_ptr<PrefsStore> prefs = PrefsStore::OpenInMemory();
  Engine engine;
  AdManager* manager = nullptr;
  MenuAdPage* advert = nullptr;
  LCMoreGames* strip = nullptr;
  WebViewController* web = nullptr;
  XMLReader* reader = nullptr;
  std::vector<std::string> journal;
};

TEST_F(XmlReaderComponentTest, BothFilesOnceThenThePictures) {
  PlayerPrefs::SetString("IsGotWelcomeGift", "true");
  EXPECT_EQ(manager->AllCommonUrl, server.baseUrl() + "/ads2018/allcomman.xml");
  EXPECT_EQ(manager->MenuAdUrl, server.baseUrl() + "/ads2018/Casual.xml");
  Launch();
  EXPECT_THAT(manager->RotationVideoAdsList, ElementsAre(2, 1, 3));
  EXPECT_EQ(manager->ExitLink, "https://maker.example/exit");
  // The rotations restarted with the file's lists, the gap with its delay.
  EXPECT_EQ(Lines("---- SetInitialAdIndex"), 2);
  EXPECT_EQ(manager->AdIndexAtVideoRAdsList, 0);
  EXPECT_FLOAT_EQ(manager->LastAdShownTime, -60);
  // The category file's steps in their order: push ids, the web views' links, the push client.
  EXPECT_THAT(journal, ElementsAre("push a1b2c3d4", "push ffffffff", "start push"));
  EXPECT_TRUE(LogCapture::Contains("---------- found"));
  EXPECT_EQ(WebBridge::Ensure(engine).preloadedExitLink(), "https://maker.example/exit");
  EXPECT_EQ(WebBridge::Ensure(engine).preloadedMoreGamesLink(), "https://maker.example/more-games");
  // The menu advert picture: shown by the advert page, and the menu opens at once for it.
  ASSERT_FALSE(manager->menuAdImg.empty());
  EXPECT_EQ(PictureStore::Ensure(engine).Find(manager->menuAdImg)->width(), 64);
  EXPECT_EQ(advert->MenuAdImg->sprite, manager->menuAdImg);
  EXPECT_TRUE(LogCapture::Contains("-------- CallToOpenMenuScene IsFromXml=true"));
  // Picture 3 repeats picture 1's link: shared, not fetched again; then the strip is built.
  ASSERT_EQ(manager->MgImgList.size(), 3u);
  EXPECT_FALSE(manager->MgImgList[0].empty());
  EXPECT_EQ(manager->MgImgList[2], manager->MgImgList[0]);
  EXPECT_NE(manager->MgImgList[1], manager->MgImgList[0]);
  EXPECT_EQ(server.Requests("/mg/one.png"), 1);
  EXPECT_TRUE(strip->IsCreatedMGList);
  EXPECT_EQ(strip->MgListCount, 3);
  EXPECT_EQ(strip->MGList[1]->GetComponent<Image>()->sprite, manager->MgImgList[1]);
  EXPECT_EQ(server.Requests("/ads2018/allcomman.xml"), 1);
  EXPECT_EQ(server.Requests("/ads2018/Casual.xml"), 1);
  Run(120);
  EXPECT_EQ(server.Requests("/ads2018/allcomman.xml"), 1);  // never again in the launch
}

TEST_F(XmlReaderComponentTest, NoNetworkOrNoAddressRequestsNothing) {
  Network::SetReachable(false);
  Launch();
  EXPECT_EQ(server.Requests("/ads2018/allcomman.xml") + server.Requests("/ads2018/Casual.xml"), 0);
  EXPECT_THAT(manager->RotationAdsList, ElementsAre(1, 2, 3));
  EXPECT_EQ(manager->AdDelay, 90);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(LogCapture::Contains("No Internet Connection to get XML data"));

  // No base address: the scheduler names no files, and nothing is asked for either.
  Network::SetReachable(true);
  AppSettings::SetConfigBaseUrl("");
  auto* offline = engine.CreateObject("Other")->AddComponent<AdManager>();
  EXPECT_EQ(offline->AllCommonUrl, "");
  reader = engine.CreateObject("XMLReader")->AddComponent<XMLReader>();
  reader->Settings = offline;
  Run(12);
  EXPECT_EQ(server.Requests("/ads2018/allcomman.xml"), 0);
}

TEST_F(XmlReaderComponentTest, ADownloadErrorOrBrokenTextAppliesNothing) {
  server.Set("/ads2018/allcomman.xml", Answer::Status(404));
  server.Set("/ads2018/Casual.xml", Answer::File("<games><common mimg=", "text/xml"));
  Launch();
  EXPECT_TRUE(LogCapture::Contains("---------- error DoSomething"));
  EXPECT_TRUE(LogCapture::Contains("----------------Error loading :\n"));
  EXPECT_THAT(journal, ElementsAre("start push"));  // the category file starts the push client anyway
  EXPECT_THAT(manager->RotationAdsList, ElementsAre(1, 2, 3));
  EXPECT_EQ(manager->MgLink, "");

  journal.clear();
  server.Set("/ads2018/Casual.xml", Answer::Cut(Fixture("Casual.xml"), "text/xml"));
  Launch();
  EXPECT_THAT(journal, IsEmpty());  // a download error does not
}

TEST_F(XmlReaderComponentTest, PicturesThatAreNotPicturesAreNone) {
  Serve("/menuad/ad.png", "mg/not_a_picture.png");
  Serve("/mg/two.png", "mg/not_a_picture.png");
  Launch();
  EXPECT_TRUE(manager->menuAdImg.empty());
  EXPECT_TRUE(LogCapture::Contains("menuAd not loaded=not a PNG or JPEG picture"));
  EXPECT_EQ(advert->MenuAdImg->sprite, "");
  ASSERT_EQ(manager->MgImgList.size(), 3u);
  EXPECT_FALSE(manager->MgImgList[0].empty());
  EXPECT_TRUE(manager->MgImgList[1].empty());  // the chain goes on past it
  EXPECT_FALSE(manager->MgImgList[2].empty());
  EXPECT_TRUE(strip->IsCreatedMGList);
}

TEST_F(XmlReaderComponentTest, FewerTargetLinksStopThePicturesAndTheStrip) {
  std::string text = Fixture("allcomman.xml");
  text.replace(text.find(R"(mgLinkto3="https://maker.example/game-three")"), 45, "");
  for (auto at = text.find("{{server}}"); at != std::string::npos; at = text.find("{{server}}"))
    text.replace(at, 10, server.baseUrl());
  server.Set("/ads2018/allcomman.xml", Answer::File(text, "text/xml"));
  Launch();
  EXPECT_EQ(manager->MgLinkToList.size(), 2u);
  EXPECT_EQ(server.Requests("/mg/two.png"), 1);
  EXPECT_EQ(reader->NextMGIndex, 2);
  EXPECT_FALSE(strip->IsCreatedMGList);
}

}  // namespace
}  // namespace ds
