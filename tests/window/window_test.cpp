// The window's pictures, drawn through SDL's offscreen driver on the software renderer: what each
// page shows, and where. A widget is found in the picture by drawing the page twice, with and
// without it: the pixels that change must lie where the page puts the widget. The same is done
// for the dinosaur, which must stand near the middle of the screen as the level starts.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/script_hooks.h"
#include "app/script_runner.h"
#include "level/DinoController.h"
#include "level/PlayArea.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/model.h"
#include "platform/picture.h"
#include "platform/picture_textures.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "scenes/game_setup.h"
#include "scenes/gameplay_scene.h"

namespace ds {
namespace {

namespace fs = std::filesystem;

struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * w + x) * 4]; }
};

// Where two pictures differ (in screen coordinates, y up), and by how many pixels.
struct Difference {
  int count = 0;
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  Vector2 centre() const { return {(x0 + x1) / 2.0f, (y0 + y1) / 2.0f}; }
};

Difference Diff(const Picture& a, const Picture& b) {
  Difference d;
  for (int row = 0; row < a.h; ++row)
    for (int x = 0; x < a.w; ++x) {
      const std::uint8_t *p = a.At(x, row), *q = b.At(x, row);
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) < 24) continue;
      const int y = a.h - 1 - row;  // the picture's first row is the screen's top
      ++d.count;
      d.x0 = std::min(d.x0, x), d.x1 = std::max(d.x1, x), d.y0 = std::min(d.y0, y), d.y1 = std::max(d.y1, y);
    }
  return d;
}

int DistinctColours(const Picture& p) {
  std::set<std::uint32_t> seen;
  for (std::size_t i = 0; i < p.rgba.size(); i += 4 * 7)
    seen.insert((p.rgba[i] >> 3) << 10 | (p.rgba[i + 1] >> 3) << 5 | (p.rgba[i + 2] >> 3));
  return static_cast<int>(seen.size());
}

class WindowPictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  void SetUp() override { Open(WindowOptions::Shadows::Off, false); }

  // A game in a 1280 x 800 window; `gles` asks for the GLES 3.0 context Android has.
  void Open(WindowOptions::Shadows shadows, bool gles) {
    runner_.reset();
    game_.reset();
    WindowOptions w;
    w.width = 1280;
    w.height = 800;
    w.vsync = false;
    w.resizable = false;
    w.shadows = shadows;
    w.gles = gles;
    game_ = std::make_unique<Game>(GameOptions{.assets = DINOSTOMP_ASSET_DIR, .prefsPath = {}, .seed = {}, .window = w});
    ASSERT_TRUE(game_->ok()) << game_->error();
    ASSERT_NE(game_->window(), nullptr) << game_->windowError();
    ScriptHooks::playerBody = PlayerDinosaur;
    runner_ = std::make_unique<ScriptRunner>(game_->engine(), game_->prefs(), ScriptOptions{}, out_);
  }

  void TearDown() override {
    runner_.reset();
    game_.reset();
  }

  void Run(const std::string& script) {
    ASSERT_EQ(runner_->Run("setup", script), 0) << out_.str();
  }

  Picture Capture() {
    Picture p;
    p.rgba = game_->window()->Capture(p.w, p.h);
    return p;
  }

  GameObject* Find(const std::string& name) { return game_->engine().Find(name); }

  // The pixels that the object's drawing accounts for: drawn with it, then with it hidden.
  Difference Without(GameObject* o) {
    const Picture with = Capture();
    o->SetActive(false);
    const Picture without = Capture();
    o->SetActive(true);
    return Diff(with, without);
  }

  // Every button and label on a page must show inside its own rectangle.
  void ExpectWidgetsWhereThePagePutsThem(const std::string& pageName) {
    GameObject* page = Find(pageName);
    ASSERT_NE(page, nullptr) << pageName << " is not shown";
    int checked = 0;
    std::vector<GameObject*> stack{page};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      for (GameObject* c : o->children())
        if (c->activeInHierarchy()) stack.push_back(c);
      const Widget* w = o->GetComponent<Button>() ? static_cast<const Widget*>(o->GetComponent<Button>())
                                                  : o->GetComponent<Text>();
      if (!w || o == page) continue;
      if (const Text* t = o->GetComponent<Text>(); t && t->DisplayText().empty()) continue;
      const Rect r = w->ScreenRect();
      const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
      if (r.x < 0 || r.y < 0 || r.x + r.width > sw || r.y + r.height > sh) continue;  // flying in or off the page
      const Difference d = Without(o);
      SCOPED_TRACE(pageName + " / " + o->name);
      // A label's glyphs may reach a little past its box (shadow, descenders, a long line).
      const float slack = 12;
      EXPECT_GT(d.count, 40) << "nothing of it is drawn";
      EXPECT_GE(d.x0, r.x - slack);
      EXPECT_LE(d.x1, r.x + r.width + slack);
      EXPECT_GE(d.y0, r.y - slack);
      EXPECT_LE(d.y1, r.y + r.height + slack);
      ++checked;
    }
    EXPECT_GE(checked, 3) << pageName << " has too few widgets on the screen to check";
  }

  std::ostringstream out_;
  std::unique_ptr<Game> game_;
  std::unique_ptr<ScriptRunner> runner_;
};

