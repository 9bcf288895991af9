// The level's rules: the target table of the twenty city levels, the countdown and how a level
// ends, collision scoring, and the pause. A small level is built by hand: the controller, the
// target table, the countdown and the interface controller with labels and four board rows, the
// mission preview, the floating score text, and the dinosaur with its scorer.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "level/CityTaskScript.h"
#include "level/DinoCollider.h"
#include "level/DinoController.h"
#include "level/GamePlayScript.h"
#include "level/GameTimerHandler.h"
#include "level/HitReceiver.h"
#include "level/PlayArea.h"
#include "level/register_level_types.h"
#include "menu/LevelMissionpage.h"
#include "menu/Levelcompletepage.h"
#include "menu/MenuScript.h"
#include "menu/Text_Up.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/player_prefs.h"
#include "platform/prefs_store.h"
#include "platform/reflect.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "scenes/level_page_hooks.h"
#include "state/MyGameprefs.h"

namespace ds {
namespace {

// Opening colour tag of the clock text. The clock test joins it with the time and a closing tag,
// so the whole string is compared, not just the digits.
const char* const kRed = "<color=#FF0000FF>";

// The preview page's icon field of each category, also used as the icon's sprite name.
struct Category {
  // Name of the integer field on CityTaskScript that holds how many are required. It is looked up
  // by string through the type registry.
  const char* count;
  // Name of the CityTaskScript field that refers to the board row showing this target.
  const char* tick;
  const char* icon;
};
// The keys are labels used by the table test. The values must match the registered field names
// letter for letter, because a name that is not found makes the test fail, not the build.
const std::map<std::string, Category> kCategories{
    {"people", {"Count_People", "TickObj_People", "People_image"}},
    {"stags", {"Count_Stag", "TickObj_Stag", "Stag_image"}},
    {"zebras", {"Count_Zebra", "TickObj_Zebra", "Zebra_image"}},
    {"parasaurolophus", {"Count_Prasaaurolophs", "TickObj_Prasaaurolophs", "dino_image"}},
    {"oil tankers", {"Count_OilTankers", "TickObj_OilTankers", "oilTank_image"}},
    {"damage", {"Count_damage", "TickObj_damage", "Hydrant_image"}},
    {"trees", {"Count_Tree", "TickObj_Tree", "Tree_image"}},
    {"boats", {"Count_Boats", "TickObj_Boat", "Boat_image"}},
    {"bus stations", {"Count_Busstation", "TickObj_Busstation", "busstation_image"}},
    {"sheep", {"Count_Sheep", "TickObj_Sheep", "sheep_image"}},
    {"school items", {"Count_schoolStuff", "TickObj_schoolStuff", "school_image"}},
    {"fans", {"Count_fan", "TickObj_fan", "fan_image"}},
    {"vehicles", {"Count_Vehicles", "TickObj_Vehicles", "vehicle_image"}},
    {"electric boxes", {"Count_ElectrcBox", "TickObj_ElectrcBox", "ElectrcBox_image"}},
    {"bears", {"Count_Bear", "TickObj_Bear", "bear_image"}},
    {"cows", {"Count_Cow", "TickObj_Cow", "cow_image"}},
    {"street lights", {"Count_StreetLight", "TickObj_StreetLight", "StreetLight_image"}},
};
// Each name serves both as the field of CityTaskScript and as the key of the marker map in the
// table test. BunkRadars is in no level's expected set, so its marker has to stay hidden
// throughout.
const char* const kMarkerLists[] = {"GenartorRadars", "BunkRadars", "FanRadars",   "stagRadars", "ZebraRadars",
                                    "SheepRadars",    "DinoRadars", "BearRadars", "CowRadars"};

// Reads a field by name through reflection. A missing field is recorded as a failure and yields an
// empty Value, so the test goes on and reports the remaining checks too.
Value FieldOf(Component* c, const std::string& name) {
  const TypeInfo* type = TypeRegistry::Find(c->TypeName());
  const FieldInfo* field = type ? type->Field(name) : nullptr;
  if (!field) ADD_FAILURE() << c->TypeName() << " has no field " << name;
  return field ? field->get(c) : Value();
}

// Gives -1 when the value is not a number. An absent field therefore cannot pass for the 0 that is
// expected of targets a level does not use.
int IntField(Component* c, const std::string& name) {
  Value v = FieldOf(c, name);
  return v.isNumber() ? static_cast<int>(v.number()) : -1;
}

// Gives null both for an empty reference and for a value that holds no object pointer.
GameObject* ObjectField(Component* c, const std::string& name) {
  Value v = FieldOf(c, name);
  auto* o = std::get_if<GameObject*>(&v.v);
  return o ? *o : nullptr;
}

// A debug line exactly this text was written (a fragment test would also match longer lines).
bool Logged(const std::string& line) {
  for (const LogLine& l : LogCapture::Lines())
    if (l.text == line) return true;
  return false;
}

// Each call adds a further source to the object, so one object can carry several sounds. The tests
// tell them apart by the returned pointers and their play counts.
AudioSource* AddSound(GameObject* o, const std::string& clip) {
  auto* s = o->AddComponent<AudioSource>();
  s->clip = AudioClip{clip, 1};
  return s;
}

Text* AddLabel(GameObject* o, const std::string& text = "") {
  auto* t = o->AddComponent<Text>();
  t->text = text;
  return t;
}

// Fixture shared by all tests here. SetUp builds the level but starts nothing; a test then calls
// StartLevel, or runs the first frame and the single steps itself when it needs to look between
// them.
class LevelRules : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterLevelTypes();
    WireLevelPages();  // the level speaks to its pages through the scene set-up's hooks
    TypeRegistry::Register<AdManager>();
    TypeRegistry::Register<LevelMissionpage>();
    PlayerPrefs::Use(prefs.get());
    // These are static members and outlive the fixture. Left over from an earlier test, a true
    // completion flag would end the next level as soon as its countdown looked at it.
    DinoCollider::Is_LeveComplete = false;
    DinoCollider::DamageScore = 0;
    // One text per board row, four in all.
    MenuScript::TaskTextt.assign(4, "");
    LogCapture::Clear();

    // The scope lasts until SetUp returns, so the whole level is built inside it. The components
    // start in the first frame that a test runs.
    Engine::BuildScope scope(engine);
    GameObject* level = engine.CreateObject("Level");
    area = level->AddComponent<PlayArea>();
    table = level->AddComponent<CityTaskScript>();
    timer = level->AddComponent<GameTimerHandler>();
    board = level->AddComponent<GamePlayScript>();

