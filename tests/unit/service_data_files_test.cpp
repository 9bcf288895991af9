// The designer and build files of reminders and the game service: notifications.json (slots, hours,
// push application IDs), play_services.json (levels and the service's IDs) and the stand-in
// service's own game_service.json. The shipped files must load and agree with each other; broken
// copies, read from a scratch asset folder, must be refused whole, naming the entry.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "ads/AdManager.h"
#include "notify/ReminderData.h"
#include "platform/assets.h"
#include "platform/game_service.h"
#include "services/PlayServicesData.h"

namespace ds {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Reads straight from the source asset directory, past Assets, so it returns the intact file even
// while a fixture has pointed Assets at a scratch folder. The parse throws on a file that is
// absent or malformed, which fails the test.
Json Shipped(const std::string& name) {
  std::ifstream in(std::string(DINOSTOMP_ASSET_DIR) + "/" + name);
  return Json::parse(in);
}

TEST(ServiceDataFiles, TheShippedFilesLoadAndAgree) {
  std::string error;
  const std::optional<ReminderData> reminders = ReminderData::Load("notifications.json", error);
  ASSERT_TRUE(reminders.has_value()) << error;
  EXPECT_EQ(reminders->duration, 48);
  // Stops the test here on an empty list, since the next check reads slots[0].
  ASSERT_GE(reminders->slots.size(), 1u);
  EXPECT_EQ(reminders->slots[0].kind, NotificationController::RewardType::Coins) << "the first reminder pays";

  const std::optional<PlayServicesData> services = PlayServicesData::Load("play_services.json", error);
  ASSERT_TRUE(services.has_value()) << error;
  const std::optional<GameServiceDefinition> service = GameServiceDefinition::Load(error);
  ASSERT_TRUE(service.has_value()) << error;

  // Every ID the game reports is one the service knows, achievement i being the service's i-th.
  ASSERT_EQ(service->achievements.size(), services->achievementIds.size());
  // The match is by position, not just by membership: the same ten IDs in another order would fail
  // here, naming the first index that differs.
  for (std::size_t i = 0; i < services->achievementIds.size(); ++i)
    EXPECT_EQ(service->achievements[i].id, services->achievementIds[i]) << "achievement " << i;
  // The game's settings hold a single leaderboard ID, so the service must define exactly one board
  // to match it.
  ASSERT_EQ(service->leaderboards.size(), 1u);
  EXPECT_EQ(service->leaderboards[0].id, services->leaderboardId);
}

// The reminders' file names the built-in application of each category; the scheduler's category
// value picks it, so both must list the categories in one order.
TEST(ServiceDataFiles, CategoryNamesFollowTheSchedulersOrder) {
  using C = AdManager::GameCategory;
  const std::pair<C, std::string> categories[] = {{C::Driving, "Driving"}, {C::Simulation, "Simulation"},
                                                  {C::Action, "Action"},   {C::Racing, "Racing"},
                                                  {C::Casual, "Casual"},   {C::Tapping, "Tapping"},
                                                  {C::Match3, "Match3"},   {C::Other, "Other"}};
  // Equal sizes close the gap the loop leaves: a name added to kCategoryNames alone would
  // otherwise go unnoticed.
  ASSERT_EQ(std::size(categories), ReminderData::kCategoryNames.size());
  // The enum's numeric value is the index, so renumbering or reordering either side fails here.
  // The at() call throws, rather than reading past the end, if a value is too large.
  for (const auto& [value, name] : categories)
    EXPECT_EQ(ReminderData::kCategoryNames.at(static_cast<std::size_t>(value)), name);
}

// Points Assets at a folder of its own for the length of one test. A loader under test then finds
// a broken copy under the usual file name, and the shipped files stay untouched.
class BrokenServiceFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir);
    Assets::Use(&source);
  }
  // Assets goes back to its default before anything else, because it was given the address of a
  // member that dies with this fixture. The error_code form of remove_all keeps a failed cleanup
  // from throwing.
  void TearDown() override {
    Assets::Use(nullptr);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  struct Case {
    const char* what;
    // Edits the parsed document in place. It gets a fresh copy each time, so a case need change
    // only the one entry it is about.
    std::function<void(Json&)> breakIt;
    const char* named;  // part of the error: the entry and the reason
  };
  /// Writes each broken copy of the shipped `file` and expects `load` to refuse it, naming the entry.
  void ExpectRefused(const std::string& file, const std::vector<Case>& cases,
                     const std::function<bool(std::string&)>& load) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // Parsed again for every case; a shared document would pile up the damage, and a later case
      // could then be refused for an earlier one's fault.
      Json doc = Shipped(file);
      c.breakIt(doc);
      // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
      // file before load opens it. It also overwrites the copy left by the previous case.
      std::ofstream(dir / file) << doc.dump();
      std::string error;
      EXPECT_FALSE(load(error));
      // Finding the scratch path in the message also shows that the loader read this copy and not
      // the shipped file.
      EXPECT_NE(error.find((dir / file).string()), std::string::npos) << error;
      EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
  }

  // Must stay declared before source, which is built from it. The process ID keeps test processes
  // running at the same time out of each other's folders.
  fs::path dir = fs::path(::testing::TempDir()) / ("ds_service_assets_" + std::to_string(::getpid()));
  FolderAssets source{dir.string()};
};