const char* kLevelTwo = R"(
prefs set-int GameThemeB 1
prefs set-int UnLckLevels1E 2
prefs set-int ShowControls 1
prefs set-int CurrentThemeLevelC 2
load GamePlay
wait 2.5
)";

TEST_F(WindowPictures, TheLevelStartsWithTheCityAroundTheDinosaurInTheMiddle) {
  Run(std::string(kLevelTwo) + "click MissionContinue\nwait 1\n");
  const Picture p = Capture();
  EXPECT_GT(DistinctColours(p), 150) << "a city, not a few flat colours";
  // The sky is above the horizon (between the damage label and the clock), the street below it,
  // where no widget lies.
  auto blue = [&](int x0, int x1, int row0, int row1) {
    double sum = 0;
    for (int y = row0; y < row1; ++y)
      for (int x = x0; x < x1; ++x) sum += p.At(x, y)[2];
    return sum / ((x1 - x0) * (row1 - row0));
  };
  EXPECT_GT(blue(300, 400, 20, 60), blue(800, 1000, 480, 520) + 40);

  GameObject* dino = DinoController::myScript->gameObject();
  MeshRenderer* look = dino->GetComponentInChildren<MeshRenderer>();
  ASSERT_NE(look, nullptr);
  const Difference d = Without(look->gameObject());
  EXPECT_GT(d.count, 5000) << "the dinosaur covers a good part of the screen";
  EXPECT_NEAR(d.centre().x, 640, 1280 * 0.12);
  EXPECT_NEAR(d.centre().y, 400, 800 * 0.25);
}

// The same shaders on the GLES 3.0 context a phone gives (their first line swapped), with the
// shadow map and with blob shadows: they compile and draw the level and its page.
TEST_F(WindowPictures, TheShadersCompileAndDrawOnAGles3Context) {
  for (auto shadows : {WindowOptions::Shadows::On, WindowOptions::Shadows::Off}) {
    Open(shadows, true);
    SCOPED_TRACE(game_->window()->shadows() ? "shadow map" : "blob shadows");
    EXPECT_EQ(game_->window()->shadows(), shadows == WindowOptions::Shadows::On);
    EXPECT_EQ(game_->window()->glVersion().rfind("OpenGL ES 3", 0), 0u) << game_->window()->glVersion();
    Run(std::string(kLevelTwo) + "click MissionContinue\nwait 1\n");
    EXPECT_GT(DistinctColours(Capture()), 150);
    GameObject* dino = DinoController::myScript->gameObject();
    const Difference d = Without(dino->GetComponentInChildren<MeshRenderer>()->gameObject());
    EXPECT_GT(d.count, 5000);
    // The dinosaur (and its shadow, when there is a map) across the middle of the screen.
    EXPECT_LT(d.x0, 640);
    EXPECT_GT(d.x1, 640);
    ExpectWidgetsWhereThePagePutsThem("InGameCanvas");
  }
}

TEST_F(WindowPictures, TheMissionPreviewShowsItsTitleRowsAndButtons) {
  Run(kLevelTwo);
  ExpectWidgetsWhereThePagePutsThem("MissionPreview");
}

TEST_F(WindowPictures, ThePausePageShowsItsButtonsAndToggles) {
  Run(std::string(kLevelTwo) + "click MissionContinue\nclick PauseBtn\nwait 1.5\n");
  ExpectWidgetsWhereThePagePutsThem("PausePage");
  // The toggles show which hand is chosen: flipping one changes its picture.
  GameObject* left = Find("PauseLeftToggle");
  ASSERT_NE(left, nullptr);
  const Picture before = Capture();
  left->GetComponent<Toggle>()->SetIsOnWithoutNotify(!left->GetComponent<Toggle>()->isOn());
  const Difference d = Diff(before, Capture());
  const Rect r = left->GetComponent<Toggle>()->ScreenRect();
  EXPECT_GT(d.count, 100);
  EXPECT_GE(d.x0, r.x);
  EXPECT_LE(d.x1, r.x + r.width / 2);
}

