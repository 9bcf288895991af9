// The launch and the menu scene: their designer files refused whole with one line naming the
// file and the entry, and the scheduler's stand-in for rewarded videos until the ad layer is in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdManager.h"
#include "platform/assets.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/prefs_store.h"
#include "scenes/city_layout.h"
#include "scenes/game_setup.h"
#include "scenes/startup_scene.h"

namespace ds {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

const fs::path kGameAssets = fs::path(DINOSTOMP_ASSET_DIR);

std::vector<std::string> ErrorLines() {
  std::vector<std::string> out;
  for (const LogLine& line : LogCapture::Lines())
    if (line.level == LogLevel::Error) out.push_back(line.text);
  return out;
}

/// A copy of the game's asset folder in which one file is edited.
class EditedAssets {
 public:
  EditedAssets(const std::string& file, const std::function<void(Json&)>& edit)
      : folder_(fs::path(testing::TempDir()) / ("assets_" + std::to_string(::getpid()))) {
    fs::remove_all(folder_);
    fs::copy(kGameAssets, folder_, fs::copy_options::recursive);
    Json doc = Json::parse(std::ifstream(folder_ / file));
    edit(doc);
    std::ofstream(folder_ / file) << doc.dump(1);
    path_ = (folder_ / file).string();
  }
  ~EditedAssets() { fs::remove_all(folder_); }
  std::string folder() const { return folder_.string(); }
  /// The edited file, as messages name it.
  const std::string& path() const { return path_; }

