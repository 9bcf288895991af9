/*
 * Passes web page, toast and back-press requests to WebBridge, after Awake has named this object
 * as the bridge's receiver. showWebView and showExitView record which page is up: showing a page
 * sets its flag, and BackPressedAction or orviahideWebView clears it. The more-games and exit
 * links come from Settings and must be web links before their pages are shown.
 */
#include "ads/WebViewController.h"

#include "platform/app_settings.h"
#include "platform/application.h"
#include "platform/log.h"
#include "platform/system_browser.h"
#include "platform/web_bridge.h"

namespace ds {
namespace {
// A named object, because Link returns a reference and a temporary would be gone before the caller
// read it.
const std::string kNoLink;
}  // namespace

void WebViewController::Awake() {
  SetInstance(instance);
  WebBridge::Ensure(engine()).SetReceiver(gameObject()->name);
}

void WebViewController::Start() { SetToastObj(); }

// The member pointer selects which link to read. The result refers into Settings itself, so it
// must not be kept beyond the life of those settings.
const std::string& WebViewController::Link(std::string AdSettings::*field) const {
  return Settings ? Settings->*field : kNoLink;
}

void WebViewController::SetToastObj() { WebBridge::Ensure(engine()).SetToastObj(); }

void WebViewController::LoadDummyUrls() {
  WebBridge& bridge = WebBridge::Ensure(engine());
  bridge.LoadDummyExitView(Link(&AdSettings::ExitLink));
  bridge.LoadDummyMoreGamesView(Link(&AdSettings::MgLink));
}

void WebViewController::ShowToastMsg(std::string msg) {
  Debug::Log("----------- callToShowToastMsg");
  WebBridge::Ensure(engine()).ShowToastMessage(msg);
}

void WebViewController::ShowMoreGames() {
  const std::string& link = Link(&AdSettings::MgLink);
  if (!SystemBrowser::IsWebLink(link)) {
    // Cuts the logged link to 200 characters; starting at 0 is valid for an empty string too.
    Debug::LogError("more games link refused: \"" + link.substr(0, 200) + "\"");
    return;
  }
  showWebView = true;
  WebBridge::Ensure(engine()).showMoreGamesView(link, AppSettings::identifier());
}

bool WebViewController::HasExitPage() const { return SystemBrowser::IsWebLink(Link(&AdSettings::ExitLink)); }

// The order decides what a press does: an open more-games page is hidden first, then an open exit
// page, and only with neither up is the exit page shown. One press therefore brings the exit page
// up and the next hides it; quitting is left to ExitApp.
void WebViewController::BackPressedAction() {
  WebBridge& bridge = WebBridge::Ensure(engine());
  if (showWebView) {
    bridge.hideWebView();
    showWebView = false;
  } else if (showExitView) {
    bridge.hideWebView();
    showExitView = false;
  } else if (HasExitPage()) {
    bridge.showExitView(Link(&AdSettings::ExitLink), AppSettings::identifier());
    showExitView = true;
  } else {
    Debug::LogError("exit link refused: \"" + Link(&AdSettings::ExitLink).substr(0, 200) + "\"");
  }
}

void WebViewController::OpenLink(std::string str) {
  Debug::Log("---------- OpenLink=" + str);
  // Only a package name gets through, so the string chooses a store page and can't supply a whole
  // address.
  if (!SystemBrowser::IsPackageName(str)) {
    Debug::LogError("OpenLink: not a package name, nothing opened");
    return;
  }
  SystemBrowser::OpenURL(SystemBrowser::StoreLink(str));
}

void WebViewController::ExitApp(std::string str) {
  Debug::Log("---------- ExitApp " + str);
  Application::Quit();
}

void WebViewController::orviahideWebView(std::string str) {
  Debug::Log("---------- orviahideWebView " + str);
  // Clears the flags without asking the bridge to hide anything, so the next back press goes on to
  // the exit page instead of hiding a page.
  showWebView = false;
  showExitView = false;
}

void WebViewController::Reflect(TypeBuilder<WebViewController>& t) {
  t.Instance("instance", &instance);
  t.Field("showWebView", &WebViewController::showWebView).Field("showExitView", &WebViewController::showExitView);
  t.Op("LoadDummyUrls", &WebViewController::LoadDummyUrls)
      .Op("ShowToastMsg", &WebViewController::ShowToastMsg)
      .Op("ShowMoreGames", &WebViewController::ShowMoreGames)
      .Op("BackPressedAction", &WebViewController::BackPressedAction)
      .Op("OpenLink", &WebViewController::OpenLink)
      .Op("ExitApp", &WebViewController::ExitApp)
      .Op("orviahideWebView", &WebViewController::orviahideWebView);
}

}  // namespace ds