    area->Text_TargetCount = AddLabel(engine.CreateObject("TargetLabel"));
    area->PausePage = engine.CreateObject("PausePage");
    area->PausePage->SetActive(false);
    // The play area is given the text inside the box, not the box. The box is the object switched
    // off here, so the text's own active flag stays set while it is hidden.
    GameObject* popUp = engine.CreateObject("TimeUpBox");
    area->PopUpLevelFail = engine.CreateObject("TimeUpText", popUp);
    popUp->SetActive(false);
    area->LevelFailPage = engine.CreateObject("LevelFailPage");
    area->LevelFailPage->SetActive(false);
    area->Sound_LevelComp = AddSound(level, "complete1");
    area->Sound_LevelComp2 = AddSound(level, "complete2");
    area->Sound_LevelFail = AddSound(level, "timeout");
    area->Sound_LevelFail2 = AddSound(level, "failpage");

    timer->Obj = level;
    timer->TimerTxt = AddLabel(engine.CreateObject("Clock"));

    GameObject* boardObj = engine.CreateObject("MissionBoard");
    board->MissionBoardInPlayArea = boardObj;
    for (int i = 0; i < 4; ++i) {
      // The label must be the first child of its row, because RowText reads child 0.
      GameObject* row = engine.CreateObject("BoardRow" + std::to_string(i), boardObj);
      board->MissionsObj_ui.push_back(row->AddComponent<Image>());
      AddLabel(engine.CreateObject("RowText", row), "row " + std::to_string(i));
    }

    GameObject* previewObj = engine.CreateObject("MissionPreview");
    preview = previewObj->AddComponent<LevelMissionpage>();
    preview->MissionTime_txt = AddLabel(engine.CreateObject("MissionTime", previewObj));
    // Every icon field gets its own name as the sprite, so a list of sprites on the preview can be
    // compared directly with the icon names in the category table.
    for (const auto& [name, category] : kCategories) SetIcon(category.icon);

    GameObject* camera = engine.CreateObject("MainCamera");
    camera->tag = "MainCamera";
    camera->AddComponent<Camera>();
    camera->transform.localPosition = {0, 0, -20};
    // Template for the floating score texts. It stays inactive and keeps the name that
    // FloatingTexts searches for.
    GameObject* scoreText = engine.CreateObject("ScoreText");
    AddLabel(scoreText, "+0");
    scoreText->SetActive(false);
    engine.CreateObject("TextUp")->AddComponent<Text_Up>()->MainText2 = scoreText;

    GameObject* dino = engine.CreateObject("Dino");
    controller = dino->AddComponent<DinoController>();
    scorer = dino->AddComponent<DinoCollider>();
    scorer->Text_ScoreInGame = AddLabel(engine.CreateObject("DamageLabel"));
    scorer->Sound_Human = AddSound(dino, "scream");
    // Three different clips share the prefix "treefall", so a test can accept whichever of them a
    // tree is given.
    for (int i = 0; i < 3; ++i) scorer->Sound_Tree.push_back(AddSound(dino, "treefall" + std::to_string(i)));
    scorer->BloodPart = engine.CreateObject("Blood");
    scorer->BloodPart->SetActive(false);
  }
  // Detaches the global preferences from this fixture's store before the store is freed with the
  // other members.
  void TearDown() override { PlayerPrefs::Use(nullptr); }

  // Writes the icon through the field's registered setter. The fatal assertion leaves only this
  // helper, so SetUp carries on with the next icon after a failure.
  void SetIcon(const std::string& field) {
    const FieldInfo* f = TypeRegistry::Register<LevelMissionpage>().Field(field);
    ASSERT_TRUE(f && f->set);
    f->set(preview, Value(field));
  }

  // Sets the level up as the level scene does at its start, and starts play.
  void StartLevel(int level) {
    // The order matters: the level number must be stored before TaskIn, which chooses the targets
    // by it, and the board is filled from what TaskIn set. Play starts last, because the countdown
    // runs from removeMissionOut on.
    PlayerPrefs::SetInt(MyGameprefs::Current1Level, level);
    engine.Frame(1.0 / 60);  // the components start
    table->TaskIn();
    board->SetMissionData();
    area->removeMissionOut();
  }

  // Makes an object with two children, the first hidden and the second shown. A hit that reveals
  // the first or hides the second is then visible in their flags.
  GameObject* Tagged(const std::string& tag, bool withBody = false) {
    GameObject* o = engine.CreateObject(tag + "_obj");
    o->tag = tag;
    engine.CreateObject("first", o)->SetActive(false);
    engine.CreateObject("second", o);
    if (withBody) o->AddComponent<Rigidbody>();
    return o;
  }

  // Calls the collision handler directly, so scoring happens at once without a physics step. Only
  // the object touched is filled in; the other contact data keeps its defaults.
  void Hit(GameObject* o) {
    Collision contact;
    contact.gameObject = o;
    scorer->OnCollisionEnter(contact);
  }

  Text* RowText(int row) {
    GameObject* rowObj = board->MissionsObj_ui[static_cast<std::size_t>(row)]->gameObject();
    return rowObj->GetChild(0)->GetComponent<Text>();
  }
  // Counts objects by name and takes off one for the inactive template made in SetUp.
  int FloatingTexts() { return static_cast<int>(engine.FindAll("ScoreText").size()) - 1; }

  // Declared before the engine and so destroyed after it: the store is still there while the
  // engine takes its objects down.
  std::unique_ptr<PrefsStore> prefs = PrefsStore::OpenInMemory();
  Engine engine;
  // Borrowed pointers to components that live in the engine. SetUp fills them in, and they must
  // not be deleted here.
  PlayArea* area = nullptr;
  CityTaskScript* table = nullptr;
  GameTimerHandler* timer = nullptr;
  GamePlayScript* board = nullptr;
  LevelMissionpage* preview = nullptr;
  DinoController* controller = nullptr;
  DinoCollider* scorer = nullptr;
};

// --- the level table -----------------------------------------------------------------------

