// The level scene's pages and the small shared components: level table, result pages, mission
// preview, page entry animation, loading, sound, help and frame-rate display.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "ads/register_ads_types.h"
#include "level/CityTaskScript.h"
#include "level/DinoCollider.h"
#include "level/GameTimerHandler.h"
#include "level/PlayArea.h"
#include "menu/FPSDisplay.h"
#include "menu/HelpPopUp.h"
#include "menu/InfoBoxFail.h"
#include "menu/LevelFailPage.h"
#include "menu/LevelMissionpage.h"
#include "menu/Levelcompletepage.h"
#include "menu/Loading_RS.h"
#include "menu/MenuScript.h"
#include "menu/PageEntryAnimation.h"
#include "menu/Sound_RS.h"
#include "menu/register_menu_types.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/prefs_store.h"
#include "platform/ui.h"

namespace ds {
namespace {

// Fixture for the tests below: a private in-memory preference store, an engine with no scene
// content of its own, and helpers that build just the objects a page needs. The pages also talk
// through static members, which outlive a test, so those are put back both before and after each
// one.
class MenuPages : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterMenuTypes();
    RegisterAdsTypes();
    // PlayerPrefs gets a raw pointer while the fixture keeps ownership, so TearDown has to detach
    // it before the store is destroyed with the fixture.
    PlayerPrefs::Use(store.get());
    ResetStatics();
    LogCapture::Clear();
  }
  void TearDown() override {
    PlayerPrefs::Use(nullptr);
    ResetStatics();
  }
  // Restores the static state these pages share. A test that needs another value sets it after
  // SetUp; a test that loops over cases and leaves a flag changed has to call this again itself.
  static void ResetStatics() {
    MenuScript::ComingForLevels = false;
    // Four empty texts, one for each row of the mission preview.
    MenuScript::TaskTextt.assign(4, "");
    Loading_RS::levelName = "Menu";
    DinoCollider::DamageScore = 0;
    DinoCollider::Is_LeveComplete = false;
    Sound_RS::Sound = false;
    HelpPopUp::_popUpshown = false;
    HelpPopUp::_helpIsDisplayed = false;
    AudioListener::volume = 1;
  }

  /// The level scene's target set-up, playing `level`.
  CityTaskScript* PlayLevel(int level) {
    // The level is saved before the component is added, so code that reads the preference on
    // start-up already finds it, and is then also written on the component for code that asks the
    // component.
    PlayerPrefs::SetInt("CurrentThemeLevelC", level);
    auto* task = engine.CreateObject("CityTask")->AddComponent<CityTaskScript>();
    task->CurrentLevel = level;
    return task;
  }
  Ref<Text> Label(const std::string& name, GameObject* parent) {
    return engine.CreateObject(name, parent)->AddComponent<Text>();
  }
  // A bare object is enough for a button: the tests hand it straight to ButtonClicks and tell the
  // buttons apart by object name. The parent matters only where a handler acts on what surrounds
  // the button.
  GameObject* Button(const std::string& name, GameObject* page) { return engine.CreateObject(name, page); }

  /// Registers the scenes a page may load, counting how often each is built.
  void RegisterScenes() {
    // The build step only counts, so a scene opened this way stays empty and nothing in it loads a
    // further scene. That is why tests can stop at "Loading" and see it as the active scene. The
    // name is copied into the lambda because the loop variable is gone by the time a scene is
    // built.
    for (const char* name : {"Loading", "Menu", "GamePlay"})
      engine.RegisterScene(name, static_cast<int>(builds.size()), [this, n = std::string(name)](Engine&) { ++builds[n]; });
  }

  // Declaration order matters: members are destroyed in reverse, so the engine, whose scene
  // callbacks write to `builds`, goes first and the store last.
  std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
  std::map<std::string, int> builds;
  Engine engine;
};

// --- level table ----------------------------------------------------------------------------

