#pragma once
// Links handed to the system (the browser for web pages, the store for an app's page) and the
// clipboard.
//
// Rules it keeps:
// - Only two kinds of link are opened: an absolute http:// or https:// address with a host and
//   no blank or control character, and the store link "market://details?id=P" with P a
//   well-formed package name (dot-separated parts, each a letter followed by letters, digits or
//   underscores, at least two parts). Anything else, the empty link included, is refused with an
//   error line and opens nothing.
// - On the desktop a store link opens the store's web page for P.
// - Links go to SDL's URL opener (which starts the desktop's opener itself, never through a
//   shell) and the clipboard to SDL's, but only while live (SetLive(true), a windowed front end
//   does it). Otherwise both are only recorded, so tests and headless runs never start a browser.
//   lastOpened() is the last link accepted, as the game gave it, either way.
#include <string>
#include <string_view>

namespace ds {

class SystemBrowser {
 public:
  static constexpr std::string_view kStoreLinkPrefix = "market://details?id=";

  /// Opens `url` when it is one of the two kinds above; false (and an error line) otherwise.
  static bool OpenURL(std::string_view url);
  static bool IsWebLink(std::string_view url);
  static bool IsPackageName(std::string_view name);
  /// "market://details?id=" followed by `package` (which the caller has checked).
  static std::string StoreLink(std::string_view package);
  /// The store's web page for `package`, where a desktop opens a store link.
  static std::string StoreWebPage(std::string_view package);

  /// The last link opened, empty when none was since the start or ForgetOpened().
  static const std::string& lastOpened();
  static void ForgetOpened();

  static void SetClipboard(std::string text);
  static const std::string& clipboard();

  static void SetLive(bool live);
};

}  // namespace ds
