// The configuration reader against a real server on the loopback address: both files fetched
// once, applied in order with their effects elsewhere; the menu advert picture; the more-games
// pictures one at a time with a repeated link fetched once; and every failure path (no network,
// a download error, text that is not XML, a picture that is not one, too few target links).
#include "ads/XMLReader.h"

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
#include "platform/player_prefs.h"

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
    LogCapture::Clear();
    settings.AllCommonUrl = server.baseUrl() + XMLReader::kCommonPath;
    settings.MenuAdUrl = server.baseUrl() + "/ads2018/Casual.xml";
    Serve("/ads2018/allcomman.xml", "allcomman.xml");
    Serve("/ads2018/Casual.xml", "Casual.xml");
    Serve("/menuad/ad.png", "menuad/ad.png");
    Serve("/mg/one.png", "mg/one.png");
    Serve("/mg/two.png", "mg/two.png");
    XMLReaderHooks::rotationsRead = [this] { journal.push_back("rotations"); };
    XMLReaderHooks::delaysRead = [this] { journal.push_back("delays"); };
    XMLReaderHooks::pushIds = [this](const std::string& a, const std::string&) { journal.push_back("push " + a.substr(0, 8)); };
    XMLReaderHooks::startPush = [this] { journal.push_back("start push"); };
    XMLReaderHooks::linksRead = [this] { journal.push_back("links"); };
    XMLReaderHooks::menuAdPictureArrived = [this] { journal.push_back("menu ad picture"); };
    XMLReaderHooks::openMenuScene = [this](float, bool) { journal.push_back("open menu"); };
    XMLReaderHooks::buildMoreGamesStrip = [this](int n) { journal.push_back("strip " + std::to_string(n)); };
  }
  void TearDown() override {
    XMLReaderHooks::rotationsRead = XMLReaderHooks::delaysRead = XMLReaderHooks::startPush = nullptr;
    XMLReaderHooks::linksRead = XMLReaderHooks::menuAdPictureArrived = nullptr;
    XMLReaderHooks::pushIds = nullptr;
    XMLReaderHooks::openMenuScene = nullptr;
    XMLReaderHooks::buildMoreGamesStrip = nullptr;
    PlayerPrefs::Use(nullptr);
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
    reader->Settings = &settings;
    Run(12);
  }

  LoopbackServer server;
  std::unique_ptr<PrefsStore> prefs = PrefsStore::OpenInMemory();
  Engine engine;
  AdSettings settings;
  XMLReader* reader = nullptr;
  std::vector<std::string> journal;
};

TEST_F(XmlReaderComponentTest, BothFilesOnceThenThePictures) {
  PlayerPrefs::SetString("IsGotWelcomeGift", "true");
  Launch();
  EXPECT_THAT(settings.RotationVideoAdsList, ElementsAre(2, 1, 3));
  EXPECT_EQ(settings.ExitLink, "https://maker.example/exit");
  ASSERT_TRUE(settings.menuAdImg);
  EXPECT_EQ(settings.menuAdImg->width(), 64);
  EXPECT_THAT(journal, ::testing::IsSupersetOf({"rotations", "delays", "push a1b2c3d4", "push ffffffff", "links",
                                                "start push", "menu ad picture", "open menu", "strip 3"}));
  // The category file's steps come in their order.
  auto at = [&](const std::string& what) { return std::find(journal.begin(), journal.end(), what) - journal.begin(); };
  EXPECT_LT(at("push ffffffff"), at("links"));
  EXPECT_LT(at("links"), at("start push"));
  EXPECT_LT(at("rotations"), at("delays"));
  EXPECT_TRUE(LogCapture::Contains("---------- found"));
  // Picture 3 repeats picture 1's link: shared, not fetched again.
  ASSERT_EQ(settings.MgImgList.size(), 3u);
  EXPECT_TRUE(settings.MgImgList[0]);
  EXPECT_EQ(settings.MgImgList[2], settings.MgImgList[0]);
  EXPECT_NE(settings.MgImgList[1], settings.MgImgList[0]);
  EXPECT_EQ(server.Requests("/mg/one.png"), 1);
  EXPECT_EQ(server.Requests("/ads2018/allcomman.xml"), 1);
  EXPECT_EQ(server.Requests("/ads2018/Casual.xml"), 1);
  Run(120);
  EXPECT_EQ(server.Requests("/ads2018/allcomman.xml"), 1);  // never again in the launch
}