TEST_F(LevelRules, EveryLevelSetsItsTimeRowsCountsAndMarkers) {
  // The category is a key of the category table. The position in the list is the board row on
  // which the target is expected.
  struct Row {
    std::string category;
    int count;
  };
  struct Case {
    int level, time;
    std::vector<Row> rows;
    // The sum of the row counts, with a damage target counted as one whatever its amount. Level 3
    // has 3 tankers and 300 damage, giving 3 + 1 = 4; level 13 gives 10 + 10 + 10 + 1 = 31.
    int targetCount;
    std::set<std::string> markers;
  };
  // The markers are listed per level because they do not follow from the rows: level 2 asks for
  // stags and zebras and shows no markers, while level 8 asks for them and does.
  const std::vector<Case> cases{
      {1, 120, {{"people", 10}}, 10, {}},
      {2, 110, {{"stags", 2}, {"zebras", 2}, {"parasaurolophus", 1}}, 5, {}},
      {3, 180, {{"oil tankers", 3}, {"damage", 300}}, 4, {}},
      {4, 120, {{"oil tankers", 4}, {"damage", 500}}, 5, {}},
      {5, 120, {{"trees", 3}, {"boats", 2}, {"damage", 300}}, 6, {}},
      {6, 180, {{"bus stations", 5}, {"damage", 600}}, 6, {}},
      {7, 280, {{"oil tankers", 10}, {"damage", 800}}, 11, {}},
      {8, 200, {{"zebras", 5}, {"sheep", 5}, {"stags", 3}}, 13, {"ZebraRadars", "SheepRadars", "stagRadars"}},
      {9, 420, {{"school items", 5}, {"damage", 500}}, 6, {}},
      {10, 240, {{"oil tankers", 10}, {"fans", 10}, {"vehicles", 10}}, 30, {"FanRadars"}},
      {11, 400, {{"vehicles", 10}, {"people", 5}, {"electric boxes", 5}}, 20, {"GenartorRadars"}},
      {12, 360, {{"bus stations", 5}, {"vehicles", 15}, {"damage", 600}}, 21, {}},
      {13, 280, {{"oil tankers", 10}, {"vehicles", 10}, {"fans", 10}, {"damage", 800}}, 31, {"FanRadars"}},
      {14, 300, {{"sheep", 6}, {"zebras", 5}, {"bears", 5}, {"parasaurolophus", 5}}, 21,
       {"SheepRadars", "ZebraRadars", "BearRadars", "DinoRadars"}},
      {15, 180, {{"vehicles", 10}, {"boats", 10}, {"people", 10}}, 30, {}},
      {16, 240, {{"school items", 10}, {"people", 10}, {"damage", 1500}}, 21, {}},
      {17, 240, {{"oil tankers", 10}, {"fans", 10}, {"vehicles", 10}}, 30, {"FanRadars"}},
      {18, 300, {{"sheep", 10}, {"stags", 8}, {"cows", 5}, {"parasaurolophus", 5}}, 28,
       {"SheepRadars", "stagRadars", "CowRadars", "DinoRadars"}},
      {19, 440, {{"bus stations", 25}, {"street lights", 40}, {"damage", 3500}}, 66, {}},
      {20, 450, {{"sheep", 10}, {"stags", 10}, {"zebras", 5}, {"parasaurolophus", 7}}, 32,
       {"SheepRadars", "stagRadars", "ZebraRadars", "DinoRadars"}},
      // A save past the last level matches nothing: no targets and the initial 180 s.
      {21, 180, {}, 0, {}},
  };
  // Lets the shared components start before the first TaskIn, which writes to the timer, the
  // board's rows and the preview.
  engine.Frame(1.0 / 60);
  const TypeInfo* type = TypeRegistry::Find("CityTaskScript");
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    // A fresh target table and countdown per level, as each level load makes.
    GameObject* holder = engine.CreateObject("Targets" + std::to_string(c.level));
    auto* t = holder->AddComponent<CityTaskScript>();
    // The timer object is the same in every case, so it is put back to its initial 180 s. Without
    // this, level 21 would show the 450 s left by level 20.
    timer->mf_LevelCompleteTimer = 180;
    std::map<std::string, GameObject*> markers;
    // One hidden marker per list, so a marker found active afterwards was switched on by this
    // level's TaskIn.
    for (const char* list : kMarkerLists) {
      GameObject* m = engine.CreateObject(list + std::string("Marker"));
      m->SetActive(false);
      markers[list] = m;
    }
    t->GenartorRadars = {markers["GenartorRadars"]};
    t->BunkRadars = {markers["BunkRadars"]};
    t->FanRadars = {markers["FanRadars"]};
    t->stagRadars = {markers["stagRadars"]};
    t->ZebraRadars = {markers["ZebraRadars"]};
    t->SheepRadars = {markers["SheepRadars"]};
    t->DinoRadars = {markers["DinoRadars"]};
    t->BearRadars = {markers["BearRadars"]};
    t->CowRadars = {markers["CowRadars"]};
    PlayerPrefs::SetInt(MyGameprefs::Current1Level, c.level);
    // Filler that TaskIn has to replace in all four rows. Level 21 shows this best, where the
    // texts must end up empty and not merely untouched.
    MenuScript::TaskTextt.assign(4, "stale");

    t->TaskIn();

    EXPECT_EQ(t->CurrentLevel, c.level);
    // Exact comparison is fine here, since whole seconds of this size are represented exactly in a
    // float.
    EXPECT_EQ(timer->mf_LevelCompleteTimer, static_cast<float>(c.time));
    EXPECT_EQ(t->TargetCount, c.targetCount);
    EXPECT_EQ(area->Text_TargetCount->text, "Target   0 / " + std::to_string(c.targetCount));

    std::map<std::string, int> expectedCounts;
    std::vector<std::string> expectedIcons;
    std::map<std::string, GameObject*> expectedTicks;
    // Target i is tied to board row i. All four rows still exist, because this test does not call
    // SetMissionData, which removes the rows without text.
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      const Category& cat = kCategories.at(c.rows[i].category);
      expectedCounts[cat.count] = c.rows[i].count;
      expectedIcons.push_back(cat.icon);
      expectedTicks[cat.tick] = board->MissionsObj_ui[i]->gameObject();
    }
    // Walks the registered fields instead of the expected rows, so a count or row reference set
    // for a target that the level does not have is caught as well.
    for (const FieldInfo& f : type->fields) {
      if (f.name.rfind("Count_", 0) == 0) {
        const auto it = expectedCounts.find(f.name);
        EXPECT_EQ(IntField(t, f.name), it == expectedCounts.end() ? 0 : it->second) << f.name;
      }
      if (f.name.rfind("TickObj_", 0) == 0) {
        const auto it = expectedTicks.find(f.name);
        EXPECT_EQ(ObjectField(t, f.name), it == expectedTicks.end() ? nullptr : it->second) << f.name;
      }
    }
    // The preview is shared by the cases, so equality also shows that each level replaces the icon
    // list and does not add to it.
    EXPECT_EQ(preview->MyLevelMissionSprite, expectedIcons);

    // Collects the lists whose marker became active. Comparing whole sets finds both a missing
    // marker and one too many.
    std::set<std::string> shown;
    for (const auto& [list, marker] : markers)
      if (marker->activeSelf()) shown.insert(list);
    EXPECT_EQ(shown, c.markers);

    // For the twenty real levels the texts come from the menu's level data. Past them, the table's
    // own LevelTime is 0 although the countdown keeps its 180 s.
    if (c.level <= 20) {
      EXPECT_EQ(MenuScript::TaskTextt, MenuScript::LevelData(c.level)->MissionData);
    } else {
      EXPECT_EQ(t->LevelTime, 0);
      EXPECT_EQ(MenuScript::TaskTextt, std::vector<std::string>(4, ""));
    }
  }
}

