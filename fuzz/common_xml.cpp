// The common configuration file as downloaded: parsed, then applied to fresh settings.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ads/XmlConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto doc = ds::XmlDocument::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!doc) return 0;
  ds::AdSettings settings;
  int steps = 0;
  ds::CommonXmlSteps hooks;
  hooks.rotationsRead = [&] { ++steps; };
  hooks.delaysRead = [&] { ++steps; };
  hooks.pushIds = [&](const std::string& a, const std::string& b) { steps += static_cast<int>(a.size() + b.size()); };
  hooks.moreGamesRead = [&] { ++steps; };
  const ds::XmlReadResult result = ds::ReadAllCommonXml(doc->Root(), settings, hooks);
  // What the reading promises whatever the input: six page slots, one picture slot per image
  // link, coins and delays within their limits.
  if (settings.MgImgList.size() != settings.MgImgLinkList.size() && !settings.MgImgLinkList.empty()) __builtin_trap();
  if (settings.MgLinkToList.size() > settings.MgImgLinkList.size()) __builtin_trap();
  if (settings.RateCoins < 0 || settings.RateCoins > ds::AdSettings::kMaxCoinsPerGrant) __builtin_trap();
  if (settings.AdDelay < 0 || settings.AdDelay > ds::AdSettings::kMaxAdGap) __builtin_trap();
  if (!(settings.LcAdDelay >= 0 && settings.LcAdDelay <= ds::AdSettings::kMaxPageAdDelay)) __builtin_trap();
  if (result.complete != result.stoppedAt.empty()) __builtin_trap();
  return 0;
}
