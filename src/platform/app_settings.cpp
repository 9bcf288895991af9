/*
 * Holds two process-wide strings behind static accessors; the getters return references to that
 * storage, so a later set shows through a reference already held.
 */
#include "platform/app_settings.h"

namespace ds {
namespace {
std::string g_identifier;
std::string g_configBaseUrl;
}  // namespace

const std::string& AppSettings::identifier() { return g_identifier; }
void AppSettings::SetIdentifier(std::string identifier) { g_identifier = std::move(identifier); }

const std::string& AppSettings::configBaseUrl() { return g_configBaseUrl; }
void AppSettings::SetConfigBaseUrl(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  g_configBaseUrl = std::move(url);
}

}  // namespace ds