TEST_F(WindowPictures, TheCompletePageShowsItsRewardsAndButtons) {
  std::string s = "prefs set-int GameThemeB 1\nprefs set-int UnLckLevels1E 1\nprefs set-int ShowControls 1\n"
                  "prefs set-int CurrentThemeLevelC 2\nload GamePlay\nwait 2.5\nclick MissionContinue\n";
  // Level 2's targets: two stags, two zebras, a young crested one.
  for (const char* tag : {"Stag", "Stag", "Zebra", "Zebra", "DinoChild2"}) s += std::string("contact ") + tag + "\nframes 3\n";
  s += "wait 5\nexpect active LevelCompletePage true\n";
  Run(s);
  ExpectWidgetsWhereThePagePutsThem("LevelCompletePage");
}

TEST_F(WindowPictures, TheFailPageAndTheTimeUpPopUpShowTheirButtons) {
  Run(std::string(kLevelTwo) + "click MissionContinue\nset GameTimerHandler.mf_LevelCompleteTimer 0.5\nwait 1.5\n"
                               "expect active TimeUpPopUp true\n");
  ExpectWidgetsWhereThePagePutsThem("TimeUpPopUp");
  Run("click retryLevel\nwait 2.5\nexpect active LevelFailPage true\n");
  ExpectWidgetsWhereThePagePutsThem("LevelFailPage");
}

TEST_F(WindowPictures, TheFullMapFillsTheScreenAndTheSmallMapItsCorner) {
  Run(std::string(kLevelTwo) + "click MissionContinue\nwait 0.5\n");
  GameObject* mapCam = Find("MinmapCam");
  ASSERT_NE(mapCam, nullptr);
  Camera* cam = mapCam->GetComponent<Camera>();
  // The small map: drawn in its corner only.
  cam->SetEnabled(false);
  const Picture noMap = Capture();
  cam->SetEnabled(true);
  Difference small = Diff(Capture(), noMap);
  EXPECT_GT(small.count, 10000);
  EXPECT_GT(small.x0, 1280 * 0.7);
  EXPECT_GT(small.y0, 800 * 0.4);

  Run("click miniMap_btn\nwait 0.5\nexpect active LegendMap true\n");
  cam->SetEnabled(false);
  const Picture noFullMap = Capture();
  cam->SetEnabled(true);
  const Difference full = Diff(Capture(), noFullMap);
  EXPECT_GT(full.count, 1280 * 800 / 2) << "the map covers most of the screen";
}

TEST_F(WindowPictures, TheScreenshotCommandWritesAPngOfTheFrame) {
  const fs::path file = fs::temp_directory_path() / ("ds_shot_" + std::to_string(::getpid())) / "level.png";
  Run(std::string(kLevelTwo) + "screenshot " + file.string() + "\n");
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << file;
  char sig[8] = {};
  in.read(sig, 8);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  EXPECT_GT(fs::file_size(file), 20000u) << "a whole frame, not an empty picture";
  fs::remove_all(file.parent_path());
}

TEST_F(WindowPictures, AScriptSizedScreenResizesTheWindowAndThePageFollows) {
  Run(std::string(kLevelTwo) + "screen 960 600\nframes 2\n");
  const Picture p = Capture();
  EXPECT_EQ(p.w, 960);
  EXPECT_EQ(p.h, 600);
  ExpectWidgetsWhereThePagePutsThem("MissionPreview");
}