TEST_F(MenuPages, ShippedLevelTableHasTwentyLevelsAndNoReadPastItsEnd) {
  const auto& table = MenuScript::LevelTable();
  ASSERT_EQ(table.size(), 20u);
  for (const auto& level : table) {
    EXPECT_FALSE(level.lvlimage.empty());
    // Four entries even for a level with fewer targets; the unused ones are empty strings, and the
    // preview drops their rows.
    EXPECT_EQ(level.MissionData.size(), 4u);
  }
  // Levels count from 1 and the table from 0, so level 20 is entry 19. The values just outside, 0
  // and 21, must give null instead of an entry.
  EXPECT_EQ(MenuScript::LevelData(1), &table[0]);
  EXPECT_EQ(MenuScript::LevelData(20), &table[19]);
  EXPECT_EQ(MenuScript::LevelData(21), nullptr);
  EXPECT_EQ(MenuScript::LevelData(0), nullptr);
}

// --- level complete page --------------------------------------------------------------------

struct CompletePage {
  Levelcompletepage* page;
  GameObject* root;
};

class CompletePageTest : public MenuPages {
 protected:
  /// The page, shown at once (it pays when shown).
  CompletePage Show() {
    // The labels are attached while the scope is open, so they are in place when the page pays.
    // Callers read the texts and the balance right after this returns, with no frame run in
    // between, so the coins and damage score must be set beforehand.
    Engine::BuildScope scope(engine);
    GameObject* root = engine.CreateObject("LevelCompletePage");
    auto* page = root->AddComponent<Levelcompletepage>();
    page->LevelScore = Label("LevelScore", root);
    page->RewardCoins = Label("RewardCoins", root);
    page->Coinsearned = Label("Coinsearned", root);
    page->CoinsTxt = Label("CoinsTxt", root);
    return {page, root};
  }
};

TEST_F(CompletePageTest, PaysLevelRewardAndHalfTheDamageRoundedToEven) {
  struct Case {
    int level, damageScore, balance;
    int damage, levelReward, total;
  };
  for (const Case& c : {Case{4, 250, 1000, 125, 1200, 1325}, Case{4, 1, 0, 0, 1200, 1200},
                        Case{4, 3, 0, 2, 1200, 1202}, Case{1, 5, 7, 2, 300, 302}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " damage " + std::to_string(c.damageScore));
    PlayerPrefs::SetInt("coins", c.balance);
    PlayLevel(c.level);
    DinoCollider::DamageScore = c.damageScore;
    DinoCollider::Is_LeveComplete = true;

    auto [page, root] = Show();
    EXPECT_EQ(page->LevelScore->text, "Damage Reward   " + std::to_string(c.damage));
    EXPECT_EQ(page->RewardCoins->text, "Level Reward    " + std::to_string(c.levelReward));
    EXPECT_EQ(page->Coinsearned->text, "Coins Earned    " + std::to_string(c.total));
    EXPECT_EQ(page->TotalEarned, c.total);
    EXPECT_EQ(page->myCoins, c.balance + c.total);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), c.balance + c.total);
    EXPECT_EQ(page->CoinsTxt->text, std::to_string(c.balance + c.total));
    // The page uses up the damage score and the completed flag as it pays, so the next level
    // starts from zero and the same damage is not paid twice.
    EXPECT_EQ(DinoCollider::DamageScore, 0);
    EXPECT_FALSE(DinoCollider::Is_LeveComplete);
    EXPECT_EQ(Levelcompletepage::mee, page);
    // Both the page and the level's task object go before the next case, and the frame lets the
    // removal take effect; otherwise the next page would share the scene with the old ones.
    engine.Destroy(root);
    engine.Destroy(CityTaskScript::myScript->gameObject());
    engine.Frame(1.0 / 60);
  }
}

