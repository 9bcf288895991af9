#include "scenes/menu_scene.h"

#include "scenes/scene_models.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ads/RateBtnHandler.h"
#include "level/CityTaskScript.h"
#include "menu/DailyReward_Scroll.h"
#include "menu/ExitPopUp.h"
#include "menu/LevelScroll.h"
#include "menu/LevelScroll2.h"
#include "menu/LevelSelectionPage.h"
#include "menu/MenuScript.h"
#include "menu/Menupage.h"
#include "menu/RotateDinoWithDrag.h"
#include "menu/Sound_RS.h"
#include "menu/Testanim.h"
#include "menu/UpgardePage.h"
#include "menu/Upgrade_Scroll.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/model.h"
#include "platform/page_loader.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "scenes/city_layout.h"
#include "scenes/scene_pages.h"
#include "state/CoinCounters.h"

namespace ds {
namespace {

// --- designer values ---------------------------------------------------------------------------

// The camera looks at the stage's middle from the front, a little from above.
const Vector3 kCameraPlace{0, 5, -16};
constexpr float kMusicVolume = 0.4f;
const Vector3 kStageMiddle{0, 3, 0};
constexpr float kCameraFar = 200;

// Display dinosaurs stand on the pedestal, turned three-quarters to the camera, the biggest
// shrunk so that none is longer or taller than this.
constexpr float kPedestalTop = 0.5f;
const Vector3 kPedestalScale{6, kPedestalTop, 6};
constexpr float kDisplayHeading = 150;
constexpr float kDisplayFit = 8;
// The showcase's press area covers the whole stage around the shown dinosaur.
const Vector3 kShowcaseSize{10, 8, 10};
constexpr float kShowcaseTurnSpeed = 15;  // degrees per second
constexpr float kShowcaseDragTurn = 10;   // degrees per unit of "Mouse X"

// The menu page's own dinosaur stands off to the right of the title, its backdrop far behind.
const Vector3 kMenuDinoPlace{4, 0, 2};
constexpr float kMenuDinoHeading = 200;
const Vector3 kBackdropPlace{0, 10, 40};

// Strips of the scrollers, in page units: where each card goes from the strip's start, and the
// bounds the strips spring back to (world x or y of the strip).
constexpr float kLevelThumbStep = 150;
const Vector2 kLevelThumbSize{140, 90};
constexpr float kLevelStripLeft = -1610, kLevelStripRight = 115;
constexpr float kLevelBadgeStep = 70;
const Vector2 kLevelBadgeSize{60, 50};
constexpr float kBadgeStripLeft = -275, kBadgeStripRight = 225;
constexpr float kDinoCardStep = 56;
const Vector2 kDinoCardSize{160, 50};
constexpr float kDinoListLower = 562, kDinoListUpper = 1222;
constexpr float kDailyStripLeft = 1060, kDailyStripRight = 1330;
// A SpeedScroll of 1000 moves a strip one page unit per pixel dragged (at the reference size).
constexpr int kStripSpeed = 1000;

// The scrollers' thumbs, in screen fractions.
const Vector3 kDinoThumbPlace{0.02f, 0.495f, 0};
const Vector3 kDailyThumbPlace{0.36f, 0.17f, 0};
const Rect kThumbInset{-6, -6, 12, 12};

// --- the menu's page files -----------------------------------------------------------------------

using K = PageElementKind;

constexpr int kLevelRows = 4;

struct MenuPages {
  PageFile sounds, canvas, landing, dinosaurs, levels, settings, exit, shutter;
};

std::vector<PageNeed> LevelNeeds() {
  std::vector<PageNeed> needs{{"MissionNumTxt", K::Label}, {"coinns", K::Label},      {"prevLevel", K::Button},
                              {"NextLevel", K::Button},    {"LevelLock", K::Image},   {"LevelPlay", K::Button},
                              {"LevelImage", K::Image},    {"LevelRewardLine", K::Label}, {"LevelStripArea", K::Image},
                              {"LevelStrip", K::Node},     {"LevelBadgeArea", K::Image},  {"LevelBadgeStrip", K::Node}};
  for (int i = 1; i <= kLevelRows; ++i) needs.push_back({Numbered("LevelMissionTxt", i), K::Label});
  return needs;
}

bool ReadMenuPages(MenuPages& p) {
  return ReadScenePages(
      "Menu", {{p.sounds, "sounds/menu.json", {{"MbtnSound", K::Sound}, {"MenuMusic", K::Sound}}},
               {p.canvas, "pages/menu_pages_canvas.json", {}},
               {p.landing, "pages/menu_landing.json",
                {{"rateBtn", K::Button}, {"DailyRewardArea", K::Image}, {"DailyStrip", K::Node}}},
               {p.dinosaurs, "pages/menu_dinosaurs.json",
                {{"DinoNameTxt", K::Label},
                 {"DinoPriceTxt", K::Label},
                 {"coinns", K::Label},
                 {"PrevDino", K::Button},
                 {"NextDino", K::Button},
                 {"DinoBuy", K::Button},
                 {"DinoPlay", K::Button},
                 {"LockIcon", K::Image},
                 {"DinoListArea", K::Image},
                 {"DinoList", K::Node}}},
               {p.levels, "pages/menu_levels.json", LevelNeeds()},
               {p.settings, "pages/menu_settings.json", {{"SoundBtn", K::Button}, {"SoundBtnCaption", K::Label}}},
               {p.exit, "pages/menu_exit.json",
                {{"ExitInNoNet", K::Image}, {"PopUp", K::Image}, {"YesBtn", K::Button}, {"NoBtn", K::Button}}},
               {p.shutter, "pages/menu_shutter.json", {{"Shuuter", K::Image}}}});
}

// --- small builders ------------------------------------------------------------------------------

GameObject* Placed(GameObject* o, const Vector3& at, float heading = 0) {
  o->transform.localPosition = at;
  o->transform.SetLocalEulerAngles({0, heading, 0});
  return o;
}

Text* Card(Engine& e, GameObject* strip, const std::string& name, const Vector3& at, Vector2 size, std::string text) {
  GameObject* o = e.CreateObject(name, strip);
  o->transform.localPosition = at;
  auto* label = o->AddComponent<Text>();
  label->size = size;
  label->raycastTarget = false;
  label->text = std::move(text);
  return label;
}

// A scroller's thumb shows with its page only. It hangs from a holder at the world's origin, so
// its local position stays its place on the screen, which is what the scroller reads and writes.
GameObject* Thumb(Engine& e, const char* name, const Vector3& at, GameObject* page) {
  GameObject* holder = e.CreateObject(std::string(name) + "Holder", page);
  holder->transform.SetPosition({0, 0, 0});
  GameObject* o = e.CreateObject(name, holder);
  o->transform.localPosition = at;
  auto* picture = o->AddComponent<ScreenPicture>();
  picture->texture = "scroll_thumb";
  picture->pixelInset = kThumbInset;
  return o;
}

template <class Scroller>
Scroller* AddScroller(GameObject* area, GameObject* strip, float first, float second) {
  auto* scroller = area->AddComponent<Scroller>();
  scroller->TouchTexture = area;
  scroller->DragableObj = strip;
  scroller->SpeedScroll = kStripSpeed;
  scroller->Maxlimit = first;
  scroller->Minlimit = second;
  return scroller;
}

// --- what the builders hand each other -----------------------------------------------------------

struct MenuScene {
  explicit MenuScene(Engine& e) : engine(e) {}
  Engine& engine;
  MenuScript* menu = nullptr;
  GameObject* pages = nullptr;
  Camera* touchCamera = nullptr;
};

// --- 3D stages -----------------------------------------------------------------------------------

void BuildCamera(MenuScene& s) {
  GameObject* o = s.engine.CreateObject("MainCamera");
  o->tag = "MainCamera";
  o->transform.localPosition = kCameraPlace;
  const Vector3 look = kStageMiddle - kCameraPlace;
  o->transform.SetLocalEulerAngles({glm::degrees(std::atan2(-look.y, look.z)), 0, 0});
  o->AddComponent<Camera>()->farClipPlane = kCameraFar;
  o->AddComponent<AudioListener>();
  // The strips' touch areas are seen through the whole screen; this camera only lends its
  // viewport to that test and draws nothing.
  s.touchCamera = s.engine.CreateObject("Camera_DR")->AddComponent<Camera>();
  s.touchCamera->SetEnabled(false);
}

// The menu page's own dinosaur and backdrop.
void BuildMenuStage(MenuScene& s, const std::vector<DinosaurModel>& models) {
  Engine& e = s.engine;
  GameObject* dino = Placed(e.CreateObject("MenuDinoObj"), kMenuDinoPlace, kMenuDinoHeading);
  if (!models.empty()) {
    GameObject* mesh = e.CreateObject(models.front().model, dino);
    mesh->AddComponent<Animator>();
    mesh->AddComponent<MeshRenderer>()->model = models.front().model;
  }
  s.menu->MenuDinoObj = dino;
  GameObject* backdrop = e.CreateObject("MenuBg");
  Placed(e.CreateObject("MenuBackdrop", backdrop), kBackdropPlace)->AddComponent<MeshRenderer>()->model =
      GameModelChoice().backdrop;
  s.menu->MenuBg = backdrop;
}

// The dinosaur page's stage: the pedestal, the twenty display dinosaurs and the showcase.
void BuildDinosaurStage(MenuScene& s, const std::vector<DinosaurModel>& models) {
  Engine& e = s.engine;
  GameObject* environment = Hidden(e.CreateObject("UpgradeEnvironment"));
  GameObject* pedestal = e.CreateObject("DinoBase", environment);
  pedestal->transform.localScale = kPedestalScale;
  pedestal->AddComponent<MeshRenderer>()->model = GameModelChoice().pedestal;
  s.menu->UpgradeEnvironment = environment;

  GameObject* dinos = Hidden(e.CreateObject("DinosObj"));
  for (const DinosaurModel& m : models) {
    GameObject* display = Hidden(Placed(e.CreateObject(m.name, dinos), {0, kPedestalTop, 0}, kDisplayHeading));
    const float longest = std::max({m.size.x, m.size.y, m.size.z});
    if (longest > kDisplayFit) display->transform.localScale = Vec3::one * (kDisplayFit / longest);
    GameObject* mesh = e.CreateObject(m.model, display);
    mesh->AddComponent<Animator>();
    mesh->AddComponent<Testanim>();
    mesh->AddComponent<MeshRenderer>()->model = m.model;
    s.menu->Dinosaurs.push_back(display);
  }
  GameObject* showcase = Placed(e.CreateObject("DinoShowcase", dinos), kStageMiddle);
  showcase->AddComponent<BoxCollider>()->size = kShowcaseSize;
  auto* turn = showcase->AddComponent<RotateDinoWithDrag>();
  turn->DinoBase = pedestal;
  turn->autoRotSpeed = kShowcaseTurnSpeed;
  turn->rotSpeed = kShowcaseDragTurn;
  s.menu->DinosObj = dinos;
}

// --- pages ---------------------------------------------------------------------------------------

void BuildLanding(MenuScene& s, const PageFile& file) {
  const Page page = file.Build(s.engine, s.pages);
  auto* landing = page.root()->AddComponent<Menupage>();
  landing->rateBtn = page.Get("rateBtn");
  landing->rateBtn->AddComponent<RateBtnHandler>();
  WireEntry(*landing, page);
  s.menu->Menu_Ui = page.root();

  auto* daily = AddScroller<DailyReward_Scroll>(page.Get("DailyRewardArea"), page.Get("DailyStrip"), kDailyStripLeft,
                                                kDailyStripRight);
  daily->Camera_DR = s.touchCamera;
  daily->ScrollerObj = Thumb(s.engine, "DailyScrollThumb", kDailyThumbPlace, page.root());
}

Upgrade_Scroll* BuildDinosaurPage(MenuScene& s, const PageFile& file, const std::vector<DinosaurModel>& models,
                                  const std::vector<int>& prices) {
  Engine& e = s.engine;
  const Page page = file.Build(e, s.pages);
  auto* dinos = page.root()->AddComponent<UpgardePage>();
  dinos->Dino_prices = prices;
  for (const DinosaurModel& m : models) dinos->DinoNames.push_back(m.name);
  dinos->DinoName_txt = page.Get<Text>("DinoNameTxt");
  dinos->DinoPrice_txt = page.Get<Text>("DinoPriceTxt");
  dinos->CoinsTxt = page.Get<Text>(kCoinCounterName);
  for (const char* name : {"PrevDino", "NextDino", "DinoBuy", "DinoPlay", "LockIcon"})
    dinos->ClickButtons.push_back(page.Get(name));
  WireEntry(*dinos, page);
  s.menu->Upgrade_Ui = page.root();
  s.menu->PlayBtn = page.Get("DinoPlay");

  // The list of the dinosaurs by name, a strip that scrolls.
  GameObject* list = page.Get("DinoList");
  for (std::size_t i = 0; i < models.size(); ++i)
    Card(e, list, "DinoCard" + TwoDigits(static_cast<int>(i + 1)), {0, -kDinoCardStep * static_cast<float>(i), 0},
         kDinoCardSize, models[i].name);
  auto* scroll = AddScroller<Upgrade_Scroll>(page.Get("DinoListArea"), list, kDinoListUpper, kDinoListLower);
  scroll->Camera_DR = s.touchCamera;
  scroll->ScrollerObj = Thumb(e, "DinoScrollThumb", kDinoThumbPlace, page.root());
  return scroll;
}

void BuildLevelPage(MenuScene& s, const PageFile& file) {
  Engine& e = s.engine;
  const Page page = file.Build(e, s.pages);
  auto* levels = page.root()->AddComponent<LevelSelectionPage>();
  for (const char* name : {"prevLevel", "NextLevel", "LevelLock", "LevelPlay"})
    levels->ClickButtons.push_back(page.Get(name));
  levels->MissionNum_txt = page.Get<Text>("MissionNumTxt");
  for (int i = 1; i <= kLevelRows; ++i)
    levels->Missions_level.push_back(page.Get<Text>(Numbered("LevelMissionTxt", i)));
  levels->CoinsTxt = page.Get<Text>(kCoinCounterName);
  WireEntry(*levels, page);
  s.menu->LevelSelection_Ui = page.root();
  s.menu->Missions_level = levels->Missions_level;
  s.menu->Levelreward_txt = page.Get<Text>("LevelRewardLine");
  s.menu->Level_imge = page.Get<Image>("LevelImage");

  // A strip of every level's picture, and one of their numbers.
  GameObject* strip = page.Get("LevelStrip");
  GameObject* badges = page.Get("LevelBadgeStrip");
  const std::vector<MenuScript::Leveldata>& table = s.menu->MissionsInLevel;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::string number = TwoDigits(static_cast<int>(i + 1));
    GameObject* thumb = e.CreateObject("LevelThumb" + number, strip);
    thumb->transform.localPosition = {kLevelThumbStep * static_cast<float>(i), 0, 0};
    auto* picture = thumb->AddComponent<Image>();
    picture->size = kLevelThumbSize;
    picture->sprite = table[i].lvlimage;
    picture->raycastTarget = false;
    Card(e, badges, "LevelBadge" + number, {kLevelBadgeStep * static_cast<float>(i), 0, 0}, kLevelBadgeSize,
         std::to_string(i + 1));
  }
  // The strips start at their left end.
  strip->transform.SetPosition({kLevelStripRight, strip->transform.position().y, 0});
  badges->transform.SetPosition({kBadgeStripRight, badges->transform.position().y, 0});
  AddScroller<LevelScroll>(page.Get("LevelStripArea"), strip, kLevelStripLeft, kLevelStripRight);
  AddScroller<LevelScroll2>(page.Get("LevelBadgeArea"), badges, kBadgeStripLeft, kBadgeStripRight);
}

void BuildSettingsPage(MenuScene& s, const PageFile& file) {
  const Page page = file.Build(s.engine, s.pages);
  page.Get("SoundBtn")->AddComponent<Sound_RS>()->mytxt = page.Get<Text>("SoundBtnCaption");
  // The sound button's handler is its own, not the menu's dispatcher, which plays the click.
  ClicksOn(page.Get("SoundBtn"), s.menu->MbtnSound.get());
  s.menu->Settings_Ui = page.root();
}

// The back-key handler listens on an object of its own, which stays shown.
GameObject* BuildExitPopUp(MenuScene& s, const PageFile& file) {
  const Page page = file.Build(s.engine, s.pages);
  auto* exit = s.engine.CreateObject("ExitHandler")->AddComponent<ExitPopUp>();
  exit->ExitInNoNet = page.root();
  exit->PopUp = page.Get("PopUp");
  exit->YesBtn = page.Get("YesBtn");
  exit->NoBtn = page.Get("NoBtn");
  ClicksOn(page.root(), s.menu->MbtnSound.get());
  return page.root();
}

}  // namespace