// Widgets the painter must place itself: a strip cut to its window, a bar turned on the page.
TEST_F(WindowPictures, AStripShowsOnlyInsideItsWindowAndATurnedBarIsDrawnTurned) {
  Engine& e = game_->engine();
  auto plate = [&](const char* name, GameObject* parent, Vector2 at, Vector2 size) {
    GameObject* o = e.CreateObject(name, parent);
    o->transform.SetPosition({at.x, at.y, 0});
    Image* image = o->AddComponent<Image>();
    image->size = size;
    image->sprite = "splash";  // a plain opaque rectangle
    return image;
  };
  Image* window = plate("Window", nullptr, {640, 400}, {400, 120});
  window->color.a = 0;  // only its children show
  window->clipsChildren = true;
  Image* strip = plate("Strip", window->gameObject(), {740, 400}, {600, 60});  // runs 200 past the right edge
  Run("frames 1\n");
  Difference d = Without(strip->gameObject());
  EXPECT_GT(d.count, 380 * 50);
  EXPECT_GE(d.x0, 437);
  EXPECT_LE(d.x1, 842) << "the strip shows past its window";
  EXPECT_GE(d.x1, 835);
  window->clipsChildren = false;
  d = Without(strip->gameObject());
  EXPECT_GE(d.x1, 1035) << "unclipped, the whole strip shows";

  window->gameObject()->SetActive(false);
  Image* bar = plate("Bar", nullptr, {640, 400}, {300, 40});
  bar->gameObject()->transform.localRotation = QuatFromEuler({0, 0, 90});
  d = Without(bar->gameObject());
  EXPECT_NEAR(d.x1 - d.x0, 40, 4) << "turned a quarter, the bar stands upright";
  EXPECT_NEAR(d.y1 - d.y0, 300, 4);
  EXPECT_NEAR(d.centre().x, 640, 3);
  EXPECT_NEAR(d.centre().y, 400, 3);
  bar->gameObject()->transform.localRotation = QuatFromEuler({0, 0, 45});
  d = Without(bar->gameObject());
  EXPECT_NEAR(d.x1 - d.x0, (300 + 40) * 0.7071, 6);
  EXPECT_NEAR(d.count, 300 * 40, 300 * 40 * 0.05) << "the same area, only turned";
}

// The share of a rectangle's pixels (inset by a tenth on each side) near one colour.
double ShareNear(const Picture& p, Rect r, std::array<int, 3> colour) {
  int near = 0, all = 0;
  for (int y = static_cast<int>(r.y + r.height * 0.1f); y < static_cast<int>(r.y + r.height * 0.9f); y += 3)
    for (int x = static_cast<int>(r.x + r.width * 0.1f); x < static_cast<int>(r.x + r.width * 0.9f); x += 3) {
      const std::uint8_t* c = p.At(x, p.h - 1 - y);
      near += std::abs(c[0] - colour[0]) + std::abs(c[1] - colour[1]) + std::abs(c[2] - colour[2]) < 30;
      ++all;
    }
  return all ? static_cast<double>(near) / all : 0;
}

Rect TopHalf(Rect r) { return {r.x, r.y + r.height / 2, r.width, r.height / 2}; }
Rect BottomHalf(Rect r) { return {r.x, r.y, r.width, r.height / 2}; }
Rect LeftHalf(Rect r) { return {r.x, r.y, r.width / 2, r.height}; }
Rect RightHalf(Rect r) { return {r.x + r.width / 2, r.y, r.width / 2, r.height}; }

