// Page files: a good page builds the tree it describes and its controls reach their operations
// through the real tap path; a handler finds its component when it fires; a broken file is refused
// with one error naming the file and the element, and a scene whose page file is broken builds
// nothing at all.
#include "platform/page_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/prefs_store.h"
#include "platform/ui.h"
#include "scenes/game_scenes.h"
#include "state/MyGameprefs.h"

namespace ds {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// DINOSTOMP_TEST_DIR is a macro the build has to define; the fixture folders and the game's asset
// folder are both located relative to it.
const std::string kFixtures = std::string(DINOSTOMP_TEST_DIR) + "/fixtures";

// Journals the calls pages make to it.
class PageProbe final : public Component {
  DS_COMPONENT(PageProbe)
 public:
  // Registered below as the type's current instance. It is static and does not own the component,
  // so whoever sets it must put it back to null before the engine holding that component goes.
  static inline PageProbe* current = nullptr;
  std::vector<std::string> calls;

  void Pressed(GameObject* pressed) { calls.push_back("Pressed " + pressed->name); }
  void Released() { calls.push_back("Released"); }
  void Set(int on) { calls.push_back("Set " + std::to_string(on)); }
  // Takes a number, a text and an object, so one operation covers the three argument types the
  // page files below pass. The label is dereferenced, so the handler must hand over a real object.
  void Add(int n, std::string how, GameObject* label) {
    calls.push_back("Add " + std::to_string(n) + " " + how + " " + label->name);
  }