 private:
  fs::path folder_;
  std::string path_;
};

std::size_t LiveObjects(const Engine& engine) {
  std::size_t n = 0;
  for (const auto& o : engine.objects()) n += o->destroyed() ? 0 : 1;
  return n;
}

/// The element named `name` in a page file's tree (the root when there is none).
Json& Element(Json& root, const std::string& name) {
  std::function<Json*(Json&)> find = [&](Json& node) -> Json* {
    if (node.value("name", "") == name) return &node;
    if (node.contains("children"))
      for (Json& child : node["children"])
        if (Json* found = find(child)) return found;
    return nullptr;
  };
  Json* found = find(root);
  return found ? *found : root;
}

TEST(LaunchAndMenuFiles, ABrokenPageFileLeavesItsSceneEmptyWithOneLine) {
  struct Case {
    const char* scene;
    const char* file;
    std::function<void(Json&)> edit;
    const char* says;  // after the file's path
  };
  const Case cases[] = {
      {"Menu", "pages/menu_levels.json",
       [](Json& d) { Element(d["root"], "LevelPlay")["onClick"] = "MenuScript.ButtonClick"; },
       ": LevelSelection_Ui/LevelPlay: \"onClick\": MenuScript has no operation \"ButtonClick\""},
      {"Menu", "pages/menu_dinosaurs.json", [](Json& d) { Element(d["root"], "DinoPlay")["name"] = "DinoGo"; },
       ": has no element \"DinoPlay\", which the scene looks up"},
      {"Menu", "sounds/menu.json", [](Json& d) { d["root"]["children"][0]["length"] = 0; },
       ": MenuSounds/MbtnSound:"},
      // The start-up scene writes its line before it reads its files, and nothing else.
      {"Startup", "pages/welcome_gift.json",
       [](Json& d) { Element(d["root"], "ClaimBtn")["kind"] = "label"; },
       ": WelcomeGiftCanvas/WelcomeGiftPage/PopUp/ClaimBtn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const EditedAssets assets(c.file, c.edit);
    GameOptions options;
    options.assets = assets.folder();
    Game game(options);
    ASSERT_TRUE(game.ok()) << game.error();
    LogCapture::Clear();
    game.engine().LoadScene(c.scene);
    game.engine().ApplyPendingLoad();
    EXPECT_EQ(game.engine().activeScene().name, c.scene);
    EXPECT_EQ(LiveObjects(game.engine()), 0u);
    EXPECT_THAT(ErrorLines(), ElementsAre(StartsWith(assets.path() + c.says)));
    EXPECT_THAT(ErrorLines().front(), HasSubstr(std::string("the scene \"") + c.scene + "\" is not built"));
  }
}

TEST(LaunchAndMenuFiles, RewardsAreWholeNumbersOfZeroOrMore) {
  struct Case {
    std::function<void(Json&)> edit;
    const char* says;
  };
  const Case cases[] = {
      {[](Json& d) { d["welcomeGift"] = -1; }, "welcomeGift: must be 0 or more"},
      {[](Json& d) { d["watchAnotherVideo"] = 2.5; }, "watchAnotherVideo"},
      {[](Json& d) { d["welcomGift"] = 10; }, "welcomGift"},
      {[](Json& d) { d["version"] = 2; }, "is not version 1 of the rewards file"},
  };
  for (const Case& c : cases) {
    const EditedAssets assets("rewards.json", c.edit);
    const FolderAssets source(assets.folder());
    Assets::Use(&source);
    std::string error;
    EXPECT_FALSE(LoadRewardSettings("rewards.json", error));
    EXPECT_THAT(error, StartsWith(assets.path() + ": "));
    EXPECT_THAT(error, HasSubstr(c.says));
    Assets::Use(nullptr);
  }
  const FolderAssets shipped(kGameAssets.string());
  Assets::Use(&shipped);
  std::string error;
  const std::optional<RewardSettings> rewards = LoadRewardSettings("rewards.json", error);
  ASSERT_TRUE(rewards) << error;
  EXPECT_GT(rewards->welcomeGift, 0);
  Assets::Use(nullptr);
  // The gift's pop-up tells the player what it pays; its text is designer content, so it must be
  // changed with the amount.
  std::ifstream page(kGameAssets / "pages/welcome_gift.json");
  std::function<std::string(const Json&)> desc = [&](const Json& e) {
    if (e.value("name", "") == "Desc") return e.value("text", std::string());
    for (const Json& child : e.value("children", Json::array()))
      if (std::string text = desc(child); !text.empty()) return text;
    return std::string();
  };
  EXPECT_THAT(desc(Json::parse(page)["root"]), HasSubstr(std::to_string(rewards->welcomeGift) + " coins"))
      << "pages/welcome_gift.json: Desc";
}

TEST(LaunchAndMenuFiles, EveryDinosaurHasAPrice) {
  std::string error;
  const auto shipped = LoadDinosaurPrices((kGameAssets / "dinosaurs.json").string(), error);
  ASSERT_TRUE(shipped) << error;
  ASSERT_EQ(shipped->size(), kDinosaurCount);
  EXPECT_EQ((*shipped)[1], 2000);

  const EditedAssets unpriced("dinosaurs.json", [](Json& d) { d["dinosaurs"][3].erase("price"); });
  EXPECT_FALSE(LoadDinosaurPrices(unpriced.path(), error));
  EXPECT_EQ(error, unpriced.path() + ": dinosaurs[3] (\"Raptor\"): has no \"price\"");
  const EditedAssets negative("dinosaurs.json", [](Json& d) { d["dinosaurs"][5]["price"] = -50; });
  EXPECT_FALSE(LoadDinosaurPrices(negative.path(), error));
  EXPECT_THAT(error, HasSubstr("dinosaurs[5] (\"Spino\"): \"price\" is not a whole number of coins, 0 or more"));
}

// --- the scheduler's rewarded-video stand-in ------------------------------------------------------

class VideoStandIn : public ::testing::Test {
 protected:
  VideoStandIn() {
    PlayerPrefs::Use(store.get());
    // Not a first launch, and not the start-up scene: the scheduler only waits.
    PlayerPrefs::SetString(AdManager::kWelcomeGiftKey, "true");
    ads = engine.CreateObject("Ads")->AddComponent<AdManager>();
  }
  ~VideoStandIn() override { PlayerPrefs::Use(nullptr); }
  /// Asks for a video whose outcome is appended to `heard` under `name`.
  void Ask(const std::string& name) {
    ads->ShowRewardVideoWithCallback([this, name](bool rewarded) { heard.push_back(name + (rewarded ? "+" : "-")); });
  }

  std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
  Engine engine;
  AdManager* ads = nullptr;
  std::vector<std::string> heard;
};

TEST_F(VideoStandIn, AnUnansweredRequestHearsNotRewardedOnTheNextFrameOnce) {
  Ask("menu");
  EXPECT_TRUE(heard.empty());
  engine.Frame(1.0 / 60);
  EXPECT_THAT(heard, ElementsAre("menu-"));
  engine.RunFrames(3);
  EXPECT_THAT(heard, ElementsAre("menu-"));
}

TEST_F(VideoStandIn, AnOutcomeReportedFirstWinsAndALaterRequestReplacesAnEarlierOne) {
  Ask("first");
  ads->VideoWatchedSuccessfully(true);
  engine.RunFrames(2);
  EXPECT_THAT(heard, ElementsAre("first+"));

  // Only the latest receiver hears, in the frame after the request.
  Ask("replaced");
  Ask("second");
  engine.Frame(1.0 / 60);
  EXPECT_THAT(heard, ElementsAre("first+", "second-"));
}

}  // namespace
}  // namespace ds