// Home and charaselect lead through "Loading" to the menu at each level tried. Nextlevel does the
// same at 19, but from 20 on there is no later level in the table, so it reloads "GamePlay"
// directly and leaves ComingForLevels false.
TEST_F(CompletePageTest, HomeAlwaysGoesBackToTheMenuAndNextlevelReplaysFromTwenty) {
  RegisterScenes();
  struct Case {
    int level;
    const char* button;
    const char* opens;  // scene built next
    bool comingForLevels;
  };
  for (const Case& c : {Case{19, "Home", "Loading", true}, Case{20, "Home", "Loading", true},
                        Case{21, "Home", "Loading", true}, Case{20, "charaselect", "Loading", true},
                        Case{19, "Nextlevel", "Loading", true}, Case{20, "Nextlevel", "GamePlay", false},
                        Case{21, "Nextlevel", "GamePlay", false}}) {
    SCOPED_TRACE(std::string(c.button) + " at level " + std::to_string(c.level));
    // Each case starts in a freshly built "GamePlay" scene. The statics are reset because the
    // previous case may have left ComingForLevels true, and the counts are cleared after the load
    // because that load is itself counted, while the Nextlevel cases expect exactly one build of
    // "GamePlay".
    engine.LoadScene("GamePlay");
    engine.ApplyPendingLoad();
    ResetStatics();
    builds.clear();
    LogCapture::Clear();
    PlayLevel(c.level);
    auto [page, root] = Show();

    page->ButtonClicks(Button(c.button, root));
    // A click only requests the load; the scene changes here, so the page and its button stay
    // alive until the handler has returned.
    engine.ApplyPendingLoad();
    EXPECT_EQ(engine.activeScene().name, c.opens);
    EXPECT_EQ(builds[c.opens], 1);
    EXPECT_EQ(MenuScript::ComingForLevels, c.comingForLevels);
    // "Loading" opens whichever scene this names, so the value shows that the menu comes after it.
    EXPECT_EQ(Loading_RS::levelName, "Menu");
    EXPECT_TRUE(LogCapture::Contains(c.button));
  }
}

TEST_F(CompletePageTest, VideoAndShareGoThroughTheSchedulerAndNeverCrashWithoutIt) {
  PlayerPrefs::SetInt("coins", 100);
  PlayLevel(3);
  auto [page, root] = Show();
  // Read after Show, because showing the page has already paid the level: 100 + 3 x 300 = 1000.
  // The checks below compare against this, so they see only what the video adds.
  const int paid = PlayerPrefs::GetInt("coins");

  page->ButtonClicks(Button("WatchVideo", root));
  page->ButtonClicks(Button("FBShareBtn", root));
  EXPECT_TRUE(LogCapture::Contains("AdManager missing: ShowRewardVideoWithCallback skipped"));
  EXPECT_TRUE(LogCapture::Contains("AdManager missing: FacebookShare skipped"));
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), paid);

  AdManager* ads = engine.CreateObject("AdManager")->AddComponent<AdManager>();
  page->ButtonClicks(Button("WatchVideo", root));
  // An unfinished video reports false and must leave the balance alone. The button is clicked
  // again afterwards to ask for a new video.
  ads->VideoWatchedSuccessfully(false);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), paid);

  // A score left over here shows two things: the video pays a flat 500 without adding half of the
  // 40, and the score is cleared as well.
  DinoCollider::DamageScore = 40;
  page->ButtonClicks(Button("WatchVideo", root));
  ads->VideoWatchedSuccessfully(true);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), paid + 500);
  EXPECT_EQ(page->CoinsTxt->text, std::to_string(paid + 500));
  EXPECT_EQ(DinoCollider::DamageScore, 0);
  // The receiver is used once.
  ads->VideoWatchedSuccessfully(true);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), paid + 500);
}

// --- level fail page and the time's-up box --------------------------------------------------

TEST_F(MenuPages, FailPagePaysOnlyForARewardedVideoAndRetryGoesToTheMenu) {
  // The reward is the same 500 coins as on the complete page, 70 + 500 = 570, but this page pays
  // nothing for the level itself. The video is requested again before the failed result, so that
  // result reaches a waiting receiver and 570 is not just the effect of nobody listening.
  RegisterScenes();
  AdManager* ads = engine.CreateObject("AdManager")->AddComponent<AdManager>();
  GameObject* root = engine.CreateObject("LevelFailPage");
  auto* page = root->AddComponent<LevelFailPage>();
  PlayerPrefs::SetInt("coins", 70);

  page->ButtonClicks(Button("WatchVideo", root));
  ads->VideoWatchedSuccessfully(true);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 570);
  page->ButtonClicks(Button("WatchVideo", root));
  ads->VideoWatchedSuccessfully(false);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 570);

  page->ButtonClicks(Button("Retrylevel", root));
  engine.ApplyPendingLoad();
  EXPECT_EQ(engine.activeScene().name, "Loading");
  // Retry does not restart the level directly: it goes through "Loading" to the menu, with the
  // flag set that marks the player as coming for the levels.
  EXPECT_TRUE(MenuScript::ComingForLevels);
  EXPECT_EQ(Loading_RS::levelName, "Menu");
}

