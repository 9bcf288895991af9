// The web-view bridge: the back key first closes an open view, else opens the exit page; the
// activity's hide message clears both views; links and package names from outside open only when
// they are what they claim to be.
#include "ads/WebViewController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/system_browser.h"
#include "platform/web_bridge.h"

namespace ds {
namespace {

class WebViewControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TypeRegistry::Register<WebViewController>();
    settings.ExitLink = "https://maker.example/exit";
    settings.MgLink = "https://maker.example/more";
    web = engine.CreateObject("WebViewController")->AddComponent<WebViewController>();
    web->Settings = &settings;
    SystemBrowser::ForgetOpened();
    engine.Frame(1.0 / 60.0);
  }
  void Frame() { engine.Frame(1.0 / 60.0); }
  Engine engine;
  AdSettings settings;
  WebViewController* web = nullptr;
  WebBridge& bridge = WebBridge::Ensure(engine);
};

TEST_F(WebViewControllerTest, TheBackKeyOpensTheExitPageAndASecondPressClosesIt) {
  EXPECT_TRUE(bridge.toastReady());
  web->LoadDummyUrls();
  EXPECT_EQ(bridge.preloadedExitLink(), "https://maker.example/exit");
  web->BackPressedAction();
  EXPECT_TRUE(web->showExitView);
  EXPECT_TRUE(bridge.exitViewUp());
  web->BackPressedAction();
  EXPECT_FALSE(web->showExitView);
  EXPECT_FALSE(bridge.exitViewUp());
  // Stay on the exit page: the activity says the view went.
  web->BackPressedAction();
  bridge.StayChosen();
  Frame();
  EXPECT_FALSE(web->showExitView);
}

TEST_F(WebViewControllerTest, TheHideMessageWhileMoreGamesIsUpLetsTheNextBackOpenTheExitPage) {
  web->ShowMoreGames();
  EXPECT_TRUE(web->showWebView);
  EXPECT_EQ(SystemBrowser::lastOpened(), "https://maker.example/more");
  Frame();  // the activity answers: no view stays up
  EXPECT_FALSE(web->showWebView);
  web->BackPressedAction();
  EXPECT_TRUE(web->showExitView);
}

TEST_F(WebViewControllerTest, LinksFromOutsideAreChecked) {
  settings.MgLink = "javascript:alert(1)";
  web->ShowMoreGames();
  EXPECT_FALSE(web->showWebView);
  settings.ExitLink = "";
  EXPECT_FALSE(web->HasExitPage());
  web->BackPressedAction();
  EXPECT_FALSE(web->showExitView);
  web->OpenLink("com.maker.other");
  EXPECT_EQ(SystemBrowser::lastOpened(), "market://details?id=com.maker.other");
  web->OpenLink("com.maker.other&x=1");
  web->OpenLink("");
  EXPECT_EQ(SystemBrowser::lastOpened(), "market://details?id=com.maker.other");
}

}  // namespace
}  // namespace ds