  // Instance gets the address of the pointer, not its value, so a probe made current after
  // registration can still be found. The order of the Op calls shows in the refusal of an unknown
  // operation, which lists "Pressed, Released, Set, Add".
  static void Reflect(TypeBuilder<PageProbe>& t) {
    t.Instance("current", &current);
    t.Op("Pressed", &PageProbe::Pressed).Op("Released", &PageProbe::Released).Op("Set", &PageProbe::Set);
    t.Op("Add", &PageProbe::Add);
  }
};

// Keeps the text of lines at Error level and drops the other levels. The capture holds whatever
// was logged since the last Clear, so a test clears it just before the step it wants to judge.
std::vector<std::string> ErrorLines() {
  std::vector<std::string> out;
  for (const LogLine& line : LogCapture::Lines())
    if (line.level == LogLevel::Error) out.push_back(line.text);
  return out;
}

// Direct children in sibling order, inactive ones included: Secret is listed under the canvas
// although it is built inactive.
std::vector<std::string> ChildNames(const GameObject* o) {
  std::vector<std::string> out;
  for (const GameObject* child : o->children()) out.push_back(child->name);
  return out;
}

// A tap takes two frames, one with the pointer down and one with it up, because the input is
// handled when a frame runs. The centre is worked out once, so press and release land on the same
// point even if the first frame moves the object. The object must have a screen centre, since the
// optional is dereferenced unchecked.
void Tap(Engine& engine, GameObject* o) {
  InputSystem& input = *engine.GetSystem<InputSystem>();
  const Vector2 at = *ScreenCentreOf(*o);
  input.SetPointer(at, true);
  engine.Frame(1.0 / 60);
  input.SetPointer(at, false);
  engine.Frame(1.0 / 60);
}

class PageFileTest : public ::testing::Test {
 protected:
  // The probe type has to be registered before a page naming it is read, because reading refuses
  // handlers of unregistered types. Clearing the log comes last, so that nothing from the set-up
  // counts as a test's error.
  PageFileTest() {
    TypeRegistry::Register<PageProbe>();
    EventSystem::Ensure(engine);
    LogCapture::Clear();
  }
  // By now the asset source, a local of the test body, is gone, so the pointer to it is dropped
  // here. The engine is a member and is destroyed after this body, so the current probe is
  // forgotten while its component still exists.
  ~PageFileTest() override {
    Assets::Use(nullptr);
    PageProbe::current = nullptr;
  }
  Engine engine;
};

// Three stages on one page: the built tree is compared with what the file describes, the controls
// are tapped to see which calls arrive, and last come look-ups that must fail.
TEST_F(PageFileTest, GoodPageBuildsItsTreeAndItsControlsReachTheirOperations) {
  const FolderAssets fixtures(kFixtures + "/page_files");
  Assets::Use(&fixtures);
  std::string error;
  // The list declares up front which names the test will look up, each with the kind it must have.
  // A name may be a bare one or a path from the root, as with SampleCanvas/Secret, which also
  // leaves the kind out. AddCaption is the label made for the Add button's caption and can be
  // asked for like a written element.
  const std::optional<PageFile> file = PageFile::Read("sample.json",
                                                      {{"Panel", PageElementKind::Image},
                                                       {"Title", PageElementKind::Label},
                                                       {"AddCaption", PageElementKind::Label},
                                                       {"Mode", PageElementKind::Toggle},
                                                       {"SampleCanvas/Secret"},
                                                       {"Beep", PageElementKind::Sound}},
                                                      error);
  // Has to be an ASSERT: the next line dereferences the optional, and the error text says why the
  // file was refused.
  ASSERT_TRUE(file) << error;
  const Page page = file->Build(engine);

  GameObject* root = page.root();
  EXPECT_EQ(root->GetComponent<Canvas>()->sortingOrder, 3);
  EXPECT_THAT(ChildNames(root), ElementsAre("Panel", "Secret", "Beep"));
  GameObject* panel = page.Get("Panel");
  EXPECT_THAT(ChildNames(panel), ElementsAre("Title", "Go", "Add", "Mode", "Pad"));
  EXPECT_EQ(panel->GetComponent<Image>()->sprite, "panel");
  EXPECT_EQ(panel->GetComponent<Image>()->color.ToHex(), "#102030FF");

  const Text* title = page.Get<Text>("Title");
  EXPECT_EQ(title->text, "Hello");
  EXPECT_EQ(title->fontSize, 44);
  EXPECT_EQ(title->color.ToHex(), "#FF0000FF");
  EXPECT_FALSE(title->raycastTarget);
  EXPECT_EQ(title->PageRect(), (Rect{440, 525, 400, 50}));

  // Captions are labels of the control's size, named after it, ahead of its other children.
  GameObject* go = panel->GetChild(1);
  // The last two numbers, 200 by 80, are the button's size, which its caption is checked against
  // below.
  EXPECT_EQ(go->GetComponent<Button>()->PageRect(), (Rect{390, 260, 200, 80}));
  const Text* goCaption = go->GetChild(0)->GetComponent<Text>();
  EXPECT_EQ(go->GetChild(0)->name, "GoCaption");
  EXPECT_EQ(goCaption->text, "Go");
  EXPECT_EQ(goCaption->fontSize, 30);
  EXPECT_EQ(goCaption->size, Vector2(200, 80));
  EXPECT_EQ(page.Get<Text>("AddCaption")->fontSize, 20);

  // The toggle starts on, so the single tap further down turns it off and the probe hears "Set 0".
  EXPECT_TRUE(page.Get<Toggle>("Mode")->isOn());
  EXPECT_FALSE(page.Get("SampleCanvas/Secret")->activeSelf());
  EXPECT_EQ(page.Get<AudioSource>("Beep")->clip.name, "beep");
  EXPECT_FLOAT_EQ(page.Get<AudioSource>("Beep")->clip.length, 0.5f);
  // Elements are grouped by their entry motion: Title alone under one, the Go and Add buttons in
  // sibling order under another. A motion that no element uses gives an empty list and logs no
  // error.
  EXPECT_EQ(page.Entry(EntryMotion::movefrom), (std::vector<Ref<GameObject>>{title->gameObject()}));
  EXPECT_EQ(page.Entry(EntryMotion::fromDown), (std::vector<Ref<GameObject>>{go, panel->GetChild(2)}));
  EXPECT_TRUE(page.Entry(EntryMotion::fromLeft).empty());
  EXPECT_TRUE(ErrorLines().empty());

  // The probe sits on the panel, an ancestor of every control.
  auto* probe = panel->AddComponent<PageProbe>();
  Tap(engine, go);
  Tap(engine, panel->GetChild(2));
  Tap(engine, page.Get("Mode"));
  Tap(engine, panel->GetChild(4));
  // Go passes the pressed object, Add passes the 2, "twice" and Title set in the file, and Mode
  // passes its new state as 0. Pad gives two entries for one tap, Pressed in the frame with the
  // pointer down and Released in the frame with it up.
  EXPECT_THAT(probe->calls, ElementsAre("Pressed Go", "Add 2 twice Title", "Set 0", "Pressed Pad", "Released"));
  EXPECT_TRUE(ErrorLines().empty());

  // Only the names given when reading are answered, and a look-up for the wrong part says so.
  EXPECT_EQ(page.Get("Go"), nullptr);
  // Title was declared, but as a label, so asking for its Button gives null. Each failed look-up
  // logs one error line, and the lines checked below stand in the order of the two look-ups.
  EXPECT_EQ(page.Get<Button>("Title"), nullptr);
  const std::string described = fixtures.Describe("sample.json");
  EXPECT_THAT(ErrorLines(), ElementsAre(StartsWith(described + ": \"Go\" was not among the names"),
                                        described + ": Title has no Button"));
}

// The search for a handler's component goes from the element and its ancestors to the current
// instance, then to the sole live one. If none of these settles it, nothing is called and one
// error line says why.
TEST(PageHandler, FindsItsComponentWhenItFires) {
  TypeRegistry::Register<PageProbe>();
  std::string error;
  // The file is parsed once and built anew into each row's engine, so a PageFile is not bound to
  // one engine. No names are declared, which is why the test reaches the button through GetChild.
  const std::optional<PageFile> file = PageFile::Parse("inline.json", R"({"version": 1, "root": {
      "name": "Root", "kind": "canvas", "children": [{"name": "Box", "kind": "node", "children": [
        {"name": "Btn", "kind": "button", "at": [640, 400], "size": [100, 50], "onClick": "PageProbe.Pressed"}]}]}})",
                                                       {}, error);
  ASSERT_TRUE(file) << error;
  struct Case {
    const char* what;
    bool onAncestor;             // a probe on the button's parent
    bool current;                // another probe is the current instance
    int elsewhere;               // probes on an object of their own
    const char* expectedCaller;  // which probe hears the press; null: none, with an error line
    const char* error;
  };
  // Each of the first three rows drops the winner of the row before and keeps the lower-ranked
  // candidates. In the first, probes on Box, Current and Other0 are all live and Box must win;
  // without Box it is Current, and without both it is Other0.
  const Case cases[] = {
      {"ancestor first", true, true, 1, "Box", nullptr},
      {"then the current instance", false, true, 1, "Current", nullptr},
      {"then the only live one", false, false, 1, "Other0", nullptr},
      {"several live ones", false, false, 2, nullptr,
       "Root/Box/Btn: PageProbe.Pressed not called: 2 live PageProbe (on Other0, Other1), none of them on the "
       "element or above it and no current instance"},
      {"none", false, false, 0, nullptr, "Root/Box/Btn: PageProbe.Pressed not called: no live PageProbe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new engine for each row, so that probes of earlier rows are gone and cannot add to the
    // number of live ones.
    Engine local;
    EventSystem::Ensure(local);
    const Page page = file->Build(local);
    GameObject* box = page.root()->GetChild(0);
    std::vector<PageProbe*> probes;
    if (c.onAncestor) probes.push_back(box->AddComponent<PageProbe>());
    // The chained assignment makes the new probe the current instance and also lists it for the
    // check after the tap.
    if (c.current) probes.push_back(PageProbe::current = local.CreateObject("Current")->AddComponent<PageProbe>());
    for (int i = 0; i < c.elsewhere; ++i)
      probes.push_back(local.CreateObject("Other" + std::to_string(i))->AddComponent<PageProbe>());
    // Cleared after the set-up, so the lines checked below come from the tap.
    LogCapture::Clear();

    Tap(local, box->GetChild(0));

    // The expected probe must have exactly one call and the others none, which also catches a
    // press delivered twice. With a null expectedCaller every probe must have stayed silent.
    for (PageProbe* p : probes)
      EXPECT_EQ(p->calls.size(), c.expectedCaller && p->name() == c.expectedCaller ? 1u : 0u) << p->name();
    if (c.error)
      EXPECT_THAT(ErrorLines(), ElementsAre(std::string("inline.json: ") + c.error));
    else
      EXPECT_TRUE(ErrorLines().empty());
    // Must happen before the row's engine is destroyed at the end of this pass; otherwise the next
    // row would start with a current instance that no longer exists.
    PageProbe::current = nullptr;
  }
}