TEST_F(XmlReaderComponentTest, NoNetworkOrNoAddressRequestsNothing) {
  Network::SetReachable(false);
  Launch();
  EXPECT_EQ(server.Requests("/ads2018/allcomman.xml") + server.Requests("/ads2018/Casual.xml"), 0);
  EXPECT_THAT(settings.RotationAdsList, ElementsAre(1, 2, 3));
  EXPECT_EQ(settings.AdDelay, 90);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(LogCapture::Contains("No Internet Connection to get XML data"));

  Network::SetReachable(true);
  settings.AllCommonUrl.clear();
  settings.MenuAdUrl.clear();
  Launch();
  EXPECT_EQ(server.Requests("/ads2018/allcomman.xml"), 0);
}

TEST_F(XmlReaderComponentTest, ADownloadErrorOrBrokenTextAppliesNothing) {
  server.Set("/ads2018/allcomman.xml", Answer::Status(404));
  server.Set("/ads2018/Casual.xml", Answer::File("<games><common mimg=", "text/xml"));
  Launch();
  EXPECT_TRUE(LogCapture::Contains("---------- error DoSomething"));
  EXPECT_TRUE(LogCapture::Contains("----------------Error loading :\n"));
  EXPECT_THAT(journal, ElementsAre("start push"));  // the category file starts the push client anyway
  EXPECT_THAT(settings.RotationAdsList, ElementsAre(1, 2, 3));
  EXPECT_EQ(settings.MgLink, "");

  journal.clear();
  server.Set("/ads2018/Casual.xml", Answer::Cut(Fixture("Casual.xml"), "text/xml"));
  Launch();
  EXPECT_THAT(journal, IsEmpty());  // a download error does not
}

TEST_F(XmlReaderComponentTest, PicturesThatAreNotPicturesAreNone) {
  Serve("/menuad/ad.png", "mg/not_a_picture.png");
  Serve("/mg/two.png", "mg/not_a_picture.png");
  Launch();
  EXPECT_FALSE(settings.menuAdImg);
  EXPECT_TRUE(LogCapture::Contains("menuAd not loaded=not a PNG or JPEG picture"));
  EXPECT_THAT(journal, ::testing::Not(::testing::Contains("menu ad picture")));
  ASSERT_EQ(settings.MgImgList.size(), 3u);
  EXPECT_TRUE(settings.MgImgList[0]);
  EXPECT_FALSE(settings.MgImgList[1]);  // the chain goes on past it
  EXPECT_TRUE(settings.MgImgList[2]);
  EXPECT_THAT(journal, ::testing::Contains("strip 3"));
}

TEST_F(XmlReaderComponentTest, FewerTargetLinksStopThePicturesAndTheStrip) {
  std::string text = Fixture("allcomman.xml");
  text.replace(text.find(R"(mgLinkto3="https://maker.example/game-three")"), 45, "");
  for (auto at = text.find("{{server}}"); at != std::string::npos; at = text.find("{{server}}"))
    text.replace(at, 10, server.baseUrl());
  server.Set("/ads2018/allcomman.xml", Answer::File(text, "text/xml"));
  Launch();
  EXPECT_EQ(settings.MgLinkToList.size(), 2u);
  EXPECT_EQ(server.Requests("/mg/two.png"), 1);
  EXPECT_EQ(reader->NextMGIndex, 2);
  EXPECT_THAT(journal, ::testing::Not(::testing::Contains("strip 3")));
}

}  // namespace
}  // namespace ds
