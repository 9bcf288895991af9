// The XML reader for downloaded documents: element and attribute look-ups, refusal of document
// type declarations (so no entity can expand and nothing external is read), parser errors that
// say where, and exact number reading (whole text, no clamping, no junk after the digits).
#include "platform/xml.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ds {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(XmlReader, FindsChildrenAndAttributesByName) {
  std::string error;
  auto doc = XmlDocument::Parse(R"(<?xml version="1.0"?>
    <GameData><!-- note --><Coins RateCoins="100" ShareCoins="&amp;50"/><Coins RateCoins="7"/><Desc/></GameData>)",
                                error);
  ASSERT_TRUE(doc) << error;
  XmlElement root = doc->Root();
  EXPECT_EQ(root.name(), "GameData");
  // The first of two elements of one name; an attribute's entities expanded.
  EXPECT_EQ(root.Child("Coins").Attribute("RateCoins"), "100");
  EXPECT_EQ(root.Child("Coins").Attribute("ShareCoins"), "&50");
  EXPECT_EQ(root.Child("Coins").Attribute("Nope"), std::nullopt);
  EXPECT_FALSE(root.Child("Missing"));
  EXPECT_FALSE(root.Child("Missing").Child("Deeper"));
  EXPECT_EQ(root.Child("Missing").Attribute("x"), std::nullopt);
  EXPECT_EQ(root.Children().size(), 3u);
  EXPECT_EQ(root.Child("Desc").Attribute("RateDesc"), std::nullopt);
}

TEST(XmlReader, RefusesDocumentTypesSoNoEntityExpands) {
  const char* bombs[] = {
      R"(<!DOCTYPE g [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;">]><g v="&b;"/>)",
      R"(<!DOCTYPE g SYSTEM "file:///etc/passwd"><g/>)",
      R"(<!DOCTYPE g [<!ENTITY x SYSTEM "http://127.0.0.1:1/x">]><g v="&x;"/>)",
  };
  for (const char* text : bombs) {
    std::string error;
    EXPECT_FALSE(XmlDocument::Parse(text, error)) << text;
    EXPECT_FALSE(error.empty());
  }
  // An entity the document never declared stays as written; nothing is looked up for it.
  std::string error;
  auto doc = XmlDocument::Parse(R"(<g v="&ext;"/>)", error);
  ASSERT_TRUE(doc) << error;
  EXPECT_EQ(doc->Root().Attribute("v"), "&ext;");
}

TEST(XmlReader, ParseErrorsSayWhatAndWhere) {
  std::string error;
  EXPECT_FALSE(XmlDocument::Parse("<GameData><Coins></GameData>", error));
  EXPECT_THAT(error, HasSubstr("at offset"));
  EXPECT_FALSE(XmlDocument::Parse("", error));
  EXPECT_FALSE(XmlDocument::Parse("just text", error));
  EXPECT_FALSE(XmlDocument::Parse(std::string(XmlDocument::kMaxXmlBytes + 1, ' '), error));
  EXPECT_THAT(error, HasSubstr("byte limit"));
}

TEST(XmlReader, WholeNumbersAreTheWholeTextAndInRange) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"3", 3},       {"-12", -12},        {"0", 0},           {"2147483647", 2147483647},
      {"2147483648", std::nullopt},        {"-2147483649", std::nullopt},
      {"3x", std::nullopt},                {" 3", std::nullopt}, {"3 ", std::nullopt},
      {"", std::nullopt},                  {"+3", std::nullopt}, {"4.5", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(ParseWholeNumber(text), want) << '"' << text << '"';
}

TEST(XmlReader, DecimalNumbersArePlainAndFinite) {
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"4.5", 4.5}, {"2", 2.0}, {"-0.25", -0.25}, {"0", 0.0}, {"1e3", std::nullopt}, {"inf", std::nullopt},
      {"nan", std::nullopt}, {"4.5.1", std::nullopt}, {"", std::nullopt}, {"4,5", std::nullopt},
      {"2s", std::nullopt},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(ParseDecimalNumber(text), want) << '"' << text << '"';
}

TEST(XmlReader, SplitKeepsEmptyPieces) {
  EXPECT_THAT(SplitText("3_7_12", '_'), ElementsAre("3", "7", "12"));
  EXPECT_THAT(SplitText("3__4", '_'), ElementsAre("3", "", "4"));
  EXPECT_THAT(SplitText("", '_'), ElementsAre(""));
  EXPECT_THAT(SplitText("5_", '_'), ElementsAre("5", ""));
}

}  // namespace
}  // namespace ds