TEST_F(PageFileTest, FaultsAreRefusedWithOneLineNamingTheFileAndTheElement) {
  // Wraps the given children in a valid page, so the fault under test is the only one and the
  // paths in the errors start with "Root/".
  auto page = [](const std::string& children) {
    return R"({"version": 1, "root": {"name": "Root", "kind": "node", "children": [)" + children + "]}}";
  };
  // Two elements named X under different parents. That is legal in itself, as only siblings must
  // differ; it becomes a fault when the scene asks for the bare name X.
  const std::string twoX = page(R"({"name": "A", "kind": "node", "children": [{"name": "X", "kind": "node"}]},
                                   {"name": "B", "kind": "node", "children": [{"name": "X", "kind": "node"}]})");
  struct Case {
    const char* what;
    std::string text;
    std::vector<PageNeed> needs;
    std::string error;  // how the line starts, after "inline.json: "
  };
  // An element without a name is reported by its index, as children[0], while handler arguments
  // are counted from 1, so the 1.5 given for the int is argument 1. A caption becomes the first
  // child of its control, so for button B it takes the name BCaption and the written child of that
  // name is the one blamed.
  const std::vector<Case> cases = {
      {"bad JSON", R"({"version": 1, "root": )", {}, "is not valid JSON: parse error at line 1"},
      {"other version", R"({"version": 2, "root": {"name": "R", "kind": "node"}})", {}, "is not version 1"},
      {"unknown kind", page(R"({"name": "A", "kind": "slider"})"), {}, "Root/A: unknown kind \"slider\""},
      {"no kind", page(R"({"name": "A"})"), {}, "Root/A: has no \"kind\""},
      {"no name", page(R"({"kind": "node"})"), {}, "Root/children[0]: has no \"name\""},
      {"unknown field",
       page(R"({"name": "A", "kind": "label", "size": [1, 1], "txt": "x"})"),
       {},
       "Root/A: unknown field \"txt\" for a label"},
      {"field of another kind",
       page(R"({"name": "A", "kind": "button", "size": [1, 1], "isOn": true})"),
       {},
       "Root/A: unknown field \"isOn\" for a button"},
      {"widget without size", page(R"({"name": "A", "kind": "image"})"), {}, "Root/A: has no \"size\""},
      {"bad colour",
       page(R"({"name": "A", "kind": "image", "size": [1, 1], "color": "#12"})"),
       {},
       "Root/A: \"color\" \"#12\" is not"},
      {"unknown entry",
       page(R"({"name": "A", "kind": "node", "entry": "fromUp"})"),
       {},
       "Root/A: \"entry\" \"fromUp\""},
      {"sibling names",
       page(R"({"name": "A", "kind": "node"}, {"name": "A", "kind": "node"})"),
       {},
       "Root/A: an earlier sibling has the same name"},
      {"caption beside a sibling of its name",
       page(R"({"name": "B", "kind": "button", "size": [1, 1], "caption": "x",
                "children": [{"name": "BCaption", "kind": "node"}]})"),
       {},
       "Root/B/BCaption: an earlier sibling has the same name"},
      {"unregistered type",
       page(R"({"name": "B", "kind": "button", "size": [1, 1], "onClick": "Nobody.Pressed"})"),
       {},
       "Root/B: \"onClick\": no type \"Nobody\" is registered"},
      {"unknown operation",
       page(R"({"name": "B", "kind": "button", "size": [1, 1], "onClick": "PageProbe.Pushed"})"),
       {},
       "Root/B: \"onClick\": PageProbe has no operation \"Pushed\" (its operations: Pressed, Released, Set, Add)"},
      {"not Type.Operation",
       page(R"({"name": "B", "kind": "button", "size": [1, 1], "onClick": "Pressed"})"),
       {},
       "Root/B: \"onClick\": \"Pressed\" is not of the form Type.Operation"},
      {"argument a button cannot give",
       page(R"({"name": "B", "kind": "button", "size": [1, 1], "onClick": "PageProbe.Set"})"),
       {},
       "Root/B: \"onClick\": PageProbe.Set takes (int) and the control gives only the pressed object"},
      {"too few arguments",
       page(R"({"name": "B", "kind": "button", "size": [1, 1], "onClick": {"call": "PageProbe.Add", "args": [1]}})"),
       {},
       "Root/B: \"onClick\": PageProbe.Add takes (int, text, object), \"args\" gives 1"},
      {"argument of the wrong type",
       page(R"({"name": "B", "kind": "button", "size": [1, 1],
                "onClick": {"call": "PageProbe.Add", "args": [1.5, "x", {"element": "B"}]}})"),
       {},
       "Root/B: \"onClick\" argument 1 (int) is not a whole number"},
      {"argument naming nothing",
       page(R"({"name": "B", "kind": "button", "size": [1, 1],
                "onClick": {"call": "PageProbe.Add", "args": [1, "x", {"element": "Nope"}]}})"),
       {},
       "Root/B: PageProbe.Add argument 3: the file has no element \"Nope\""},
      {"pointer handler on a toggle state",
       page(R"({"name": "T", "kind": "node", "onDown": "PageProbe.Set"})"),
       {},
       "Root/T: \"onDown\": PageProbe.Set takes (int)"},
      {"missing name",
       page(R"({"name": "A", "kind": "node"})"),
       {{"SoundBtnCaption", PageElementKind::Label}},
       "has no element \"SoundBtnCaption\", which the scene looks up"},
      {"name used twice",
       twoX,
       {{"X"}},
       "\"X\" names 2 elements (Root/A/X, Root/B/X), so the scene cannot look it up by that name"},
      {"name of the wrong kind",
       page(R"({"name": "A", "kind": "node"})"),
       {{"A", PageElementKind::Toggle}},
       "Root/A: is a node; the scene looks it up as a toggle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(PageFile::Parse("inline.json", c.text, c.needs, error));
    // Compares the start of the line only, so the tail, such as the details of a JSON parse error,
    // may change freely.
    EXPECT_THAT(error, StartsWith("inline.json: " + c.error));
  }
  // A path reaches a name used twice.
  std::string error;
  // The same text that was refused for the bare name X is accepted here, so the duplicate alone
  // does not spoil a file.
  EXPECT_TRUE(PageFile::Parse("inline.json", twoX, {{"Root/B/X"}}, error)) << error;
}