// The edits lean on the shipped layout: slots[0] pays coins and slots[2] is plain. Wrong types are
// refused, not converted (the text "200" is no number), and unknown keys are errors, so "coin"
// cannot pass for a missing "coins".
TEST_F(BrokenServiceFiles, RemindersAreRefusedWhole) {
  ExpectRefused("notifications.json",
                {
                    {"no hours", [](Json& d) { d["duration"] = 0; }, "\"duration\" is not from 1"},
                    {"no slots", [](Json& d) { d["slots"] = Json::array(); }, "\"slots\" is empty"},
                    {"a kind of its own", [](Json& d) { d["slots"][1]["reward"] = "gems"; }, "slots[1]: \"reward\""},
                    {"a coin slot paying nothing", [](Json& d) { d["slots"][0]["coins"] = 0; }, "slots[0]: \"coins\""},
                    {"a coin slot paying past the cap", [](Json& d) { d["slots"][0]["coins"] = 10001; },
                     "slots[0]: \"coins\""},
                    {"coins in text", [](Json& d) { d["slots"][0]["coins"] = "200"; }, "slots[0]: \"coins\""},
                    {"a plain slot with coins", [](Json& d) { d["slots"][2]["coins"] = 5; }, "slots[2]: a plain"},
                    {"an empty text", [](Json& d) { d["slots"][2]["text"] = ""; }, "slots[2]: \"text\""},
                    {"a misspelt key", [](Json& d) { d["slots"][0]["coin"] = 5; }, "slots[0]: \"coin\""},
                    {"a category without an ID", [](Json& d) { d["builtInAppIds"].erase("Match3"); }, "Match3"},
                    {"an ID that is no application ID", [](Json& d) { d["builtInAppIds"]["Racing"] = "racing-app"; },
                     "Racing is not an application ID"},
                    {"a category of its own", [](Json& d) { d["builtInAppIds"]["Puzzle"] = d["builtInAppIds"]["Other"]; },
                     "\"Puzzle\" is not a game category"},
                },
                [](std::string& error) { return ReminderData::Load("notifications.json", error).has_value(); });
}

// The list must hold ten IDs, so erase(9) drops the last and leaves nine. The uniqueness check
// spans the leaderboard and the achievements together, which is why copying the first
// achievement's ID into leaderboardId is refused.
TEST_F(BrokenServiceFiles, GameServiceSettingsAreRefusedWhole) {
  ExpectRefused("play_services.json",
                {
                    {"more levels than achievements", [](Json& d) { d["unlockAchievementsInLevels"].push_back(4); },
                     "more levels than there are achievements"},
                    {"level 0", [](Json& d) { d["unlockAchievementsInLevels"][3] = 0; },
                     "unlockAchievementsInLevels[3]: is not a level number"},
                    {"nine achievements", [](Json& d) { d["achievementIds"].erase(9); }, "does not hold 10 IDs"},
                    {"a short ID", [](Json& d) { d["achievementIds"][2] = "dinostomp_achv_02"; }, "achievementIds[2]"},
                    {"an ID twice", [](Json& d) { d["leaderboardId"] = d["achievementIds"][0]; },
                     "leaderboardId: \"dinostomp_achv_000\" is used twice"},
                },
                [](std::string& error) { return PlayServicesData::Load("play_services.json", error).has_value(); });
  // This loader takes no file name, so the copy must be written under the name it looks for by
  // itself. The last broken play_services.json still lies in the folder and has no bearing on
  // these cases.
  ExpectRefused("game_service.json",
                {
                    {"a nameless achievement", [](Json& d) { d["achievements"][4].erase("name"); }, "achievements[4]"},
                    {"an ID twice", [](Json& d) { d["leaderboards"][0]["id"] = d["achievements"][1]["id"]; },
                     "leaderboards[0]: the ID \"dinostomp_achv_001\" is used twice"},
                    {"an icon on a leaderboard", [](Json& d) { d["leaderboards"][0]["icon"] = "x"; }, "leaderboards[0]"},
                },
                [](std::string& error) { return GameServiceDefinition::Load(error).has_value(); });
}

}  // namespace
}  // namespace ds
