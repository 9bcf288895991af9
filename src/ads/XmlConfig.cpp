#include "ads/XmlConfig.h"

#include <algorithm>

namespace ds {
namespace {

// Ends the reading of a document; caught at the top, never leaves this file.
struct Stop {
  std::string where;
};

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  out.append(text.substr(0, 60)).append("\"");
  return out;
}

class Reader {
 public:
  explicit Reader(std::string path) : path_(std::move(path)) {}

  XmlElement Element(const XmlElement& parent, std::string_view name) const {
    XmlElement e = parent.Child(name);
    if (!e) throw Stop{path_ + "/" + std::string(name) + ": missing"};
    return e;
  }

  std::string Text(const XmlElement& e, std::string_view attribute) const {
    auto v = e.Attribute(attribute);
    if (!v) throw Stop{Where(e, attribute) + ": missing"};
    return std::string(*v);
  }

  int Whole(const XmlElement& e, std::string_view attribute) const {
    const std::string text = Text(e, attribute);
    auto v = ParseWholeNumber(text);
    if (!v) throw Stop{Where(e, attribute) + ": " + Quoted(text) + " is not a whole number"};
    return *v;
  }

  float Decimal(const XmlElement& e, std::string_view attribute) const {
    const std::string text = Text(e, attribute);
    auto v = ParseDecimalNumber(text);
    if (!v) throw Stop{Where(e, attribute) + ": " + Quoted(text) + " is not a number of seconds"};
    return static_cast<float>(*v);
  }

  /// Empties `list`, then appends the items one by one: a bad one stops with those before it in.
  void List(const XmlElement& e, std::string_view attribute, std::vector<int>& list) const {
    const std::string text = Text(e, attribute);
    list.clear();
    for (std::string_view item : SplitText(text, '_')) {
      auto v = ParseWholeNumber(item);
      if (!v) throw Stop{Where(e, attribute) + ": item " + Quoted(item) + " is not a whole number"};
      list.push_back(*v);
    }
  }

  /// The two "_"-separated push identifiers of a "onesignal" value.
  std::pair<std::string, std::string> Pair(const XmlElement& e, std::string_view attribute) const {
    const std::string text = Text(e, attribute);
    const auto items = SplitText(text, '_');
    if (items.size() < 2) throw Stop{Where(e, attribute) + ": " + Quoted(text) + " holds fewer than two items"};
    return {std::string(items[0]), std::string(items[1])};
  }

