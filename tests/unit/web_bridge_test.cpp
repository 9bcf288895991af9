// The system browser's door (only absolute web links and well-formed store links open; nothing is
// started headless, a live one hands the link whole to the desktop's opener) and the platform activity's stand-in: toasts drawn and remembered, share on
// the clipboard, the more-games view sent to the browser, and the exit page's answers sent back by
// operation name to the receiving object at the start of a later frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/app_settings.h"
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/system_browser.h"
#include "platform/ui.h"
#include "platform/web_bridge.h"

namespace ds {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(SystemBrowser, OpensOnlyAbsoluteWebLinksAndWellFormedStoreLinks) {
  const std::pair<const char*, bool> cases[] = {
      {"https://maker.example/games", true},
      {"http://127.0.0.1:8080/x?y=1#z", true},
      {"HTTPS://maker.example", true},
      {"market://details?id=com.maker.game", true},
      {"", false},
      {"maker.example/games", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"intent://scan/#Intent;end", false},
      {"https://", false},
      {"https://maker.example/a b", false},
      {"https://maker.example/\n", false},
      {"https://.example", false},
      {"https://maker.example:99999999/", false},
      {"https://user@maker.example/", false},
      {"market://details?id=", false},
      {"market://details?id=game", false},
      {"market://details?id=com.maker.game&referrer=x", false},
      {"market://details?id=com..game", false},
      {"market://details?id=com.1game", false},
  };
  for (const auto& [url, opens] : cases) {
    SystemBrowser::ForgetOpened();
    EXPECT_EQ(SystemBrowser::OpenURL(url), opens) << '"' << url << '"';
    EXPECT_EQ(SystemBrowser::lastOpened(), opens ? url : "") << url;
  }
  EXPECT_EQ(SystemBrowser::StoreLink("com.maker.game"), "market://details?id=com.maker.game");
}

// Live (a player's window), a link goes to the desktop's opener as one argument, never through a
// shell, and a store link as the store's web page: a stand-in opener on the PATH writes down what
// it was given.
TEST(SystemBrowser, LiveLinksReachTheDesktopsOpenerWhole) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("ds_opener_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  {
    std::ofstream opener(dir / "xdg-open");
    opener << "#!/bin/sh\nprintf '%s %s\\n' \"$#\" \"$1\" >> \"$(dirname \"$0\")/opened\"\n";
  }
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (dir.string() + ":" + path).c_str(), 1);
  const std::string tricky = "https://maker.example/a?x=1&y=$(touch${IFS}oops);z|w";
  SystemBrowser::SetLive(true);
  EXPECT_TRUE(SystemBrowser::OpenURL(tricky));
  EXPECT_TRUE(SystemBrowser::OpenURL("market://details?id=com.maker.game"));
  SystemBrowser::SetLive(false);
  setenv("PATH", path.c_str(), 1);

  // The opener runs on its own; wait for both.
  std::vector<std::string> lines;
  for (int i = 0; i < 500 && lines.size() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    lines.clear();
    std::ifstream in(dir / "opened");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  EXPECT_THAT(lines, ElementsAre("1 " + tricky, "1 " + SystemBrowser::StoreWebPage("com.maker.game")));
  EXPECT_FALSE(fs::exists("oops"));
  fs::remove_all(dir);
}

// Hears the activity's messages as the game's bridge does.
class BridgeReceiver final : public Component {
  DS_COMPONENT(BridgeReceiver)
 public:
  std::vector<std::string> heard;
  void ExitApp(std::string s) { heard.push_back("ExitApp " + s); }
  void orviahideWebView(std::string s) { heard.push_back("orviahideWebView " + s); }
  static void Reflect(TypeBuilder<BridgeReceiver>& t) {
    t.Op("ExitApp", &BridgeReceiver::ExitApp).Op("orviahideWebView", &BridgeReceiver::orviahideWebView);
  }
};

class WebBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TypeRegistry::Register<BridgeReceiver>();
    receiver = engine.CreateObject("BridgeObject")->AddComponent<BridgeReceiver>();
    bridge.SetReceiver("BridgeObject");
    SystemBrowser::ForgetOpened();
  }
  void Frame() { engine.Frame(1.0 / 60.0); }
  Engine engine;
  WebBridge& bridge = WebBridge::Ensure(engine);
  BridgeReceiver* receiver = nullptr;
};

TEST_F(WebBridgeTest, ToastsShowAsPlainTextForTheirTimeAndAreRemembered) {
  bridge.ShowToastMessage("first");
  bridge.ShowToastMessage("<b>50</b> Coins added");
  EXPECT_THAT(bridge.toasts(), ElementsAre("first", "<b>50</b> Coins added"));
  Frame();
  GameObject* text = engine.Find("ToastText");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetComponent<Text>()->DisplayText(), "<b>50</b> Coins added");
  EXPECT_EQ(engine.FindAll("Toast").size(), 1u);  // the newest replaced the other
  engine.RunFrames(static_cast<int>(WebBridge::kToastSeconds * 60) + 1);
  EXPECT_EQ(engine.Find("ToastText"), nullptr);
}

TEST_F(WebBridgeTest, ExitPageAnswersAsTheActivityWould) {
  bridge.showExitView("https://maker.example/exit<b>", "com.maker.game");
  Frame();
  EXPECT_TRUE(bridge.exitViewUp());
  EXPECT_EQ(engine.Find("WebExitLinkText")->GetComponent<Text>()->DisplayText(), "https://maker.example/exit<b>");
  engine.Find("WebExitExit")->GetComponent<Button>()->Click();
  EXPECT_THAT(receiver->heard, IsEmpty());  // never from inside the tap
  Frame();
  EXPECT_THAT(receiver->heard, ElementsAre("ExitApp "));
  engine.Find("WebExitStay")->GetComponent<Button>()->Click();
  Frame();
  EXPECT_FALSE(bridge.exitViewUp());
  EXPECT_THAT(receiver->heard, ElementsAre("ExitApp ", "orviahideWebView "));

  bridge.showExitView("https://maker.example/exit", "com.maker.game");
  bridge.hideWebView();  // the game closing it hears nothing back
  Frame();
  Frame();
  EXPECT_EQ(engine.Find("WebExitView"), nullptr);
  EXPECT_EQ(receiver->heard.size(), 2u);
}

TEST_F(WebBridgeTest, MoreGamesGoToTheBrowserAndShareToTheClipboard) {
  bridge.showMoreGamesView("https://maker.example/more", "com.maker.game");
  EXPECT_EQ(SystemBrowser::lastOpened(), "https://maker.example/more");
  Frame();
  EXPECT_THAT(receiver->heard, ElementsAre("orviahideWebView "));
  bridge.FBShare("https://maker.example/share");
  EXPECT_EQ(SystemBrowser::clipboard(), "https://maker.example/share");
  AppSettings::SetIdentifier("com.maker.game");
  bridge.shareIt(2);
  EXPECT_EQ(SystemBrowser::clipboard(), SystemBrowser::StoreWebPage("com.maker.game"));
  EXPECT_THAT(bridge.toasts(), ElementsAre(WebBridge::kShareToast, WebBridge::kShareToast));
}

TEST_F(WebBridgeTest, AMessageWithNoReceiverIsAnErrorNotACrash) {
  bridge.SetReceiver("Nobody");
  bridge.showMoreGamesView("https://maker.example/more", "com.maker.game");
  Frame();
  EXPECT_THAT(receiver->heard, IsEmpty());
}

}  // namespace
}  // namespace ds