// The limit is shown as minutes and seconds: 120 s is 02 : 00, and 450 s is 7 * 60 + 30, or 07 :
// 30. The second start must replace the first text.
TEST_F(LevelRules, PreviewShowsTheTimeLimitInRed) {
  StartLevel(1);
  EXPECT_EQ(preview->MissionTime_txt->text, "Complete the Targets with in  <color=#FF0000FF> 02 : 00</color> minutes");
  StartLevel(20);  // 450 s
  EXPECT_EQ(preview->MissionTime_txt->text, "Complete the Targets with in  <color=#FF0000FF> 07 : 30</color> minutes");
}

// Level 3 uses two of the four rows. The list keeps its four entries, and the references to the
// two removed rows test as false.
TEST_F(LevelRules, BoardRowsWithoutTextAreRemovedAndTheOthersTakeTheirIcons) {
  StartLevel(3);  // oil tankers, damage
  engine.Frame(1.0 / 60);
  EXPECT_EQ(board->MissionsObj_ui[0]->sprite, "oilTank_image");
  EXPECT_EQ(board->MissionsObj_ui[1]->sprite, "Hydrant_image");
  EXPECT_EQ(RowText(0)->text, "Crush 3 oil tankers");
  EXPECT_FALSE(board->MissionsObj_ui[2]);
  EXPECT_FALSE(board->MissionsObj_ui[3]);
}

// The board swaps by itself, without a level being started. The frame counts are chosen to land
// just before or just after each change.
TEST_F(LevelRules, MissionBoardShowsForFiveSecondsAndHidesForTen) {
  GameObject* b = board->MissionBoardInPlayArea.get();
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(board->MissionsOped);
  engine.RunFrames(60);
  EXPECT_FLOAT_EQ(b->transform.localPosition.y, 150);
  // Brings the total to 1 + 60 + 242 = 303 frames, just past the 300 that make 5 s.
  engine.RunFrames(4 * 60 + 2);  // 5 s after the start
  EXPECT_FALSE(board->MissionsOped);
  // Gives the board a second to slide, as after opening: 150 is its height when shown and 18 when
  // hidden.
  engine.RunFrames(60);
  EXPECT_FLOAT_EQ(b->transform.localPosition.y, 18);
  // Now 303 + 60 + 536 = 899 frames have run, one short of the 900 that make 5 s shown plus 10 s
  // hidden. The next four frames cross that mark.
  engine.RunFrames(9 * 60 - 4);
  EXPECT_FALSE(board->MissionsOped);
  engine.RunFrames(4);  // 10 s hidden
  EXPECT_TRUE(board->MissionsOped);
}

TEST_F(LevelRules, FullScreenMapStopsTimeAndZoomsOutUntilClosed) {
  GameObject* holder = engine.CreateObject("MapHolder");
  GameObject* mapCam = engine.CreateObject("MinimapCamera", holder);
  auto* cam = mapCam->AddComponent<Camera>();
  auto* inner = engine.CreateObject("MinimapCamera2", mapCam)->AddComponent<Camera>();
  auto* big = engine.CreateObject("Ref1")->AddComponent<Camera>();
  auto* small = engine.CreateObject("Ref2")->AddComponent<Camera>();
  // The two masks have no bit in common, so the mask found on the minimap camera shows which
  // reference camera it was copied from.
  big->cullingMask = 0b1010;
  small->cullingMask = 0b0101;
  board->MinmapCam = mapCam;
  board->RefMiniMap1 = big;
  board->RefMiniMap2 = small;
  board->DinoArrow = engine.CreateObject("DinoArrow");
  board->LegendMapObj = engine.CreateObject("LegendMap");
  board->LegendMapObj->SetActive(false);
  engine.Frame(1.0 / 60);

  // The press is simulated by handing over an object with the button's name. Its effects are
  // checked without running a frame, so they must happen inside the call and not depend on time,
  // which is now stopped.
  board->ButtonClicks(engine.CreateObject("miniMap_btn"));
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(board->LegendMapObj->activeSelf());
  EXPECT_EQ(cam->orthographicSize, 300);
  EXPECT_EQ(inner->orthographicSize, 300);
  EXPECT_EQ(cam->cullingMask, 0b1010);
  EXPECT_EQ(board->DinoArrow->transform.localScale, Vector3(3, 3, 3));
  // While the map is open the camera is detached from its holder, so it no longer moves along with
  // it.
  EXPECT_EQ(mapCam->parent(), nullptr);

  // The close button is built under the legend map, the page it closes.
  GameObject* close = engine.CreateObject("closeBtnPause", board->LegendMapObj.get());
  board->ButtonClicks(close);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(board->LegendMapObj->activeSelf());
  EXPECT_EQ(cam->orthographicSize, 50);
  EXPECT_EQ(inner->orthographicSize, 50);
  EXPECT_EQ(cam->cullingMask, 0b0101);
  EXPECT_EQ(board->DinoArrow->transform.localScale, Vec3::one);
  EXPECT_EQ(mapCam->transform.localPosition, Vector3(0, 800, 0));
}

// --- the countdown -------------------------------------------------------------------------

TEST_F(LevelRules, ClockShowsMinutesAndSecondsAndTurnsRedForTheLastFive) {
  // The remaining time is rounded up to whole seconds, so 61.5 shows as 01 : 02 and 0.3 as 00 :
  // 01. The colour starts at exactly 5: a remaining 5.2 still shows an uncoloured 00 : 06.
  const struct {
    float remaining;
    std::string text;
  } cases[] = {
      {120, "02 : 00"},
      {61.5f, "01 : 02"},
      {5.2f, "00 : 06"},
      {5.0f, std::string(kRed) + "00 : 05</color>"},
      {0.3f, std::string(kRed) + "00 : 01</color>"},
      {0, std::string(kRed) + "00 : 00</color>"},
  };
  engine.Frame(1.0 / 60);
  for (const auto& c : cases) {
    timer->mf_LevelCompleteTimer = c.remaining;  // not started: the clock shows without counting
    // Called directly and not through a frame, so each case is one refresh of the text.
    timer->Update();
    EXPECT_EQ(timer->TimerTxt->text, c.text) << c.remaining << " s left";
  }
}

