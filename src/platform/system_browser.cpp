/*
 * Filters the links that may leave the program and keeps its own record of the last accepted link
 * and of the clipboard text. OpenURL sorts a link by its prefix: a store link has its package name
 * checked and is turned into a web address, and anything else must pass as a web link. What passes
 * is recorded first and handed to SDL only while the live flag is set. That flag and the two
 * records are file-level state shared by all the static methods.
 */
#include "platform/system_browser.h"

#include <SDL.h>

#include <cctype>

#include "platform/log.h"

namespace ds {
namespace {

std::string g_lastOpened;
std::string g_clipboard;
bool g_live = false;
constexpr std::size_t kMaxLink = 2048;
constexpr std::string_view kStoreWebPage = "https://play.google.com/store/apps/details?id=";

// Only `s` is folded to lower case, so `prefix` must be given in lower case already.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

bool HostChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; }

}  // namespace

bool SystemBrowser::IsWebLink(std::string_view url) {
  if (url.size() > kMaxLink) return false;
  std::size_t rest = 0;
  if (StartsWithNoCase(url, "https://")) rest = 8;
  else if (StartsWithNoCase(url, "http://")) rest = 7;
  else return false;
  // Read as unsigned, so the bytes of non-ASCII text count as 0x80 and up and are refused instead
  // of turning negative.
  for (unsigned char c : url)
    if (c <= 0x20 || c >= 0x7f || c == '"' || c == '<' || c == '>' || c == '\\' || c == '`') return false;
  // The host: letters, digits, dots and dashes, then an optional port, then the path.
  std::size_t i = rest;
  while (i < url.size() && HostChar(url[i])) ++i;
  if (i == rest || url[rest] == '.' || url[rest] == '-') return false;
  if (i < url.size() && url[i] == ':') {
    const std::size_t digits = ++i;
    while (i < url.size() && std::isdigit(static_cast<unsigned char>(url[i]))) ++i;
    if (i == digits || i - digits > 5) return false;
  }
  return i == url.size() || url[i] == '/' || url[i] == '?' || url[i] == '#';
}

bool SystemBrowser::IsPackageName(std::string_view name) {
  if (name.empty() || name.size() > 255) return false;
  int parts = 0;
  std::size_t start = 0;
  // The `<=` gives a trailing dot one more round: "a.b." reaches start 4, equal to its size, finds
  // an empty part and is refused.
  while (start <= name.size()) {
    const std::size_t dot = name.find('.', start);
    const std::string_view part = name.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    if (part.empty() || !std::isalpha(static_cast<unsigned char>(part[0]))) return false;
    for (char c : part)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    ++parts;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts >= 2;
}

std::string SystemBrowser::StoreLink(std::string_view package) {
  std::string link(kStoreLinkPrefix);
  link.append(package);
  return link;
}

std::string SystemBrowser::StoreWebPage(std::string_view package) {
  std::string link(kStoreWebPage);
  link.append(package);
  return link;
}

bool SystemBrowser::OpenURL(std::string_view url) {
  std::string target;
  // Unlike the web schemes, this prefix must match in exact case. Once it matches, a bad package
  // name leaves `target` empty and is not tried as a web link.
  if (url.substr(0, kStoreLinkPrefix.size()) == kStoreLinkPrefix) {
    const std::string_view package = url.substr(kStoreLinkPrefix.size());
    if (IsPackageName(package)) target = StoreWebPage(package);
  } else if (IsWebLink(url)) {
    target = std::string(url);
  }
  if (target.empty()) {
    std::string line = "link refused, not opened: \"";
    line.append(url.substr(0, 200)).append("\"");
    Debug::LogError(line);
    return false;
  }
  g_lastOpened = std::string(url);
  Debug::Log("opening link " + g_lastOpened);
  // A failure here is only logged; the result stays true because it tells that the link was
  // accepted.
  if (g_live && SDL_OpenURL(target.c_str()) != 0) Debug::LogError(std::string("the system could not open the link: ") + SDL_GetError());
  return true;
}

const std::string& SystemBrowser::lastOpened() { return g_lastOpened; }
void SystemBrowser::ForgetOpened() { g_lastOpened.clear(); }

void SystemBrowser::SetClipboard(std::string text) {
  g_clipboard = std::move(text);
  if (g_live && SDL_SetClipboardText(g_clipboard.c_str()) != 0)
    Debug::LogError(std::string("the clipboard could not be set: ") + SDL_GetError());
}

const std::string& SystemBrowser::clipboard() { return g_clipboard; }
void SystemBrowser::SetLive(bool live) { g_live = live; }

}  // namespace ds