 private:
  std::string Where(const XmlElement& e, std::string_view attribute) const {
    return path_ + "/" + std::string(e.name()) + "/" + std::string(attribute);
  }
  std::string path_;
};

int Coins(int v) { return std::clamp(v, 0, AdSettings::kMaxCoinsPerGrant); }
float PageDelay(float v) { return std::clamp(v, 0.0f, AdSettings::kMaxPageAdDelay); }

void Call(const std::function<void()>& step) {
  if (step) step();
}

void ApplyCommon(const XmlElement& root, AdSettings& s, const CommonXmlSteps& steps) {
  const Reader r("GameData");
  if (!root || root.name() != "GameData") throw Stop{"GameData: the root element is not GameData"};

  const XmlElement levels = r.Element(root, "PopUpLvls");
  r.List(levels, "RateInLvls", s.RatingPopInLevels);
  r.List(levels, "ShareInLvls", s.SharingPopInLevels);

  const XmlElement coins = r.Element(root, "Coins");
  s.RateCoins = Coins(r.Whole(coins, "RateCoins"));
  s.ShareCoins = Coins(r.Whole(coins, "ShareCoins"));

  const XmlElement adType = r.Element(root, "AdType");
  r.List(adType, "RotationType", s.RotationAdsList);
  r.List(adType, "RotationRewardType", s.RotationVideoAdsList);
  Call(steps.rotationsRead);

  const XmlElement desc = r.Element(root, "Desc");
  s.RateDesc = r.Text(desc, "RateDesc");
  s.ShareDesc = r.Text(desc, "ShareDesc");

  const XmlElement delays = r.Element(root, "Addelay");
  s.LcAdDelay = PageDelay(r.Decimal(delays, "lcaddelay"));
  s.LfAdDelay = PageDelay(r.Decimal(delays, "lfaddelay"));
  s.PreLfAdDelay = PageDelay(r.Decimal(delays, "prelfdelay"));
  const float upl = PageDelay(r.Decimal(delays, "upldelay"));
  s.LsAdDelay = upl;
  s.UpgradeAdDelay = upl;
  s.AdDelay = std::clamp(r.Whole(delays, "Addelay"), 0, AdSettings::kMaxAdGap);
  Call(steps.delaysRead);

  s.ShareUrl = r.Text(r.Element(root, "shareLink"), "urlFB");

  const XmlElement adIn = r.Element(root, "AdIn");
  const std::string pages = r.Text(adIn, "pages");
  std::size_t slot = 0;
  for (std::string_view item : SplitText(pages, '_')) {
    if (slot == s.AdInPages.size()) throw Stop{"GameData/AdIn/pages: more than six items"};
    auto v = ParseWholeNumber(item);
    if (!v) throw Stop{"GameData/AdIn/pages: item " + Quoted(item) + " is not a whole number"};
    s.AdInPages[slot++] = *v;
  }

  if (const XmlElement push = root.Child("Notification")) {
    const auto [app, project] = r.Pair(push, "onesignal");
    if (steps.pushIds) steps.pushIds(app, project);
  }

  if (const XmlElement more = root.Child("moregames")) {
    s.MgImgLinkList.clear();
    for (int n = 1; n <= 10; ++n)
      if (auto link = more.Attribute("mgImgLink" + std::to_string(n))) s.MgImgLinkList.emplace_back(*link);
    s.MgLinkToList.clear();
    for (std::size_t n = 1; n <= s.MgImgLinkList.size(); ++n)
      if (auto link = more.Attribute("mgLinkto" + std::to_string(n))) s.MgLinkToList.emplace_back(*link);
    s.MgImgList.assign(s.MgImgLinkList.size(), std::string());
    if (!s.MgImgLinkList.empty()) Call(steps.moreGamesRead);
  }
}

void ApplyMenuAd(const XmlElement& root, const std::string& packageId, AdSettings& s, const MenuAdXmlSteps& steps) {
  if (!root || root.name() != "games") throw Stop{"games: the root element is not games"};
  const Reader r("games");
  XmlElement chosen = packageId.empty() ? XmlElement() : root.Child(packageId);
  const bool found = static_cast<bool>(chosen);
  if (steps.elementChosen) steps.elementChosen(found);
  if (found) {
    if (chosen.Attribute("onesignal")) {
      const auto [app, project] = r.Pair(chosen, "onesignal");
      if (steps.pushIds) steps.pushIds(app, project);
    }
  } else {
    chosen = r.Element(root, "common");
  }
  s.MenuAdImgLink = r.Text(chosen, "mimg");
  s.MenuAdLinkTo = r.Text(chosen, "linkto");
  s.MgLink = r.Text(chosen, "MgLink");
  s.ExitLink = r.Text(chosen, "exitLink");
}

}  // namespace

XmlReadResult ReadAllCommonXml(const XmlElement& GameData, AdSettings& settings, const CommonXmlSteps& steps) {
  try {
    ApplyCommon(GameData, settings, steps);
    return {true, {}};
  } catch (const Stop& stop) {
    return {false, stop.where};
  }
}

XmlReadResult ReadMenuAdXml(const XmlElement& games, const std::string& packageId, AdSettings& settings,
                            const MenuAdXmlSteps& steps) {
  try {
    ApplyMenuAd(games, packageId, settings, steps);
    return {true, {}};
  } catch (const Stop& stop) {
    return {false, stop.where};
  }
}

}  // namespace ds