// A rewarded video clears the failed state and puts 60 seconds on the expired timer; an unfinished
// one leaves the level failed. No frame runs, so the timer has not counted down when it is
// compared with 60.
TEST_F(MenuPages, TimesUpVideoGivesAnotherMinuteOnlyWhenRewarded) {
  AdManager* ads = engine.CreateObject("AdManager")->AddComponent<AdManager>();
  auto* timer = engine.CreateObject("Timer")->AddComponent<GameTimerHandler>();
  timer->mf_LevelCompleteTimer = 0;
  timer->Is_LevelFail = true;
  auto* box = engine.CreateObject("TimeUpBox")->AddComponent<InfoBoxFail>();

  box->WatchVideoClicked();
  ads->VideoWatchedSuccessfully(false);
  EXPECT_TRUE(timer->Is_LevelFail);
  box->WatchVideoClicked();
  ads->VideoWatchedSuccessfully(true);
  EXPECT_FALSE(timer->Is_LevelFail);
  EXPECT_FLOAT_EQ(timer->mf_LevelCompleteTimer, 60);
}

// --- mission preview ------------------------------------------------------------------------

class MissionPreviewTest : public MenuPages {
 protected:
  /// The preview with four rows (icon on the row, label as its first child), shown at once.
  LevelMissionpage* Show(std::size_t scaleEntries = 0) {
    // As on the complete page, rows and scale entries are filled in before the scope closes, so
    // the page finds them when it is shown. With the default of no scale entries, tests about the
    // rows need not build any.
    Engine::BuildScope scope(engine);
    root = engine.CreateObject("MissionPage");
    auto* page = root->AddComponent<LevelMissionpage>();
    for (int i = 0; i < 4; ++i) {
      GameObject* row = engine.CreateObject("Row" + std::to_string(i), root);
      row->AddComponent<Image>();
      Label("Text", row);
      page->MissionsObj_ui.emplace_back(row);
    }
    for (std::size_t i = 0; i < scaleEntries; ++i)
      page->scalefrom_obj.emplace_back(engine.CreateObject("Scale" + std::to_string(i), root));
    return page;
  }
  static std::string RowText(GameObject* row) { return row->GetChild(0)->GetComponent<Text>()->text; }
  GameObject* root = nullptr;
};

// Here the targets come from a MenuScript in the scene, with made-up levels. Level 2 must pick the
// second entry; the "x" of the first would show up if the level were used without subtracting one,
// or the wrong entry were taken.
TEST_F(MissionPreviewTest, RowsWithoutATargetLeaveThePageAndTheRestShowTheirIcons) {
  auto* menu = engine.CreateObject("Menu")->AddComponent<MenuScript>();
  menu->MissionsInLevel = {{"one", {"x", "", "", ""}}, {"two", {"Crush 3 oil tankers", "Cause 300 damage", "", ""}}};
  PlayLevel(2);
  LevelMissionpage* page = Show();
  page->MyLevelMissionSprite = {"oilTank", "damage"};
  // A copy of the references, so the test can still ask about each row whatever the page does with
  // its own list. A reference turns false once its object is destroyed, which the frame below
  // brings about.
  std::vector<Ref<GameObject>> rows = page->MissionsObj_ui;

  page->TasksinLevel(2);
  EXPECT_EQ(MenuScript::TaskTextt, (std::vector<std::string>{"Crush 3 oil tankers", "Cause 300 damage", "", ""}));
  engine.Frame(1.0 / 60);
  ASSERT_TRUE(rows[0] && rows[1]);
  EXPECT_FALSE(rows[2]);
  EXPECT_FALSE(rows[3]);
  EXPECT_EQ(RowText(rows[0].get()), "Crush 3 oil tankers");
  EXPECT_EQ(rows[0]->GetComponent<Image>()->sprite, "oilTank");
  EXPECT_EQ(rows[1]->GetComponent<Image>()->sprite, "damage");
  // Images are numbered from 0, so 1 is the second row, the last one with a target, and 2 would be
  // a row that was removed.
  EXPECT_TRUE(LogCapture::Contains("display image 1"));
  EXPECT_FALSE(LogCapture::Contains("display image 2"));
  // Filling the preview again skips the removed rows.
  page->CheckMissionStart();
  EXPECT_EQ(RowText(rows[1].get()), "Cause 300 damage");
}

