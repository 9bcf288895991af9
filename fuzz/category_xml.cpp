// The category configuration file as downloaded: parsed, then applied for this game's package.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ads/XmlConfig.h"

// Input that does not parse ends the run early. Anything else is read into fresh settings, and a
// reading that reports itself complete must have called elementChosen exactly once, or the trap
// stops the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto doc = ds::XmlDocument::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
  if (!doc) return 0;
  ds::AdSettings settings;
  int chosen = 0;
  ds::MenuAdXmlSteps hooks;
  hooks.elementChosen = [&](bool) { ++chosen; };
  hooks.pushIds = [&](const std::string&, const std::string&) {};
  const ds::XmlReadResult result = ds::ReadMenuAdXml(doc->Root(), "com.dinostomp.game", settings, hooks);
  if (result.complete && chosen != 1) __builtin_trap();
  return 0;
}
