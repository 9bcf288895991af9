// Reading the two remote configuration documents: a good pair sets every value in order; each
// fault ends the reading where it is, keeping what came before and the defaults after (the steps
// that follow a section never run past a fault); lists, page slots, coins and delays follow the
// rules of the reading, including the limits kept on values from outside.
#include "ads/XmlConfig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace ds {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Placeholders such as {{server}} stay as written in the file, so the expected links below carry
// them too. A file that cannot be opened gives an empty string, which then fails in Replace or in
// the parser rather than here.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(DINOSTOMP_TEST_DIR) + "/fixtures/remote/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Changes the first occurrence only. If the text to replace is absent, the test is marked failed
// and the text comes back unchanged; without that check, a case out of step with the fixture would
// quietly read the good document.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// What one reading left behind: the settings, which start from their defaults, the reader's
// result, and a journal of the callbacks in the order they ran.
struct Applied {
  AdSettings s;
  XmlReadResult result;
  std::vector<std::string> steps;
};

// Parses the text and reads it into fresh settings, journalling each callback. A text that does
// not parse is reported as a failure and gives back untouched defaults, so callers need no check
// of their own.
Applied ReadCommon(const std::string& text) {
  Applied a;
  std::string error;
  auto doc = XmlDocument::Parse(text, error);
  EXPECT_TRUE(doc) << error;
  if (!doc) return a;
  CommonXmlSteps steps;
  steps.rotationsRead = [&] { a.steps.push_back("rotations"); };
  // The delay is taken from the settings when the callback runs, so "delays 60" in the journal
  // proves that AdDelay was already stored by then.
  steps.delaysRead = [&] { a.steps.push_back("delays " + std::to_string(a.s.AdDelay)); };
  steps.pushIds = [&](const std::string& app, const std::string& project) { a.steps.push_back("push " + app + " " + project); };
  steps.moreGamesRead = [&] { a.steps.push_back("more games"); };
  a.result = ReadAllCommonXml(doc->Root(), a.s, steps);
  return a;
}

TEST(XmlConfig, AGoodCommonFileSetsEverythingInOrder) {
  const Applied a = ReadCommon(Fixture("allcomman.xml"));
  EXPECT_TRUE(a.result.complete) << a.result.stoppedAt;
  EXPECT_THAT(a.s.RatingPopInLevels, ElementsAre(2, 5, 9));
  EXPECT_THAT(a.s.SharingPopInLevels, ElementsAre(3, 5, 12));
  EXPECT_EQ(a.s.RateCoins, 100);
  EXPECT_EQ(a.s.ShareCoins, 150);
  EXPECT_THAT(a.s.RotationAdsList, ElementsAre(1, 2, 3));
  EXPECT_THAT(a.s.RotationVideoAdsList, ElementsAre(2, 1, 3));
  EXPECT_EQ(a.s.RateDesc, "Enjoying the stomp? Rate us!");
  EXPECT_FLOAT_EQ(a.s.LfAdDelay, 1.5f);
  EXPECT_FLOAT_EQ(a.s.PreLfAdDelay, 0.5f);
  // "upldelay" feeds both page delays.
  EXPECT_FLOAT_EQ(a.s.LsAdDelay, 4.5f);
  EXPECT_FLOAT_EQ(a.s.UpgradeAdDelay, 4.5f);
  EXPECT_EQ(a.s.AdDelay, 60);
  EXPECT_EQ(a.s.ShareUrl, "https://dinostomp.example/share");
  EXPECT_THAT(a.s.AdInPages, ElementsAre(1, 2, 3, 4, 5, 6));
  // Image links 1, 2 and 4 pack into three entries; target links are read for 1 to 3 only.
  EXPECT_THAT(a.s.MgImgLinkList, ElementsAre("{{server}}/mg/one.png", "{{server}}/mg/two.png", "{{server}}/mg/one.png"));
  EXPECT_THAT(a.s.MgLinkToList, ElementsAre("https://maker.example/game-one", "https://maker.example/game-two",
                                            "https://maker.example/game-three"));
  // Nothing is downloaded in this test, so the three entries are slots made by the reading itself,
  // one for each image link.
  EXPECT_EQ(a.s.MgImgList.size(), 3u);
  EXPECT_THAT(a.steps, ElementsAre("rotations", "delays 60", "push a1b2c3d4-0000-1111-2222-333344445555 123456789012",
                                   "more games"));
}