TEST_F(MissionPreviewTest, LevelPastTheTableClearsEveryRowWithoutReadingPastTheEnd) {
  PlayLevel(21);
  LevelMissionpage* page = Show();
  // Set after Show so the old texts are still there when the level is looked up. They must be
  // blanked, not kept, or the rows would show another level's targets.
  MenuScript::TaskTextt = {"stale", "stale", "stale", "stale"};
  std::vector<Ref<GameObject>> rows = page->MissionsObj_ui;

  page->TasksinLevel(21);
  EXPECT_EQ(MenuScript::TaskTextt, (std::vector<std::string>(4, "")));
  EXPECT_TRUE(LogCapture::Contains("no targets for level 21"));
  engine.Frame(1.0 / 60);
  for (const auto& row : rows) EXPECT_FALSE(row);
}

// The page closes in both cases. With ShowControls at 0 the control panel opens and play waits;
// with 1 play starts at once and the panel stays shut.
TEST_F(MissionPreviewTest, ContinueStartsPlayOnlyOnceAControlLayoutWasChosen) {
  for (int showControls : {0, 1}) {
    SCOPED_TRACE("ShowControls " + std::to_string(showControls));
    PlayerPrefs::SetInt("ShowControls", showControls);
    auto* play = engine.CreateObject("PlayArea")->AddComponent<PlayArea>();
    play->ChangeControlsPanel = engine.CreateObject("ChangeControls");
    play->ChangeControlsPanel->SetActive(false);
    PlayLevel(3);
    LevelMissionpage* page = Show();

    page->ButtonClicks(Button("MissionContinue", root));
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(play->Is_GameStarted, showControls == 1);
    EXPECT_EQ(play->ChangeControlsPanel->activeSelf(), showControls == 0);
    engine.Destroy(play->gameObject());
    engine.Destroy(root);
    engine.Frame(1.0 / 60);
  }
}

TEST_F(MissionPreviewTest, CloseGoesBackToTheMenuAndHelpCloseHidesItsBox) {
  RegisterScenes();
  PlayLevel(3);
  LevelMissionpage* page = Show();
  GameObject* help = engine.CreateObject("HelpBox", root);
  // The button sits inside the help box, so only that box closes and the mission page around it
  // stays open.
  page->ButtonClicks(Button("closehelp", help));
  EXPECT_FALSE(help->activeSelf());
  EXPECT_TRUE(root->activeSelf());

  page->ButtonClicks(Button("Closemission", root));
  engine.ApplyPendingLoad();
  EXPECT_EQ(engine.activeScene().name, "Loading");
  EXPECT_TRUE(MenuScript::ComingForLevels);
  EXPECT_EQ(Loading_RS::levelName, "Menu");
}

// The sixth entry has index 5. Levels 1 and 2 hide it, level 3 keeps it, and a page with only five
// entries logs that there is nothing to hide instead of reading past the list.
TEST_F(MissionPreviewTest, FirstTwoLevelsHideTheSixthScaleEntry) {
  struct Case {
    int level;
    std::size_t entries;
    bool hidden;
  };
  for (const Case& c : {Case{1, 6, true}, Case{2, 6, true}, Case{3, 6, false}, Case{2, 5, false}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", " + std::to_string(c.entries) + " entries");
    // Without this, a message logged by an earlier case would still be found and could satisfy or
    // spoil the checks below.
    LogCapture::Clear();
    auto* task = PlayLevel(c.level);
    LevelMissionpage* page = Show(c.entries);
    for (std::size_t i = 0; i < c.entries; ++i)
      EXPECT_EQ(page->scalefrom_obj[i]->activeSelf(), !(c.hidden && i == 5)) << "entry " << i;
    EXPECT_TRUE(LogCapture::Contains("Loaded LEvel is::" + std::to_string(c.level)));
    EXPECT_EQ(LogCapture::Contains("no entry 5 to hide"), c.level <= 2 && c.entries < 6);
    EXPECT_EQ(LevelMissionpage::mee, page);
    engine.Destroy(root);
    engine.Destroy(task->gameObject());
    engine.Frame(1.0 / 60);
  }
}