TEST_F(LevelRules, ClockRunsOnlyOncePlayHasStartedAndStopsWhenTheCounterIsFull) {
  PlayerPrefs::SetInt(MyGameprefs::Current1Level, 1);
  engine.Frame(1.0 / 60);
  // Takes the steps of StartLevel one by one, to look at the clock between setting the targets and
  // starting play.
  table->TaskIn();
  engine.RunFrames(60);
  EXPECT_FLOAT_EQ(timer->mf_LevelCompleteTimer, 120);
  area->removeMissionOut();
  engine.RunFrames(60);
  EXPECT_NEAR(timer->mf_LevelCompleteTimer, 119, 1e-3);
  // Fills the counter by hand, without hits. The tolerance of 0.02 s below leaves room for one
  // more frame, about 0.017 s, to be counted before the clock stops.
  table->TargetCountDone = table->TargetCount;
  engine.RunFrames(60);
  EXPECT_TRUE(timer->tempLevelComplete);
  EXPECT_NEAR(timer->mf_LevelCompleteTimer, 119, 0.02);
}

TEST_F(LevelRules, CompletionInTheFrameTimeRunsOutWins) {
  StartLevel(4);
  PlayerPrefs::SetInt(MyGameprefs::LevelScore, 40);
  PlayerPrefs::SetInt(MyGameprefs::TotalScore, 100);
  // Less than one frame of 1/60 s, about 0.0167 s, so the next frame takes the clock past zero
  // while the completion flag is already up.
  timer->mf_LevelCompleteTimer = 0.01f;
  DinoCollider::Is_LeveComplete = true;
  engine.Frame(1.0 / 60);
  // The spelling in these texts is that of the log lines and has to match them.
  EXPECT_TRUE(LogCapture::Contains("check complete...  true ::: "));
  EXPECT_TRUE(LogCapture::Contains("complte? "));
  EXPECT_FALSE(Logged("fail"));
  EXPECT_TRUE(timer->Is_Temp1);
  EXPECT_FALSE(timer->Is_LevelFail);
  // The level's 40 points are added to the stored total of 100 as the level completes.
  EXPECT_EQ(PlayerPrefs::GetInt(MyGameprefs::TotalScore), 140);
  engine.RunFrames(30);
  EXPECT_FALSE(Logged("fail"));
}

TEST_F(LevelRules, CompletionWithTimeLeftIsNotFollowedByAFailAtZero) {
  StartLevel(4);  // a damage target: the counter never fills, so the clock keeps running
  // The 240 frames below last 4 s, so the clock crosses zero about a second before the end. The
  // check that it is not above zero proves that the moment was reached.
  timer->mf_LevelCompleteTimer = 3;
  DinoCollider::Is_LeveComplete = true;
  engine.RunFrames(240);
  EXPECT_LE(timer->mf_LevelCompleteTimer, 0);
  EXPECT_TRUE(LogCapture::Contains("check complete..."));
  EXPECT_FALSE(Logged("fail"));
  EXPECT_FALSE(area->TimeOutPopUp()->activeSelf());
}

TEST_F(LevelRules, TimeOutThenALaterCompletionWaitsForTheContinueWhichGivesExactlySixtySeconds) {
  StartLevel(20);  // 450 s: the continue gives 60 s whatever the level started with
  // Runs out within the next frame, with no completion raised, so the level fails.
  timer->mf_LevelCompleteTimer = 0.01f;
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(Logged("fail"));
  EXPECT_TRUE(timer->Is_LevelFail);
  EXPECT_TRUE(area->TimeOutPopUp()->activeSelf());
  EXPECT_EQ(area->Sound_LevelFail->playCount, 1);

  DinoCollider::Is_LeveComplete = true;  // met after the time ran out: not acted on
  engine.RunFrames(10);
  EXPECT_FALSE(LogCapture::Contains("check complete"));

  // Lowered before the continue, or the next frame would complete the level instead of counting
  // down.
  DinoCollider::Is_LeveComplete = false;
  timer->watchVideoContinue();
  EXPECT_FALSE(area->TimeOutPopUp()->activeSelf());
  EXPECT_FALSE(timer->Is_LevelFail);
  EXPECT_FALSE(timer->Is_Temp1);
  engine.Frame(1.0 / 60);
  // One frame has already been taken off, leaving about 59.98 s, which rounds up to 60.
  EXPECT_EQ(timer->TimerTxt->text, "01 : 00");
  // The first failure is still in the log and would satisfy or spoil the checks that follow.
  LogCapture::Clear();
  // With the frame above, about 59.02 s of the 60 are used up. The two further seconds then pass
  // the end, which rules out a continue of much less or much more than a minute.
  engine.RunFrames(59 * 60);
  EXPECT_FALSE(Logged("fail"));
  engine.RunFrames(2 * 60);
  EXPECT_TRUE(Logged("fail"));

  // A completion raised while failed is acted on in the frame after a continue.
  DinoCollider::Is_LeveComplete = true;
  engine.RunFrames(5);
  EXPECT_FALSE(LogCapture::Contains("check complete"));
  timer->watchVideoContinue();
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(LogCapture::Contains("check complete"));
}

// --- collision scoring ---------------------------------------------------------------------

