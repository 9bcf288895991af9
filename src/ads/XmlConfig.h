#pragma once
// Reading the two remote configuration documents into AdSettings, in the documents' order, with
// no side effect beyond the settings and the steps the caller hands in (so a fuzzer can drive it
// alone).
//
// Rules it keeps:
// - Lists are one attribute, items joined by "_", each a decimal whole number read exactly.
// - A required element or attribute that is missing, a number or list item that does not read,
//   a "pages" list past six items or a "onesignal" value of fewer than two items ends the
//   reading there: what was applied before stays, the rest keeps its value. A list is emptied
//   before its items are read, so a bad item leaves it holding the items before it.
// - Coins are kept within 0..kMaxCoinsPerGrant and the delays within their ranges.
#include <functional>
#include <string>

#include "ads/AdSettings.h"
#include "platform/xml.h"

namespace ds {

struct XmlReadResult {
  bool complete = false;
  /// When not complete: where the reading stopped and why ("AdType/RotationType: item \"x\" ...").
  std::string stoppedAt;
};

/// What applying the common file sets in motion, at the step the file's order gives.
struct CommonXmlSteps {
  std::function<void()> rotationsRead;  ///< after "AdType": restart both rotations
  std::function<void()> delaysRead;     ///< after "Addelay": the gap starts over
  std::function<void(const std::string& appId, const std::string& projectId)> pushIds;
  std::function<void()> moreGamesRead;  ///< after "moregames", when it names a picture
};

/// Applies the common file from its root element "GameData".
XmlReadResult ReadAllCommonXml(const XmlElement& GameData, AdSettings& settings, const CommonXmlSteps& steps);

struct MenuAdXmlSteps {
  std::function<void(bool found)> elementChosen;  ///< the application's own element, or "common"
  std::function<void(const std::string& appId, const std::string& projectId)> pushIds;
};

/// Applies the category file from its root element "games", using the child named after
/// `packageId`, else the child "common".
XmlReadResult ReadMenuAdXml(const XmlElement& games, const std::string& packageId, AdSettings& settings,
                            const MenuAdXmlSteps& steps);

}  // namespace ds