// --- page entry animation -------------------------------------------------------------------

TEST_F(MenuPages, EntryDelaysFollowEachPagesOrderAndAbsentEntriesKeepTheirPlace) {
  auto obj = [this](const char* name) { return Ref<GameObject>(engine.CreateObject(name)); };
  struct Expect {
    const char* name;
    float delay;
    Ease ease = Ease::OutExpo;
  };
  // Compares by position, so the order of the plan counts as well as its delays. The ASSERT leaves
  // only this lambda when the sizes differ, which keeps the loop from reading past the shorter
  // list; the test then goes on with its next check.
  auto check = [](const PageEntryAnimation& a, PageKind kind, const std::vector<Expect>& want) {
    auto plan = a.Plan(kind);
    ASSERT_EQ(plan.size(), want.size());
    for (std::size_t i = 0; i < plan.size(); ++i) {
      EXPECT_EQ(plan[i].object->name, want[i].name);
      EXPECT_NEAR(plan[i].delay, want[i].delay, 1e-5) << want[i].name;
      EXPECT_EQ(plan[i].ease, want[i].ease) << want[i].name;
    }
  };

  PageEntryAnimation selection;
  selection.movefrom_obj = {obj("m0"), obj("m1"), obj("m2")};
  selection.fromLeft_obj = {obj("l0"), obj("l1")};
  // On this page one count runs on through both lists in steps of 0.1 s: three moved entries take
  // 0.8 to 1.0, so the first one from the left starts at 1.1.
  check(selection, PageKind::LevelSelectionPage, {{"m0", 0.8f}, {"m1", 0.9f}, {"m2", 1.0f}, {"l0", 1.1f}, {"l1", 1.2f}});

  selection.movefrom_obj[1] = nullptr;  // absent: no tween, but its delay slot is used up
  check(selection, PageKind::LevelSelectionPage, {{"m0", 0.8f}, {"m2", 1.0f}, {"l0", 1.1f}, {"l1", 1.2f}});

  PageEntryAnimation complete;
  complete.movefrom_obj = {obj("m0"), obj("m1")};
  complete.scalefrom_obj = {obj("s0"), obj("s1")};
  complete.fromLeft_obj = {obj("l0")};
  complete.fromDown_obj = {obj("d0")};
  complete.fromRight_obj = {obj("r0"), obj("r1")};
  // Growing entries carry on from the moved ones (0.1, 0.2, then 0.3, 0.4), while the side lists
  // start at times of their own, with 0.2 s between entries from the right.
  check(complete, PageKind::Levelcompletepage,
        {{"m0", 0.1f}, {"m1", 0.2f}, {"s0", 0.3f}, {"s1", 0.4f}, {"l0", 0.8f}, {"d0", 1.0f}, {"r0", 1.0f}, {"r1", 1.2f}});
  // The same lists on the menu page: growing entries now come after those from the left and are
  // the only ones eased with OutBack.
  check(complete, PageKind::Menupage,
        {{"m0", 1.0f}, {"m1", 1.1f}, {"l0", 1.2f}, {"s0", 1.4f, Ease::OutBack}, {"s1", 1.5f, Ease::OutBack},
         {"d0", 1.2f}, {"r0", 0.6f}, {"r1", 0.8f}});
  // The mission preview and the fail page grow nothing.
  check(complete, PageKind::LevelMissionpage,
        {{"m0", 0.1f}, {"m1", 0.2f}, {"l0", 0.8f}, {"d0", 0.5f}, {"r0", 1.0f}, {"r1", 1.2f}});
  check(complete, PageKind::LevelFailPage,
        {{"m0", 0.1f}, {"m1", 0.2f}, {"l0", 0.8f}, {"d0", 1.0f}, {"r0", 1.0f}, {"r1", 1.2f}});
}