void BuildMenuScene(Engine& engine) {
  MenuPages files;
  if (!ReadMenuPages(files)) return;
  const std::vector<DinosaurModel>& models = GameDinosaurModels();
  const std::vector<int>& prices = GameDinosaurPrices();

  // The controller first: it seeds the saved progress before any page reads it.
  MenuScene s{engine};
  s.menu = engine.CreateObject("MenuScript")->AddComponent<MenuScript>();
  const Page sounds = files.sounds.Build(engine);
  s.menu->MbtnSound = sounds.Get<AudioSource>("MbtnSound");
  // The menu's music loops while the menu is up, under the clicks.
  if (AudioSource* music = sounds.Get<AudioSource>("MenuMusic")) {
    music->loop = true;
    music->volume = kMusicVolume;
    music->playOnAwake = true;
  }

  BuildCamera(s);
  BuildMenuStage(s, models);
  BuildDinosaurStage(s, models);

  // Later pages draw over earlier ones: the exit confirmation over every page, the shutter over all.
  s.pages = files.canvas.Build(engine).root();
  BuildLanding(s, files.landing);
  Upgrade_Scroll* dinosaurList = BuildDinosaurPage(s, files.dinosaurs, models, prices);
  BuildLevelPage(s, files.levels);
  BuildSettingsPage(s, files.settings);
  // The dinosaur list does not scroll while the exit confirmation is up.
  dinosaurList->Camera_Popup = BuildExitPopUp(s, files.exit);
  const Page shutter = files.shutter.Build(engine);
  s.menu->Shuuter = shutter.Get<Image>("Shuuter");
  s.menu->Shuuter->fillAmount = 1;  // the menu opens behind a closed shutter
}

}  // namespace ds