TEST_F(LevelRules, EachTagScoresCountsRetagsAndPushes) {
  // One hit on a new object. The counter names a field of the scorer, not of the target table, and
  // the last two values are defaults that most rows leave alone.
  struct Case {
    std::string tag;
    bool hadBody;
    int points;
    std::string counter;  // empty: none
    bool floating;
    std::string tagAfter;
    bool bodyAfter;
    bool activeAfter = true;
    bool frozenY = false;
  };
  // Points, counter and floating text are independent of each other: WoodFench scores and floats
  // without a counter, while MailBox counts as a boat without floating. Dumpster is the one
  // scoring row that gets another tag and no body.
  const std::vector<Case> cases{
      {"Hydrant", false, 5, "Count_Hydrant", true, "SecondHit", true},
      {"Hydrant", true, 0, "", false, "Hydrant", true},  // a body-free row does not score a body
      {"ElectroPole", false, 10, "Count_Electricpole", true, "SecondHit", true},
      {"WoodFench", false, 2, "", true, "SecondHit", true},
      {"StreetLight", false, 10, "Count_Streetlight", true, "SecondHit", true},
      {"MailBox", false, 2, "Count_Boats", false, "SecondHit", true},
      {"Tree_Palm", false, 5, "Count_Tree", true, "SecondHit", true},
      {"Tree_Big", false, 7, "Count_Tree", true, "SecondHit", true},
      {"Tree_Tall", false, 8, "Count_Tree", true, "SecondHit", true},
      {"Tree_Fat", false, 2, "", true, "SecondHit", true},
      {"Home_Container", false, 50, "Count_HouserTrailer", true, "SecondHit", true},
      {"Dumpster", false, 60, "Count_Dumpster", true, "Finish", false},
      {"GarbageCan", false, 3, "", false, "SecondHit", true},
      {"GarbageBag", false, 3, "", false, "SecondHit", true},
      {"Electric_Boxes", false, 35, "Count_ElectroBox", true, "SecondHit", true},
      {"RoadBarrier", false, 3, "", false, "SecondHit", true},
      {"Chair_Wood", false, 3, "", false, "SecondHit", true},
      {"Bench", false, 4, "", false, "SecondHit", true},
      {"Box_Paper", false, 3, "", false, "SecondHit", true},
      {"Fench_Iron", false, 5, "", false, "SecondHit", true},
      {"House", false, 0, "", false, "SecondHit", true},
      {"Vehicle", false, 30, "Count_Vehicles", true, "SecondHit", true},
      {"boat", false, 30, "Count_Boats", true, "SecondHit", true, true, true},
      {"schoolAsset", false, 30, "Count_schoolStuff", true, "SecondHit", true, true, true},
      {"busstation", false, 60, "Count_Busstation", true, "SecondHit", true},
      {"OilTanker", false, 60, "Count_OilTankers", true, "SecondHit", true},
      {"Fan", false, 50, "Count_fan", true, "SecondHit", true},
      {"People", false, 50, "Count_People", true, "SecondHit", true, false},
      {"dessertObjects", false, 10, "", false, "SecondHit", true},
      {"Stag", true, 50, "Count_Stag", true, "SecondHit", true},  // animals score with a body too
      {"Zebra", false, 50, "Count_Zebra", true, "SecondHit", true},
      {"Sheep", false, 50, "Count_Sheep", true, "SecondHit", true},
      {"DinoChild2", false, 200, "Count_Prasaaurolophs", true, "SecondHit", true},
      {"DinoChild1", true, 150, "Count_Apatosaurus", true, "SecondHit", true},
      {"Bear", false, 150, "Count_Bear", true, "SecondHit", true},
      {"Cow", false, 100, "Count_Cow", true, "SecondHit", true},
      {"SecondHit", false, 0, "", false, "SecondHit", true},
      {"SecondHit", true, 0, "", false, "SecondHit", true},
      {"Untagged", false, 0, "", false, "Untagged", false},
  };
  StartLevel(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag + (c.hadBody ? " with a body" : ""));
    GameObject* o = Tagged(c.tag, c.hadBody);
    // Score, counters and texts run on through the cases, so each is compared by its change.
    // Count_Tree, for instance, is raised by three different rows.
    const int score = scorer->ScoreInGame;
    const int counter = c.counter.empty() ? 0 : IntField(scorer, c.counter);
    const int texts = FloatingTexts();
    Hit(o);
    EXPECT_EQ(scorer->ScoreInGame - score, c.points);
    if (!c.counter.empty()) {
      EXPECT_EQ(IntField(scorer, c.counter) - counter, 1);
    }
    EXPECT_EQ(FloatingTexts() - texts, c.floating ? 1 : 0);
    EXPECT_EQ(o->tag, c.tagAfter);
    Rigidbody* body = o->GetComponent<Rigidbody>();
    EXPECT_EQ(body != nullptr, c.bodyAfter);
    EXPECT_EQ(o->activeSelf(), c.activeAfter);
    if (body) {
      EXPECT_EQ((body->constraints & RigidbodyConstraints::FreezePositionY) != 0, c.frozenY);
    }
    // The stored score is compared only after a hit that scored or gave the object a body. The
    // other hits do not have to write it.
    if (c.points > 0 || c.bodyAfter != c.hadBody) {
      EXPECT_EQ(PlayerPrefs::GetInt(MyGameprefs::LevelScore), scorer->ScoreInGame);
    }
  }
  EXPECT_EQ(scorer->Text_ScoreInGame->text, "Damage   " + std::to_string(scorer->ScoreInGame));
}