TEST_F(MenuPages, EntryTweensStartAtTheirOffsetsAndEndWhereTheObjectsWere) {
  auto at = [this](const char* name, Vector3 p) {
    GameObject* o = engine.CreateObject(name);
    o->transform.localPosition = p;
    // A scale other than 1 shows that growing ends at the object's own size and not at a fixed
    // one.
    o->transform.localScale = Vector3(2, 2, 1);
    return o;
  };
  GameObject* above = at("above", {100, 200, 0});
  GameObject* left = at("left", {300, 400, 0});
  GameObject* grow = at("grow", {0, 0, 0});
  GameObject* below = at("below", {500, 600, 0});
  GameObject* right = at("right", {700, 50, 0});
  PageEntryAnimation a;
  a.val = 200;
  a.movefrom_obj = {above};
  a.fromLeft_obj = {left};
  a.scalefrom_obj = {grow};
  a.fromDown_obj = {below};
  a.fromRight_obj = {right};

  // Run moves the objects to their starting offsets at once, before any delay passes. With val at
  // 200, `above` starts at 200 + 200 = 400, `left` at 300 - 200 = 100 and `below` at 600 - 200 =
  // 400.
  a.Run(PageKind::LevelSelectionPage);
  EXPECT_FLOAT_EQ(above->transform.position().y, 400);
  EXPECT_FLOAT_EQ(left->transform.position().x, 100);
  EXPECT_EQ(grow->transform.localScale, Vec3::zero);
  EXPECT_FLOAT_EQ(below->transform.position().y, 400);
  EXPECT_FLOAT_EQ(right->transform.position().x, 1700);  // always 1000 to the right

  engine.RunFrames(45);  // 0.75 s: the first delay (0.8 s) is not over
  EXPECT_FLOAT_EQ(above->transform.position().y, 400);
  // 165 frames in all, 2.75 s, is long enough for each tween to finish. The comparisons are exact,
  // so a tween has to land on the resting value and not just near it.
  engine.RunFrames(120);
  EXPECT_EQ(above->transform.position(), Vector3(100, 200, 0));
  EXPECT_EQ(left->transform.position(), Vector3(300, 400, 0));
  EXPECT_EQ(grow->transform.localScale, Vector3(2, 2, 1));
  EXPECT_EQ(below->transform.position(), Vector3(500, 600, 0));
  EXPECT_EQ(right->transform.position(), Vector3(700, 50, 0));
}

TEST_F(MenuPages, PageShownAgainMidEntryStillEndsWhereItsElementsRest) {
  GameObject* title = engine.CreateObject("title");
  title->transform.localPosition = {100, 200, 0};
  GameObject* badge = engine.CreateObject("badge");
  badge->transform.localScale = Vector3(2, 2, 1);
  PageEntryAnimation a;
  a.val = 200;
  a.movefrom_obj = {title};
  a.scalefrom_obj = {badge};

  a.Run(PageKind::LevelSelectionPage);
  engine.RunFrames(54);  // 0.9 s: both tweens are under way
  // The second run finds the title still above its place and the badge not fully grown. If it took
  // those values as the resting ones, the page would drift a little further each time it was
  // reopened; it has to end at the original position and scale.
  a.Run(PageKind::LevelSelectionPage);
  engine.RunFrames(120);
  EXPECT_EQ(title->transform.position(), Vector3(100, 200, 0));
  EXPECT_EQ(badge->transform.localScale, Vector3(2, 2, 1));
}

// --- loading, sound, help, frame rate -------------------------------------------------------

TEST_F(MenuPages, LoadingOpensItsTargetOnceAvailableAndFallsBackToTheMenuForAnUnknownName) {
  RegisterScenes();
  // Registered again with a builder that creates the loader, since the version from RegisterScenes
  // is empty and would never move on.
  engine.RegisterScene("Loading", 9, [this](Engine& e) {
    ++builds["Loading"];
    e.CreateObject("Loader")->AddComponent<Loading_RS>();
  });

  Loading_RS::levelName = "GamePlay";
  engine.LoadScene("Loading");
  // A few frames are needed: one scene change brings up "Loading", and its loader then has to
  // request and reach the second one.
  engine.RunFrames(5);
  EXPECT_EQ(engine.activeScene().name, "GamePlay");
  EXPECT_EQ(builds["GamePlay"], 1);
  EXPECT_TRUE(LogCapture::Contains("GamePlay"));

  // An unregistered name must not strand the player on the loading scene: the problem is logged
  // and the menu opens instead.
  Loading_RS::levelName = "Nowhere";
  engine.LoadScene("Loading");
  engine.RunFrames(5);
  EXPECT_EQ(engine.activeScene().name, "Menu");
  EXPECT_TRUE(LogCapture::Contains("no scene named \"Nowhere\""));
}