// --- the level's own pages -------------------------------------------------------------------

// The game's asset folder with some files swapped for those of a fixture folder.
class OverlaidAssets final : public AssetSource {
 public:
  // Files in the top folder win over those of the same name in the base folder.
  OverlaidAssets(std::string top, std::string base) : top_(std::move(top)), base_(std::move(base)) {}
  std::optional<std::string> Read(std::string_view name, std::string& error) const override {
    return Pick(name).Read(name, error);
  }
  // Goes through the same choice as Read, so an error names the folder the text really came from.
  std::string Describe(std::string_view name) const override { return Pick(name).Describe(name); }

 private:
  // Decided anew for each name at each call. A fixture folder therefore holds just the files it
  // changes, and a name found in neither folder is left to the base folder to report.
  const FolderAssets& Pick(std::string_view name) const {
    return fs::exists(fs::path(top_.folder()) / std::string(name)) ? top_ : base_;
  }
  FolderAssets top_, base_;
};

class LevelPagesTest : public ::testing::Test {
 protected:
  LevelPagesTest() {
    // The in-memory store must be in use before the preferences below are set, so that they land
    // there and not in a player's saved ones.
    PlayerPrefs::Use(store.get());
    RegisterGameTypes();
    RegisterGameScenes(engine);
    EventSystem::Ensure(engine);
    PlayerPrefs::SetInt(MyGameprefs::GameTheme, 1);
    PlayerPrefs::SetInt(MyGameprefs::Current1Level, 3);
    LogCapture::Clear();
  }
  // Both pointers are dropped while the store is still alive, since the members are destroyed
  // after this body.
  ~LevelPagesTest() override {
    Assets::Use(nullptr);
    PlayerPrefs::Use(nullptr);
  }
  // LoadScene only requests the scene; ApplyPendingLoad carries it out at once, so no frame runs
  // between the load and the checks.
  void Load(const std::string& scene) {
    engine.LoadScene(scene);
    engine.ApplyPendingLoad();
  }
  // The engine's list can still hold objects already marked destroyed, so those are not counted.
  std::size_t LiveObjects() const {
    std::size_t n = 0;
    for (const auto& o : engine.objects()) n += o->destroyed() ? 0 : 1;
    return n;
  }