TEST_F(LevelRules, HitsShowAndHideTheObjectsParts) {
  StartLevel(1);
  // The parts start as hidden and shown. Two true values mean that the first was revealed, true
  // and false that they were swapped, and two false values that the second was hidden.
  const struct {
    std::string tag;
    bool first, second;
  } cases[] = {{"Home_Container", true, true}, {"Dumpster", true, false}, {"Electric_Boxes", true, false},
               {"Vehicle", true, true},        {"Fan", false, false},     {"OilTanker", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    GameObject* o = Tagged(c.tag);
    Hit(o);
    EXPECT_EQ(o->GetChild(0)->activeSelf(), c.first);
    EXPECT_EQ(o->GetChild(1)->activeSelf(), c.second);
  }
  // A separate car, because the objects of the loop have no animator. The hit must switch the
  // animator off.
  GameObject* car = Tagged("Vehicle");
  auto* animator = car->AddComponent<Animator>();
  Hit(car);
  EXPECT_FALSE(animator->enabled());

  GameObject* palm = Tagged("Tree_Palm");
  Hit(palm);
  // The object was made without a sound source, so the one found here was given to the tree by the
  // hit. The assertion must be fatal because the pointer is used right after it.
  auto* fall = palm->GetComponent<AudioSource>();
  ASSERT_NE(fall, nullptr);
  EXPECT_EQ(fall->clip.name.rfind("treefall", 0), 0u);
  EXPECT_TRUE(fall->isPlaying());
}

// Stands in for the world's people, animals and vehicles: what it heard of a hit, and how far the
// scoring had got by then (points added, not yet re-tagged or pushed).
class VictimProbe final : public Component, public HitReceiver {
  DS_COMPONENT(VictimProbe)
 public:
  struct Heard {
    HitReaction reaction;
    std::string tagThen;
    int scoreThen;
    // Lets whole lists be compared, so an extra or repeated notice fails as well as a missing one.
    bool operator==(const Heard&) const = default;
  };
  std::vector<Heard> heard;
  void OnDinosaurHit(HitReaction reaction) override {
    // Takes the tag and score at the moment of the call. The score is -1 when no scorer is
    // registered, which cannot be mistaken for points.
    heard.push_back({reaction, gameObject()->tag, DinoCollider::myScript ? DinoCollider::myScript->ScoreInGame : -1});
  }
};

// An unchanged tag together with an already raised score pins the notice to the gap between those
// two steps. The tanker and the hydrant score too, yet send no notice.
TEST_F(LevelRules, VictimsHearOfTheirHitBetweenThePointsAndThePush) {
  StartLevel(1);
  using R = HitReaction;
  using Heard = VictimProbe::Heard;
  const struct {
    std::string tag;
    std::vector<Heard> heard;  // with the score before the hit at 0
  } cases[] = {
      {"People", {{R::PersonDied, "People", 50}}}, {"Stag", {{R::AnimalDied, "Stag", 50}}},
      {"Vehicle", {{R::Halted, "Vehicle", 30}}},   {"boat", {{R::Halted, "boat", 30}}},
      {"schoolAsset", {{R::Halted, "schoolAsset", 30}}},
      {"OilTanker", {}},                           {"Hydrant", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    // Puts the recorded score back to this hit's points alone. Without it, the stag after the
    // person would report 50 + 50 = 100.
    scorer->ScoreInGame = 0;
    GameObject* o = Tagged(c.tag);
    auto* probe = o->AddComponent<VictimProbe>();
    Hit(o);
    EXPECT_EQ(probe->heard, c.heard);
  }
}

TEST_F(LevelRules, HydrantHitTwiceWithinThreeSecondsScoresOnceThenIsPushedWithSixty) {
  StartLevel(1);
  GameObject* hydrant = Tagged("Hydrant");
  // The push takes its direction and strength from this vector, so it is set before the hit.
  controller->DinoMovement = {2, 0, 0};
  Hit(hydrant);
  EXPECT_EQ(scorer->ScoreInGame, 5);
  EXPECT_TRUE(LogCapture::Contains("Count  Hydrant : 1"));
  engine.Frame(1.0 / 60);
  // Force 100 along the movement (2, 0, 0) for one step: dv = F dt / m.
  EXPECT_NEAR(hydrant->GetComponent<Rigidbody>()->velocity.x, 200.0 / 60, 1e-3);

  // About one second after the hit the object still has its temporary body, and the second contact
  // adds neither points nor a floating text.
  engine.RunFrames(60);
  Hit(hydrant);
  EXPECT_EQ(scorer->ScoreInGame, 5);
  EXPECT_EQ(FloatingTexts(), 1);

  // Together 1 + 60 + 125 = 186 frames since the first hit, past the 180 that make 3 s.
  engine.RunFrames(2 * 60 + 5);  // the body given for the push is gone after 3 s
  ASSERT_EQ(hydrant->GetComponent<Rigidbody>(), nullptr);
  EXPECT_EQ(hydrant->tag, "SecondHit");
  // A new direction, so the velocity along z can only come from this push: force 60 for 1/60 s on
  // a body of mass 1 gives 1.
  controller->DinoMovement = {0, 0, 1};
  Hit(hydrant);
  EXPECT_EQ(scorer->ScoreInGame, 5);
  Rigidbody* body = hydrant->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  engine.Frame(1.0 / 60);
  EXPECT_NEAR(body->velocity.z, 60.0 / 60, 1e-3);
  EXPECT_EQ(FloatingTexts(), 1);
}

TEST_F(LevelRules, TemporaryBodyTimerOutlivesAnObjectDestroyedMeanwhile) {
  StartLevel(1);
  // Both objects are hit in the same frame, so their bodies are due for removal at practically the
  // same time and one dead entry must not hold up the other.
  GameObject* gone = Tagged("Hydrant");
  GameObject* kept = Tagged("Bench");
  Hit(gone);
  Hit(kept);
  engine.Destroy(gone);
  engine.RunFrames(3 * 60 + 5);  // the dead object's timer comes due first and must be skipped
  EXPECT_EQ(kept->GetComponent<Rigidbody>(), nullptr);
  EXPECT_EQ(kept->tag, "SecondHit");
}

// Mailboxes and boats share one counter, so one of each fills the requirement of 2. The boats are
// on row 1, after the trees on row 0.
TEST_F(LevelRules, MailboxAdvancesTheBoatRow) {
  StartLevel(5);  // trees 3, boats 2, damage 300
  Hit(Tagged("MailBox"));
  EXPECT_EQ(scorer->Counter(TargetKind::Boats), 1);
  EXPECT_EQ(table->TargetCountDone, 1);
  EXPECT_EQ(RowText(1)->text, "Sink 2 boats: 1/2");
  Hit(Tagged("boat"));
  EXPECT_EQ(RowText(1)->text, "Task Completed");
  EXPECT_EQ(RowText(1)->color, (Color{0, 1, 0, 1}));
  // The 6 is 3 trees + 2 boats + 1 for the damage target.
  EXPECT_EQ(area->Text_TargetCount->text, "Target   2 / 6");
}

// A damage target is one of the 5 in the total but is not added to the number done. The level
// therefore completes at 4 / 5, through the completion flag and not through a full counter.
TEST_F(LevelRules, LevelFourTankersThenDamageCompleteWithTheCounterOneShort) {
  StartLevel(4);  // oil tankers 4, damage 500
  for (int k = 1; k <= 4; ++k) {
    Hit(Tagged("OilTanker"));
    EXPECT_EQ(scorer->ScoreInGame, 60 * k);
    EXPECT_EQ(area->Text_TargetCount->text, "Target   " + std::to_string(k) + " / 5");
    EXPECT_EQ(RowText(0)->text, k < 4 ? "Crush 4 oil tankers: " + std::to_string(k) + "/4" : "Task Completed");
    EXPECT_EQ(RowText(1)->text, "Cause 500 damage  " + std::to_string(60 * k));
  }
  EXPECT_TRUE(LogCapture::Contains("oilll "));
  // Eight tankers make 8 * 60 = 480 points, still below the 500 needed, so the level stays open
  // although the tanker target is met.
  for (int k = 5; k <= 8; ++k) Hit(Tagged("OilTanker"));  // beyond the requirement: score only
  EXPECT_EQ(scorer->ScoreInGame, 480);
  EXPECT_EQ(table->TargetCountDone, 4);
  EXPECT_FALSE(DinoCollider::Is_LeveComplete);

  // Vehicles are no target of this level, but their 30 points count as damage: 480 + 30 = 510,
  // which passes 500.
  Hit(Tagged("Vehicle"));
  EXPECT_TRUE(DinoCollider::Is_LeveComplete);
  EXPECT_EQ(DinoCollider::DamageScore, 510);
  EXPECT_TRUE(LogCapture::Contains("Level Complete 510"));
  // The damage row ends with a small "c" in "completed", unlike the rows that count objects.
  EXPECT_EQ(RowText(1)->text, "Task completed");
  EXPECT_EQ(area->Text_TargetCount->text, "Target   4 / 5");
  EXPECT_EQ(PlayerPrefs::GetInt(MyGameprefs::LevelScore), 510);
}

TEST_F(LevelRules, TenthPersonCompletesLevelOneOnThatContact) {
  StartLevel(1);
  GameObject* person = nullptr;
  for (int k = 1; k <= 10; ++k) {
    // Checked before each hit, so the flag must rise on the tenth contact and not earlier.
    EXPECT_FALSE(DinoCollider::Is_LeveComplete) << "before person " << k;
    person = Tagged("People");
    // Gives the person an animator, so the trigger and the root motion set by the hit can be read
    // afterwards.
    person->AddComponent<Animator>();
    Hit(person);
  }
  EXPECT_TRUE(DinoCollider::Is_LeveComplete);
  EXPECT_EQ(RowText(0)->text, "Task Completed");
  EXPECT_EQ(area->Text_TargetCount->text, "Target   10 / 10");

  // The person falls (trigger, root motion), bleeds and is hidden with the blood.
  auto* animator = person->GetComponent<Animator>();
  EXPECT_TRUE(animator->IsTriggerSet("DieAnim"));
  EXPECT_TRUE(animator->applyRootMotion);
  EXPECT_FALSE(person->activeSelf());
  ASSERT_TRUE(scorer->BloodClone);
  // The blood is a copy hung under the person at its origin, so hiding the person hides it too
  // although its own flag is active. The template itself stays inactive.
  EXPECT_EQ(scorer->BloodClone->parent(), person);
  EXPECT_EQ(scorer->BloodClone->transform.localPosition, Vec3::zero);
  EXPECT_TRUE(scorer->BloodClone->activeSelf());
  EXPECT_EQ(scorer->Sound_Human->playCount, 10);

  // The counter is full, so the clock stops and the countdown completes the level.
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(timer->Is_Temp1);
  EXPECT_TRUE(LogCapture::Contains("check complete"));
}

TEST_F(LevelRules, LevelCompleteSequenceUnlocksAndReportsTheBalanceAfterTheReward) {
  // SetUp makes no ad manager, so one is added here for the report to reach.
  engine.CreateObject("Ads")->AddComponent<AdManager>();
  GameObject* page = engine.CreateObject("LevelCompletePage");
  page->SetActive(false);
  page->AddComponent<Levelcompletepage>();
  area->LevelCompletePage = page;
  // The highest unlocked level equals the level played, the case in which completing it unlocks
  // the next one.
  PlayerPrefs::SetInt(MyGameprefs::UnLckLevels1, 5);
  PlayerPrefs::SetInt(MyGameprefs::Coinns, 1000);
  StartLevel(5);
  DinoCollider::DamageScore = 301;

  area->LevelCompleteIn();
  EXPECT_TRUE(LogCapture::Contains("complte? 301"));
  // The page opens after about 2 s, or 120 frames: it is still closed at 119 and open at 121.
  engine.RunFrames(119);
  EXPECT_FALSE(page->activeSelf());
  engine.RunFrames(2);
  EXPECT_TRUE(page->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt(MyGameprefs::UnLckLevels1), 6);
  EXPECT_EQ(area->Sound_LevelComp->playCount, 1);
  EXPECT_EQ(area->Sound_LevelComp2->playCount, 1);
  // The page is already open here, but the report follows about half a second later, within the
  // next 31 frames.
  EXPECT_FALSE(LogCapture::Contains("AdManager.RunActions(4,"));
  engine.RunFrames(31);
  // The last number is the stored 1000 coins plus a reward of 1650, so the reward has to be in the
  // balance before the report is sent.
  EXPECT_TRUE(LogCapture::Contains("AdManager.RunActions(4, 5, 2650) called"));
}

// Level 2 is below the stored unlock of 4, which must not drop to 3. The method is called
// directly, without the delay that LevelCompleteIn puts before it.
TEST_F(LevelRules, CompletingALowerLevelLeavesTheUnlockAlone) {
  PlayerPrefs::SetInt(MyGameprefs::UnLckLevels1, 4);
  StartLevel(2);
  area->showComplete();
  EXPECT_EQ(PlayerPrefs::GetInt(MyGameprefs::UnLckLevels1), 4);
}

// --- pause ---------------------------------------------------------------------------------

TEST_F(LevelRules, PauseStopsTimeAfterOneSecondAndAnEarlyResumeDoesNotFreezeTheGame) {
  StartLevel(1);
  area->PauseClick();
  EXPECT_TRUE(area->PausePage->activeSelf());
  // Half a second after the press the page is already open while time still runs.
  engine.RunFrames(30);
  EXPECT_EQ(Time::timeScale(), 1);
  area->PauseOut();
  EXPECT_FALSE(area->PausePage->activeSelf());
  // With the 30 frames above, 120 have passed since the press, well beyond the second after which
  // the stop would have come.
  engine.RunFrames(90);
  EXPECT_EQ(Time::timeScale(), 1) << "the stop pending from the pause press fired after the resume";

  area->PauseClick();
  // One frame past the full second, this time without a resume in between.
  engine.RunFrames(61);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(area->PausePage->activeSelf());
  area->PauseOut();
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(LevelRules, GivingUpOnTheTimeOutOpensTheFailPage) {
  StartLevel(1);
  // Shorter than one frame, so the next frame fails the level and opens the time-out box.
  timer->mf_LevelCompleteTimer = 0.01f;
  engine.Frame(1.0 / 60);
  // The button is built under the time-out box, the page it belongs to.
  GameObject* giveUp = engine.CreateObject("retryLevel", area->TimeOutPopUp());
  LogCapture::Clear();
  board->ButtonClicks(giveUp);
  // Giving up leaves the level failed, unlike the continue, which clears this flag.
  EXPECT_TRUE(timer->Is_LevelFail);
  EXPECT_FALSE(area->TimeOutPopUp()->activeSelf());
  EXPECT_TRUE(area->LevelFailPage->activeSelf());
  EXPECT_EQ(area->Sound_LevelFail2->playCount, 1);
  // The call to the ads comes about half a second after the press, or 30 frames: not yet at 29,
  // done by 31. With no ad manager in this level, the log line is the trace that the call was
  // made.
  engine.RunFrames(29);
  EXPECT_FALSE(Logged("AdManager missing: RunActions skipped"));
  engine.RunFrames(2);
  EXPECT_TRUE(Logged("AdManager missing: RunActions skipped"));
}

}  // namespace
}  // namespace ds