TEST_F(MenuPages, SoundToggleSwitchesVolumeAndANewToggleTurnsSoundBackOn) {
  auto toggle = [this] {
    auto* s = engine.CreateObject("SoundBtn")->AddComponent<Sound_RS>();
    s->mytxt = Label("Caption", s->gameObject());
    return s;
  };
  // The flag starts false from the fixture, so the first frame of the component is what turns
  // sound on.
  Sound_RS* first = toggle();
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(Sound_RS::Sound);
  EXPECT_EQ(first->mytxt->text, "Sound on");

  first->BtnClick();
  EXPECT_FALSE(Sound_RS::Sound);
  EXPECT_EQ(first->mytxt->text, "Sound off");
  EXPECT_EQ(AudioListener::volume, 0);

  // The flag and the volume are static, so the mute from the first button is still in force here.
  // A new button does not keep it: its first frame sets both back to on.
  Sound_RS* second = toggle();  // as in a newly loaded scene
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(Sound_RS::Sound);
  EXPECT_EQ(second->mytxt->text, "Sound on");
  EXPECT_EQ(AudioListener::volume, 1);
  second->BtnClick();
  second->BtnClick();
  EXPECT_TRUE(Sound_RS::Sound);
}

TEST_F(MenuPages, HelpShowsInLevelOneOncePerRun) {
  InputSystem& input = InputSystem::Ensure(engine);
  struct Panels {
    GameObject* help;
    GameObject* mission;
  };
  // Builds one level start and runs a frame, in which the component decides between the help and
  // the mission panel. Both panels are assigned before that frame, with help hidden and mission
  // visible, so a start that shows no help leaves them unchanged.
  auto start = [this](int level) {
    PlayLevel(level);
    auto* help = engine.CreateObject("Help")->AddComponent<HelpPopUp>();
    help->MyHelpUi = engine.CreateObject("HelpUi");
    help->MyHelpUi->SetActive(false);
    help->MissionUi = engine.CreateObject("MissionUi");
    engine.Frame(1.0 / 60);
    return Panels{help->MyHelpUi.get(), help->MissionUi.get()};
  };

  // Level 2 comes first to show that it does not use up the single showing: the flag stays false
  // and level 1 still gets its help.
  Panels two = start(2);
  EXPECT_FALSE(two.help->activeSelf());
  EXPECT_FALSE(HelpPopUp::_popUpshown);

  Panels first = start(1);
  EXPECT_TRUE(first.help->activeSelf());
  EXPECT_FALSE(first.mission->activeSelf());
  EXPECT_TRUE(HelpPopUp::_helpIsDisplayed);
  // Pressing the pointer anywhere ends the state of help being displayed; no button is involved.
  input.SetPointer({10, 10}, true);
  engine.Frame(1.0 / 60);
  EXPECT_FALSE(HelpPopUp::_helpIsDisplayed);

  // The static flag set by the first showing survives into this new component, so level 1 now goes
  // straight to the mission panel.
  Panels again = start(1);
  EXPECT_FALSE(again.help->activeSelf());
  EXPECT_TRUE(again.mission->activeSelf());
}

TEST_F(MenuPages, FrameRateDisplaySettlesOnRealFrameTime) {
  auto* fps = engine.CreateObject("Fps")->AddComponent<FPSDisplay>();
  fps->Fpstxtt = Label("FpsText", fps->gameObject());
  engine.SetTimeScale(0);  // a paused game still shows its real frame rate
  // The frames are 1/30 s of real time, and 200 of them give the displayed value time to settle:
  // 1000 / 30 = 33.3 ms. Using scaled time would give zero here.
  engine.RunFrames(200, 1.0 / 30);
  EXPECT_EQ(fps->Fpstxtt->text, "33.3 ms (30 fps)");
}

}  // namespace
}  // namespace ds