TEST(XmlConfig, AFaultEndsTheReadingWhereItIs) {
  const AdSettings defaults;
  // One edit to the good file, and what must follow from it. stoppedAt is matched as a part of the
  // reported place, not as the whole message.
  struct Case {
    const char* from;
    const char* to;
    const char* stoppedAt;
    std::function<void(const Applied&)> check;
  };
  const Case cases[] = {
      {R"(RotationType="1_2_3")", R"(RotationType="1_x_3")", "AdType/RotationType: item \"x\"",
       [&](const Applied& a) {
         EXPECT_THAT(a.s.RotationAdsList, ElementsAre(1));  // emptied, then the items before the bad one
         // The file says 2_1_3, so 1, 2, 3 here is the default list, not yet emptied.
         EXPECT_THAT(a.s.RotationVideoAdsList, ElementsAre(1, 2, 3));
         EXPECT_EQ(a.s.ShareCoins, 150);  // read before the fault
         EXPECT_EQ(a.s.RateDesc, "");     // after it
         EXPECT_THAT(a.steps, IsEmpty());
       }},
      {R"(RotationRewardType="2_1_3")", R"(RotationRewardType="")", "RotationRewardType: item \"\"",
       [&](const Applied& a) {
         EXPECT_THAT(a.s.RotationAdsList, ElementsAre(1, 2, 3));
         // Splitting an empty text gives one empty piece, not none. The list is emptied first,
         // then that piece is refused as a number, so not even the defaults are left.
         EXPECT_THAT(a.s.RotationVideoAdsList, IsEmpty());
       }},
      {R"(RateInLvls="2_5_9")", R"(RateInLvls="2_5_9x")", "PopUpLvls/RateInLvls",
       [&](const Applied& a) {
         // The item 9x is refused whole instead of being read as 9; 2 and 5 were stored before it.
         EXPECT_THAT(a.s.RatingPopInLevels, ElementsAre(2, 5));
         EXPECT_THAT(a.s.SharingPopInLevels, IsEmpty());
       }},
      {R"(lcaddelay="2")", R"(lcaddelay="2s")", "Addelay/lcaddelay",
       [&](const Applied& a) {
         // 90 is the default; the file's 60 is never reached, because lcaddelay is read before
         // Addelay.
         EXPECT_EQ(a.s.AdDelay, 90);
         EXPECT_FLOAT_EQ(a.s.LcAdDelay, defaults.LcAdDelay);
         EXPECT_THAT(a.steps, ElementsAre("rotations"));  // the gap does not start over
       }},
      {R"(Addelay="60")", R"(Addelay="60.5")", "Addelay/Addelay", [&](const Applied& a) {
         // The page delays come before Addelay and are kept, while 60.5 is refused for a whole
         // number instead of being cut to 60.
         EXPECT_FLOAT_EQ(a.s.LsAdDelay, 4.5f);
         EXPECT_EQ(a.s.AdDelay, 90);
       }},
      {R"(ShareCoins="150")", R"(ShareCoins="2147483648")", "Coins/ShareCoins", [&](const Applied& a) {
         // 2147483648 is one more than an int can hold. That is a fault and not a value to be
         // limited, unlike the large coin count in the next test, which does fit.
         EXPECT_EQ(a.s.RateCoins, 100);
         EXPECT_EQ(a.s.ShareCoins, defaults.ShareCoins);
       }},
      {R"(pages="1_2_3_4_5_6")", R"(pages="1_0_0_0_0_0_7")", "AdIn/pages: more than six", [&](const Applied& a) {
         EXPECT_THAT(a.s.AdInPages, ElementsAre(1, 0, 0, 0, 0, 0));
         EXPECT_THAT(a.steps, ElementsAre("rotations", "delays 60"));  // no push ids, no pictures
       }},
      {R"(pages="1_2_3_4_5_6")", R"(pages="0_9_x")", "AdIn/pages: item \"x\"", [&](const Applied& a) {
         // Slots are overwritten in place: 0 and 9 go into the first two, x stops the reading, and
         // the other four keep the defaults of 1, 0, 0, 4, 0, 6.
         EXPECT_THAT(a.s.AdInPages, ElementsAre(0, 9, 0, 4, 0, 6));
       }},
      {R"(onesignal="a1b2c3d4-0000-1111-2222-333344445555_123456789012")", R"(onesignal="only-one")",
       "Notification/onesignal", [&](const Applied& a) { EXPECT_TRUE(a.s.MgImgLinkList.empty()); }},
      {R"(<Desc RateDesc="Enjoying the stomp? Rate us!" ShareDesc="Tell your friends about the stomp"/>)", "",
       "GameData/Desc: missing", [&](const Applied& a) {
         // The rotations callback comes before Desc is looked up and the delays callback after it,
         // so only the first has run.
         EXPECT_THAT(a.steps, ElementsAre("rotations"));
         EXPECT_EQ(a.s.AdDelay, 90);
       }},
      {R"(urlFB="https://dinostomp.example/share")", R"(url="x")", "shareLink/urlFB",
       [&](const Applied& a) { EXPECT_THAT(a.s.AdInPages, ElementsAre(1, 0, 0, 4, 0, 6)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    // Each case starts again from the good file and fresh settings, so no fault can hide behind an
    // earlier one.
    const Applied a = ReadCommon(Replace(Fixture("allcomman.xml"), c.from, c.to));
    EXPECT_FALSE(a.result.complete);
    EXPECT_THAT(a.result.stoppedAt, HasSubstr(c.stoppedAt));
    c.check(a);
  }
}

// A number that parses but lies outside its range is no fault: it is brought to the nearest limit
// and the reading goes on to the end. Coins and page delays have an upper limit, and negative
// values become 0.
TEST(XmlConfig, ValuesFromOutsideStayWithinTheirLimits) {
  std::string text = Fixture("allcomman.xml");
  text = Replace(text, R"(RateCoins="100")", R"(RateCoins="99999999")");
  text = Replace(text, R"(ShareCoins="150")", R"(ShareCoins="-40")");
  text = Replace(text, R"(lcaddelay="2")", R"(lcaddelay="86400")");
  text = Replace(text, R"(lfaddelay="1.5")", R"(lfaddelay="-3")");
  text = Replace(text, R"(Addelay="60")", R"(Addelay="-1")");
  const Applied a = ReadCommon(text);
  EXPECT_TRUE(a.result.complete) << a.result.stoppedAt;
  EXPECT_EQ(a.s.RateCoins, AdSettings::kMaxCoinsPerGrant);
  EXPECT_EQ(a.s.ShareCoins, 0);
  EXPECT_FLOAT_EQ(a.s.LcAdDelay, AdSettings::kMaxPageAdDelay);
  EXPECT_FLOAT_EQ(a.s.LfAdDelay, 0);
  EXPECT_EQ(a.s.AdDelay, 0);
}

TEST(XmlConfig, OptionalSectionsAndShortPageLists) {
  std::string text = Fixture("allcomman.xml");
  text = Replace(text, R"(pages="1_2_3_4_5_6")", R"(pages="1_2")");
  const auto cut = text.find("  <Notification");
  // The root element is closed again after the cut, so the document still parses and only lacks
  // its Notification section and what follows.
  text = text.substr(0, cut) + "</GameData>\n";
  const Applied a = ReadCommon(text);
  EXPECT_TRUE(a.result.complete) << a.result.stoppedAt;
  // Positions beyond the list keep their value.
  EXPECT_THAT(a.s.AdInPages, ElementsAre(1, 2, 0, 4, 0, 6));
  EXPECT_TRUE(a.s.MgImgLinkList.empty());
  // A missing Notification section skips the push and more-games callbacks without making the
  // reading incomplete.
  EXPECT_THAT(a.steps, ElementsAre("rotations", "delays 60"));
}

TEST(XmlConfig, CategoryFileUsesTheApplicationsElementOrCommon) {
  std::string error;
  auto doc = XmlDocument::Parse(Fixture("Casual.xml"), error);
  ASSERT_TRUE(doc) << error;
  {
    AdSettings s;
    std::vector<std::string> steps;
    auto r = ReadMenuAdXml(doc->Root(), "com.dinostomp.game", s,
                           {[&](bool found) { steps.push_back(found ? "found" : "not found"); },
                            [&](const std::string& a, const std::string& p) { steps.push_back("push " + a + " " + p); }});
    EXPECT_TRUE(r.complete) << r.stoppedAt;
    EXPECT_THAT(steps, ElementsAre("found", "push ffffffff-0000-1111-2222-333344445555 999"));
    EXPECT_EQ(s.MenuAdImgLink, "{{server}}/menuad/ad.png");
    EXPECT_EQ(s.MenuAdLinkTo, "https://maker.example/menu-ad");
    EXPECT_EQ(s.MgLink, "https://maker.example/more-games");
    EXPECT_EQ(s.ExitLink, "https://maker.example/exit");
  }
  {
    AdSettings s;
    std::vector<std::string> steps;
    auto r = ReadMenuAdXml(doc->Root(), "com.unknown.game", s,
                           {[&](bool found) { steps.push_back(found ? "found" : "not found"); },
                            [&](const std::string&, const std::string&) { steps.push_back("push"); }});
    EXPECT_TRUE(r.complete);
    EXPECT_THAT(steps, ElementsAre("not found"));  // common's push ids, if any, are never read
    EXPECT_EQ(s.MenuAdImgLink, "");
    // This link stands on the common element, which shows that the fallback was read.
    EXPECT_EQ(s.MgLink, "https://maker.example/common-more");
  }
  const std::tuple<std::string, std::string, std::string> faults[] = {
      {R"(<common mimg="" linkto="https://maker.example/common" MgLink="https://maker.example/common-more" exitLink=""/>)",
       "", "games/common: missing"},
      {R"(onesignal="ffffffff-0000-1111-2222-333344445555_999")", R"(onesignal="one-item")", "onesignal"},
      {R"(MgLink="https://maker.example/more-games")", "", "MgLink: missing"},
  };
  for (const auto& [from, to, where] : faults) {
    auto bad = XmlDocument::Parse(Replace(Fixture("Casual.xml"), from, to), error);
    ASSERT_TRUE(bad) << error;
    AdSettings s;
    // The common element is looked up only when the package has no element of its own, so its
    // absence shows only with an unknown package. The other two faults lie in the application's
    // own element and need its real name.
    const std::string package = where == "games/common: missing" ? "com.unknown.game" : "com.dinostomp.game";
    // No callbacks are given, so the reader must also work with both of them empty.
    auto r = ReadMenuAdXml(bad->Root(), package, s, {});
    EXPECT_FALSE(r.complete);
    EXPECT_THAT(r.stoppedAt, HasSubstr(where));
    // The application's element does hold an exit link, so the empty value shows that exitLink is
    // read after both onesignal and MgLink.
    EXPECT_EQ(s.ExitLink, "");
  }
}

}  // namespace
}  // namespace ds