  // Declared before the engine so that it is destroyed after it.
  std::unique_ptr<PrefsStore> store = PrefsStore::OpenInMemory();
  Engine engine;
};

// Each fixture breaks one file of an otherwise complete asset folder, so a refusal can only come
// from that file.
TEST_F(LevelPagesTest, BrokenPageFileLeavesTheSceneEmptyWithOneErrorLine) {
  struct Case {
    const char* fixture;
    const char* scene;
    const char* file;
    const char* says;  // after the file's path
  };
  const Case cases[] = {
      {"unknown_kind", "GamePlay", "pages/level_fail.json", ": LevelFailPage/FailTitle: unknown kind \"headline\""},
      {"unknown_handler", "GamePlay", "pages/map.json",
       ": LegendMap/ZoomIn: \"onClick\": SwipeHandler has no operation \"Zoom\""},
      {"missing_name", "GamePlay", "pages/pause.json",
       ": has no element \"SoundBtnCaption\", which the scene looks up"},
      {"bad_json", "GamePlay", "sounds/level.json", ": is not valid JSON: parse error at line 7"},
      {"unfit_arguments", "GamePlay", "pages/time_up.json",
       ": TimeUpPopUp/TimeUpCloseBtn: \"onClick\": PlayArea.CloseTimePop takes (), \"args\" gives 1"},
      {"unknown_field", "Loading", "pages/loading.json", ": LoadingCanvas/LoadingTxt: unknown field \"fontsize\""},
  };
  const std::string gameAssets = std::string(DINOSTOMP_TEST_DIR) + "/../assets";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    // Has to live through the load, because Assets is given its address.
    const OverlaidAssets assets(kFixtures + "/broken_pages/" + c.fixture, gameAssets);
    Assets::Use(&assets);
    LogCapture::Clear();
    Load(c.scene);
    // The scene still becomes the active one; what is missing is its content.
    EXPECT_EQ(engine.activeScene().name, c.scene);
    // Zero means that pages which read well leave nothing behind either, not just the broken one.
    EXPECT_EQ(LiveObjects(), 0u);
    EXPECT_THAT(ErrorLines(), ElementsAre(StartsWith(assets.Describe(c.file) + c.says)));
    // Guards the test itself: if the fixture file were missing, the overlay would fall back to the
    // game's own file and Describe would name that folder.
    EXPECT_THAT(assets.Describe(c.file), HasSubstr("fixtures/broken_pages"));
  }

  // The same overlay with nothing swapped builds the whole level.
  const OverlaidAssets untouched(kFixtures + "/broken_pages/none", gameAssets);
  Assets::Use(&untouched);
  LogCapture::Clear();
  Load("GamePlay");
  // The counterpart of the zero above: with the same overlay and set-up a full level appears, so
  // the empty scenes are due to the swapped files.
  EXPECT_GT(LiveObjects(), 1000u);
  EXPECT_TRUE(ErrorLines().empty());
}

}  // namespace
}  // namespace ds
