#pragma once
// The bridge to the platform activity that shows web views, toasts and the share sheet: it hands
// the activity the more-games and exit links, shows toasts, opens the more-games view and, on the
// back key, closes an open view or opens the exit page; the activity's messages come back to this
// object by operation name (OpenLink, ExitApp, orviahideWebView).
//
// Rules kept on what the configuration gives: a view opens only for an absolute http(s) link, and
// OpenLink opens the store page only for a well-formed package name (the store link is built
// here); anything else, an empty link included, is refused with an error line and opens nothing.
#include <string>

#include "ads/AdSettings.h"
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class WebViewController final : public Component {
  DS_COMPONENT(WebViewController)
 public:
  static inline WebViewController* instance = nullptr;

  /// The links' source (the scheduler's settings); none: no link is known.
  AdSettings* Settings = nullptr;
  /// The more-games web view is up.
  bool showWebView = false;
  /// The exit web view is up.
  bool showExitView = false;

  void Awake() override;
  void Start() override;

  void SetToastObj();
  /// Hands the exit and more-games links to the activity (after the category file was read).
  void LoadDummyUrls();
  void ShowToastMsg(std::string msg);
  void ShowMoreGames();
  /// The back key with an exit page configured: closes the open view, else opens the exit page.
  void BackPressedAction();
  /// Whether the configuration named an exit page that can be shown.
  bool HasExitPage() const;

  // --- the activity's messages -------------------------------------------------------------------
  void OpenLink(std::string str);
  void ExitApp(std::string str);
  void orviahideWebView(std::string str);

  static void Reflect(TypeBuilder<WebViewController>& t);

 private:
  const std::string& Link(std::string AdSettings::*field) const;
};

}  // namespace ds