constexpr std::array<int, 3> kMagenta{255, 0, 255}, kYellow{255, 255, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

// A launch whose configuration server hands out pictures of known colours: the menu advert
// magenta over yellow, the first more-games picture green then blue (left to right).
const std::string kAdvertLaunch = std::string("remote /ads2018/allcomman.xml ") + DINOSTOMP_TEST_DIR +
                                  "/fixtures/remote/allcomman.xml\n"
                                  "remote /ads2018/Casual.xml " DINOSTOMP_TEST_DIR "/fixtures/remote/Casual.xml\n"
                                  "remote /menuad/ad.png " DINOSTOMP_TEST_DIR "/fixtures/remote/menuad/magenta_over_yellow.png\n"
                                  "remote /mg/one.png " DINOSTOMP_TEST_DIR "/fixtures/remote/mg/green_then_blue.png\n"
                                  "remote /mg/two.png " DINOSTOMP_TEST_DIR "/fixtures/remote/mg/two.png\n"
                                  "prefs set-string IsGotWelcomeGift true\n"
                                  "prefs set-int LastShownMGIndex 2\n"
                                  "boot\n"
                                  "wait 4.5\n"
                                  "expect scene Menu\n"
                                  "expect active MenuAdPage true\n";

TEST_F(WindowPictures, TheMenuAdvertAndTheMoreGamesStripShowTheirDownloadedPictures) {
  Run(kAdvertLaunch);
  GameObject* advert = Find("MenuAdPicture");
  ASSERT_NE(advert, nullptr);
  const Rect r = advert->GetComponent<Image>()->ScreenRect();
  const Picture p = Capture();
  // The picture fills its rectangle, the right way up, and nothing of it is drawn elsewhere.
  EXPECT_GT(ShareNear(p, TopHalf(r), kMagenta), 0.97);
  EXPECT_GT(ShareNear(p, BottomHalf(r), kYellow), 0.97);
  const Difference d = Without(advert);
  EXPECT_GT(d.count, r.width * r.height * 0.9);
  EXPECT_GE(d.x0, r.x - 2);
  EXPECT_LE(d.x1, r.x + r.width + 2);
  EXPECT_GE(d.y0, r.y - 2);
  EXPECT_LE(d.y1, r.y + r.height + 2);
  // Its colour and alpha are the widget's: see-through at half alpha.
  advert->GetComponent<Image>()->SetAlpha(0.5f);
  EXPECT_LT(ShareNear(Capture(), TopHalf(r), kMagenta), 0.05);
  advert->GetComponent<Image>()->SetAlpha(1);

  // The strip, with the advert closed: entry 0 shows the first picture, left to right.
  Run("click MenuAdCloseBtn\nexpect active MenuAdPage false\ncall AdManager.ShowLCMoreGames\nwait 1\n"
      "expect active MGBtn0 true\n");
  Image* strip = Find("MGPic0")->GetComponent<Image>();
  ASSERT_TRUE(strip->sprite.starts_with(PictureStore::kNamePrefix)) << strip->sprite;
  const Rect s = strip->ScreenRect();
  const Picture q = Capture();
  EXPECT_GT(ShareNear(q, LeftHalf(s), kGreen), 0.95);
  EXPECT_GT(ShareNear(q, RightHalf(s), kBlue), 0.95);

  // A picture the store no longer has draws nothing: the button's plain plate shows.
  PictureStore::Ensure(game_->engine()).Remove(strip->sprite);
  const Picture gone = Capture();
  EXPECT_LT(ShareNear(gone, LeftHalf(s), kGreen), 0.01);
  EXPECT_LT(ShareNear(gone, RightHalf(s), kBlue), 0.01);
  EXPECT_TRUE(Diff(q, gone).count > 0);
}

// The textures behind downloaded pictures: one upload per picture, freed once the store drops it,
// and never more than the limits, however many pictures there are.
TEST_F(WindowPictures, PictureTexturesFollowTheStoreWithinTheirLimits) {
  PictureStore& store = PictureStore::Ensure(game_->engine());
  auto picture = [](int w, int h) { return std::make_shared<const ds::Picture>(w, h, std::vector<std::uint8_t>(w * h * 4, 200)); };
  const std::string a = store.Add(picture(64, 64)), b = store.Add(picture(64, 64)), c = store.Add(picture(64, 64));
  const std::size_t one = 64 * 64 * 4 * 4 / 3;
  PictureTextures textures({.maxBytes = 2 * one, .maxCount = 8});

  textures.BeginFrame(&store);
  const PictureTextures::Texture* ta = textures.Find(a);
  ASSERT_NE(ta, nullptr);
  const unsigned idA = ta->id;
  EXPECT_EQ(textures.Find(a)->id, idA) << "uploaded once";
  ASSERT_NE(textures.Find(b), nullptr);
  EXPECT_EQ(textures.Find(c), nullptr) << "no room while a and b are on the screen";
  EXPECT_EQ(textures.bytes(), 2 * one);
  EXPECT_EQ(textures.Find("picture:999"), nullptr);

  textures.BeginFrame(&store);
  textures.Find(b);
  ASSERT_NE(textures.Find(c), nullptr) << "a, not drawn this frame, made room";
  EXPECT_EQ(textures.count(), 2u);
  textures.BeginFrame(&store);
  textures.Find(c);
  EXPECT_NE(textures.Find(a), nullptr) << "b, not drawn this frame, made room";
  EXPECT_EQ(textures.bytes(), 2 * one);

  store.Remove(c);
  textures.BeginFrame(&store);
  EXPECT_EQ(textures.count(), 1u) << "c's texture went with it";
  EXPECT_EQ(textures.bytes(), one);
  textures.BeginFrame(nullptr);
  EXPECT_EQ(textures.count(), 0u);
}

// The window's own keys and moments, through SDL's event queue.
TEST_F(WindowPictures, LosingTheFocusDuringPlayPausesTheLevelAndF11SwitchesFullScreen) {
  Run(std::string(kLevelTwo) + "click MissionContinue\nwait 0.5\n");
  GameWindow& window = *game_->window();
  window.PushFocus(false);
  Run("frames 1\nexpect active PausePage true\nwait 1.1\nexpect value Time.timeScale 0\n");
  // Coming back leaves the level paused, for the player to resume.
  window.PushFocus(true);
  Run("frames 2\nexpect active PausePage true\nclick ResumeBtn\nexpect value Time.timeScale 1\n");

  const bool before = Screen::fullScreen();
  window.PushKey("f11", true);
  window.PushKey("f11", false);
  Run("frames 1\n");
  EXPECT_NE(Screen::fullScreen(), before);
}

// Fingers on a touch screen, as SDL reports them: touches with their phases, numbered from 1 up
// (the mouse is finger 0) in the order they went down, a lifted finger's number free again; and
// a finger on the on-screen stick drives the dinosaur.
TEST_F(WindowPictures, FingersReachTheGameAsTouchesWithTheirPhases) {
  Run(std::string(kLevelTwo) + "click MissionContinue\nwait 0.5\n");
  GameWindow& window = *game_->window();
  using F = GameWindow::Finger;
  auto frame = [&] { Run("frames 1\n"); };
  auto touch = [](int finger) -> std::optional<Touch> {
    for (const Touch& t : Input::touches())
      if (t.fingerId == finger) return t;
    return std::nullopt;
  };
  auto expectTouch = [&](int finger, TouchPhase phase, Vector2 at) {
    SCOPED_TRACE("finger " + std::to_string(finger));
    const std::optional<Touch> t = touch(finger);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->phase, phase);
    EXPECT_NEAR(t->position.x, at.x, 1.5);
    EXPECT_NEAR(t->position.y, at.y, 1.5);
  };
  window.PushFinger(7001, F::Down, {600, 300});
  frame();
  EXPECT_EQ(Input::touchCount(), 1);
  expectTouch(1, TouchPhase::Began, {600, 300});
  window.PushFinger(7002, F::Down, {900, 500});
  window.PushFinger(7001, F::Move, {620, 310});
  frame();
  EXPECT_EQ(Input::touchCount(), 2);
  expectTouch(1, TouchPhase::Moved, {620, 310});
  expectTouch(2, TouchPhase::Began, {900, 500});
  EXPECT_NEAR(touch(1)->deltaPosition.x, 20, 1.5);
  frame();
  expectTouch(1, TouchPhase::Stationary, {620, 310});
  expectTouch(2, TouchPhase::Stationary, {900, 500});
  window.PushFinger(7001, F::Up, {620, 310});
  frame();
  expectTouch(1, TouchPhase::Ended, {620, 310});
  frame();
  EXPECT_FALSE(touch(1)) << "an ended touch is gone the frame after";
  window.PushFinger(7003, F::Down, {200, 600});
  frame();
  expectTouch(1, TouchPhase::Began, {200, 600});  // the lowest free number
  window.PushFinger(7003, F::Up, {200, 600});
  window.PushFinger(7002, F::Up, {900, 500});
  Run("frames 2\n");
  EXPECT_EQ(Input::touchCount(), 0);

  // A thumb on the stick, pushed up: the dinosaur is told to go forward.
  GameObject* base = Find("JoystickBase");
  ASSERT_NE(base, nullptr);
  const Rect stick = base->GetComponent<Image>()->ScreenRect();
  const Vector2 centre{stick.x + stick.width / 2, stick.y + stick.height / 2};
  window.PushFinger(42, F::Down, centre);
  frame();
  window.PushFinger(42, F::Move, centre + Vector2{0, stick.height * 0.45f});
  Run("frames 2\n");
  EXPECT_GT(Input::GetAxis("Vertical"), 0.5f);
  window.PushFinger(42, F::Up, centre + Vector2{0, stick.height * 0.45f});
  Run("frames 2\n");
  EXPECT_EQ(Input::GetAxis("Vertical"), 0);
}

TEST_F(WindowPictures, TheKeysDriveTheDinosaurThroughTheWindow) {
  Run(std::string(kLevelTwo) + "click MissionContinue\nwait 0.5\nmark PlayerDino\n");
  ASSERT_TRUE(game_->window()->PushKey("w", true));
  Run("wait 1\nexpect moved PlayerDino 15 14\n");
  game_->window()->PushKey("w", false);
}

}  // namespace
}  // namespace ds
