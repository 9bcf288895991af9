#include "scenes/gameplay_scene.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/ChangeControls.h"
#include "controls/PauseScript.h"
#include "controls/SwipeHandler.h"
#include "level/CityTaskScript.h"
#include "level/DinoCollider.h"
#include "level/DinoController.h"
#include "level/Dino_Obj.h"
#include "level/GamePlayScript.h"
#include "level/GameTimerHandler.h"
#include "level/JumpButton.h"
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
#include "menu/TextUPtween.h"
#include "menu/Text_Up.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/joystick.h"
#include "platform/model.h"
#include "platform/page_loader.h"
#include "platform/physics.h"
#include "platform/player_prefs.h"
#include "platform/ui.h"
#include "scenes/city_layout.h"
#include "scenes/city_life.h"
#include "scenes/map_view.h"
#include "scenes/pause_on_focus_loss.h"
#include "scenes/scene_models.h"
#include "scenes/scene_pages.h"
#include "state/MyGameprefs.h"

namespace ds {
namespace {

// --- designer values ---------------------------------------------------------------------------

// Layers the cameras tell apart: the city is drawn by the main camera, the map markers only by
// the map cameras, the legend only on the full-screen map.
constexpr int kCityLayer = 0;
constexpr int kMapMarkerLayer = 8;
constexpr int kMapLegendLayer = 9;
constexpr int kMainCameraMask = ~((1 << kMapMarkerLayer) | (1 << kMapLegendLayer));
constexpr int kSmallMapMask = (1 << kCityLayer) | (1 << kMapMarkerLayer);
constexpr int kFullMapMask = kSmallMapMask | (1 << kMapLegendLayer);

// The player dinosaur's body. With 500 mass units the 3000 jump impulse lifts it at 6 units per
// second: a hop of about 1.8 units that lands after about 1.2 s, just after the 1 s jump lock.
constexpr float kDinoMass = 500;
// Spins picked up from bumping into things die away within a fraction of a second.
constexpr float kDinoAngularDrag = 5;

// The models are built facing +z; the controller walks along its own +x.
constexpr float kModelFacingController = 90;

// The map camera hangs this high over the dinosaur, looking straight down at the small-map zoom.
const Vector3 kMapCameraPlace{0, 800, 0};
const Vector3 kLookDown{90, 0, 0};
constexpr float kSmallMapSize = 50;
const Vector3 kDinoArrowPlace{0, 30, 0};
// The small map's ground colour, round the city drawn from above.
const Color kMapBackground{0.16f, 0.24f, 0.20f, 1};
// The level's music loops from the start, under everything else.
constexpr float kMusicVolume = 0.45f;
// Markers float this far over the top of the object they mark.
constexpr float kMarkerClearance = 3;

// The ground reaches past the city edge walls.
constexpr float kGroundMargin = 40;
constexpr float kGroundThickness = 1;

constexpr float kMainCameraFar = 1500;

// The mission preview's icon of each target kind.
void SetPreviewIcons(LevelMissionpage& p) {
  p.Hydrant_image = "icon_hydrant";
  p.ElectrcBox_image = "icon_electric_box";
  p.Tree_image = "icon_tree";
  p.Boat_image = "icon_boat";
  p.HouseTrailer_image = "icon_house_trailer";
  p.StreetLight_image = "icon_street_light";
  p.People_image = "icon_people";
  p.Dumpster_image = "icon_dumpster";
  p.Electricpole_image = "icon_electric_pole";
  p.vehicle_image = "icon_vehicle";
  p.oilTank_image = "icon_oil_tanker";
  p.fan_image = "icon_fan";
  p.busstation_image = "icon_bus_station";
  p.school_image = "icon_school";
  p.Stag_image = "icon_stag";
  p.Zebra_image = "icon_zebra";
  p.sheep_image = "icon_sheep";
  p.cow_image = "icon_cow";
  p.bear_image = "icon_bear";
  p.dino_image = "icon_dino";
}

// The map markers of the target table and the tag of the objects each list marks.
struct MarkerRule {
  const char* tag;
  std::vector<Ref<GameObject>> CityTaskScript::*list;
};
const std::array<MarkerRule, 9> kMarkerRules{{
    {"Electric_Boxes", &CityTaskScript::GenartorRadars},
    {"busstation", &CityTaskScript::BunkRadars},
    {"Fan", &CityTaskScript::FanRadars},
    {"Stag", &CityTaskScript::stagRadars},
    {"Zebra", &CityTaskScript::ZebraRadars},
    {"Sheep", &CityTaskScript::SheepRadars},
    {"DinoChild2", &CityTaskScript::DinoRadars},
    {"Bear", &CityTaskScript::BearRadars},
    {"Cow", &CityTaskScript::CowRadars},
}};

// --- the level's page files --------------------------------------------------------------------
// Layout, captions, pictures, sounds and which operation each control calls live in these files
// (docs/pages.md). Each need list names what the wiring below looks up in its file, so a file
// that lacks one is refused when it is read.

using K = PageElementKind;

constexpr int kBoardRows = 4;
constexpr int kPreviewRows = 4;
constexpr int kTreeSounds = 3;

std::vector<PageNeed> SoundNeeds() {
  std::vector<PageNeed> needs;
  for (const char* name : {"Sound_LevelComp", "Sound_LevelComp2", "Sound_LevelFail", "Sound_LevelFail2", "Sound_Hits",
                           "Sound_Human", "Sound_Car", "Sound_FootStep", "LevelMusic", "Sound_Click"})
    needs.push_back({name, K::Sound});
  for (int i = 1; i <= kTreeSounds; ++i) needs.push_back({Numbered("Sound_Tree", i), K::Sound});
  return needs;
}

std::vector<PageNeed> HudNeeds() {
  std::vector<PageNeed> needs{{"TimerTxt", K::Label}, {"TargetCountTxt", K::Label}, {"DamageTxt", K::Label},
                              {"FPSText", K::Label},  {"DinoHelpText", K::Label},   {"MissionBoard", K::Image},
                              {"Joystick", K::Node},  {"JoystickBase", K::Image},   {"JoystickKnob", K::Image},
                              {"JumpBtn", K::Image},  {"ScoreTexts", K::Node},      {"MainText2", K::Label}};
  for (int i = 1; i <= kBoardRows; ++i) needs.push_back({Numbered("BoardRow", i), K::Image});
  return needs;
}

std::vector<PageNeed> PreviewNeeds() {
  std::vector<PageNeed> needs{{"MissionTimeTxt", K::Label}};
  for (int i = 1; i <= kPreviewRows; ++i) needs.push_back({Numbered("MissionRow", i), K::Image});
  return needs;
}

/// Every file of the level, read and checked.
struct LevelPages {
  PageFile sounds, hud, canvas, preview, controls, pause, map, timeUp, complete, fail, help;
};

bool ReadLevelPages(LevelPages& p) {
  return ReadScenePages(
      "GamePlay",
      {{p.sounds, "sounds/level.json", SoundNeeds()},
       {p.hud, "pages/level_hud.json", HudNeeds()},
       {p.canvas, "pages/level_pages_canvas.json", {}},
       {p.preview, "pages/mission_preview.json", PreviewNeeds()},
       {p.controls, "pages/controls_panel.json", {{"leftHandToggle", K::Toggle}, {"rightHandToggle", K::Toggle}}},
       {p.pause, "pages/pause.json",
        {{"SoundBtn", K::Button},
         {"SoundBtnCaption", K::Label},
         {"PauseLeftToggle", K::Toggle},
         {"PauseRightToggle", K::Toggle}}},
       {p.map, "pages/map.json", {}},
       {p.timeUp, "pages/time_up.json", {{"TimeUpBox", K::Image}}},
       {p.complete, "pages/level_complete.json",
        {{"DamageRewardTxt", K::Label},
         {"LevelRewardTxt", K::Label},
         {"CoinsEarnedTxt", K::Label},
         {"CompleteCoinsTxt", K::Label}}},
       {p.fail, "pages/level_fail.json", {}},
       {p.help, "pages/help_panel.json", {}}});
}

// --- what the builders hand each other -----------------------------------------------------

struct LevelScene {
  explicit LevelScene(Engine& e) : engine(e) {}
  Engine& engine;
  CityTaskScript* tasks = nullptr;
  GameTimerHandler* timer = nullptr;
  PlayArea* playArea = nullptr;
  GamePlayScript* gameplay = nullptr;
  DinoController* dino = nullptr;
  DinoCollider* scorer = nullptr;
  GameObject* player = nullptr;
  GameObject* mainCamera = nullptr;
  GameObject* pages = nullptr;
  AudioSource* click = nullptr;  ///< the click of the level's buttons
};

// --- the level's controllers -----------------------------------------------------------------

// Added first, so they wake and start before the pages that read them: the target table must
// know the level before the mission preview first shows, and the countdown before the target
// table sets its time.
void BuildControllers(LevelScene& s) {
  Engine& e = s.engine;
  GameObject* missionsTask = e.CreateObject("MissionsTask");
  s.tasks = missionsTask->AddComponent<CityTaskScript>();
  GameObject* controller = e.CreateObject("PlayArea");
  s.timer = e.CreateObject("GameTimer")->AddComponent<GameTimerHandler>();
  s.timer->Obj = controller;
  s.playArea = controller->AddComponent<PlayArea>();
  s.playArea->MissionsTask = missionsTask;
  s.gameplay = e.CreateObject("GamePlayUI")->AddComponent<GamePlayScript>();
  s.gameplay->TaskObj = missionsTask;
}

void BuildSounds(LevelScene& s, const PageFile& file) {
  const Page sounds = file.Build(s.engine);
  s.playArea->Sound_LevelComp = sounds.Get<AudioSource>("Sound_LevelComp");
  s.playArea->Sound_LevelComp2 = sounds.Get<AudioSource>("Sound_LevelComp2");
  s.playArea->Sound_LevelFail = sounds.Get<AudioSource>("Sound_LevelFail");
  s.playArea->Sound_LevelFail2 = sounds.Get<AudioSource>("Sound_LevelFail2");
  s.scorer->Sound_Hits = sounds.Get<AudioSource>("Sound_Hits");
  s.scorer->Sound_Human = sounds.Get<AudioSource>("Sound_Human");
  s.scorer->Sound_Car = sounds.Get<AudioSource>("Sound_Car");
  for (int i = 1; i <= kTreeSounds; ++i)
    s.scorer->Sound_Tree.push_back(sounds.Get<AudioSource>(Numbered("Sound_Tree", i)));
  s.dino->Sound_FootStep = sounds.Get<AudioSource>("Sound_FootStep");
  s.click = sounds.Get<AudioSource>("Sound_Click");
  if (AudioSource* music = sounds.Get<AudioSource>("LevelMusic")) {
    music->loop = true;
    music->volume = kMusicVolume;
    music->playOnAwake = true;
  }
}

// --- the city ------------------------------------------------------------------------------------

void BuildGround(Engine& e, const CityLayout& city) {
  GameObject* ground = e.CreateObject("Ground");
  auto* box = ground->AddComponent<BoxCollider>();
  const float side = 2 * (city.halfExtent + kGroundMargin);
  box->size = {side, kGroundThickness, side};
  box->center = {0, -kGroundThickness / 2, 0};  // its top is the street level, y 0
  auto* look = ground->AddComponent<MeshRenderer>();
  look->model = GameModelChoice().ground;
  look->castShadows = false;
}

// What an object looks like; a kind the choice file leaves out is not drawn.
void AddLook(GameObject* o, const std::string& model, bool castShadows = true) {
  if (model.empty()) return;
  auto* look = o->AddComponent<MeshRenderer>();
  look->model = model;
  look->castShadows = castShadows;
}

void AddMarker(Engine& e, GameObject* marked, const CityKind& kind, CityTaskScript& tasks) {
  for (const MarkerRule& rule : kMarkerRules) {
    if (marked->tag != rule.tag) continue;
    // After the kind's own children, which the collision scoring finds by position.
    GameObject* marker = Hidden(e.CreateObject(marked->name + "_Radar", marked));
    marker->layer = kMapMarkerLayer;
    marker->transform.localPosition = {0, kind.size.y + kMarkerClearance, 0};
    AddLook(marker, GameModelChoice().marker, false);
    (tasks.*rule.list).push_back(marker);
  }
}

// Each object stands on its base (the collider's centre is half its height up) with the children
// its kind gives it; objects the map can mark get their (hidden) marker.
void BuildCity(Engine& e, const CityLayout& city, CityTaskScript& tasks) {
  GameObject* root = e.CreateObject("City");
  for (const CityObject& placed : city.objects) {
    const CityKind& kind = city.kinds.at(placed.kind);
    GameObject* o = e.CreateObject(placed.name, root);
    o->tag = kind.tag;
    o->layer = kCityLayer;
    o->transform.localPosition = placed.position;
    o->transform.SetLocalEulerAngles({0, placed.heading, 0});
    auto* box = o->AddComponent<BoxCollider>();
    box->size = kind.size;
    box->center = {0, kind.size.y / 2, 0};
    AddLook(o, GameModelChoice().For(placed.kind, placed.name));
    for (const CityKindChild& child : kind.children) e.CreateObject(child.name, o)->SetActive(child.active);
    AddMarker(e, o, kind, tasks);
  }
}

GameObject* BuildStartPoints(Engine& e, const CityLayout& city) {
  GameObject* places = e.CreateObject("MyDinoPlaces");
  for (std::size_t i = 0; i < city.startPoints.size(); ++i) {
    const CityStartPoint& p = city.startPoints[i];
    GameObject* point = Hidden(e.CreateObject("StartPoint" + TwoDigits(static_cast<int>(i + 1)), places));
    point->transform.localPosition = p.position;
    point->transform.SetLocalEulerAngles({0, p.heading, 0});
  }
  return places;
}

// --- the player dinosaur ---------------------------------------------------------------------

// The four camera anchors of a model, in the model's own space (it faces +z): behind, high
// behind, beside and in front, each looking at the dinosaur.
void AddCameraAnchors(Engine& e, GameObject* model, const Vector3& size, Dino_Obj& dino) {
  const float width = size.x, height = size.y, length = size.z;
  struct Anchor {
    Vector3 place, angles;
  };
  const std::array<Anchor, 4> anchors{{
      {{0, height * 1.4f, -length * 1.6f}, {15, 0, 0}},
      {{0, height * 2.5f, -length * 2.2f}, {30, 0, 0}},
      {{width * 4, height, 0}, {10, -90, 0}},
      {{0, height, length * 1.8f}, {10, 180, 0}},
  }};
  for (std::size_t i = 0; i < anchors.size(); ++i) {
    GameObject* anchor = e.CreateObject("CamPos" + std::to_string(i + 1), model);
    anchor->transform.localPosition = anchors[i].place;
    anchor->transform.SetLocalEulerAngles(anchors[i].angles);
    dino.CamPos.push_back(anchor);
  }
}

// The played dinosaur's size decides the body's collider; an index the saved value does not name
// plays the first dinosaur, as the controller does.
Vector3 PlayedDinosaurSize(const std::vector<DinosaurModel>& models) {
  if (models.empty()) return Vec3::one;
  const int saved = PlayerPrefs::GetInt(MyGameprefs::SelectedDino);
  const bool valid = saved >= 0 && saved < static_cast<int>(models.size());
  return models[valid ? static_cast<std::size_t>(saved) : 0].size;
}

void BuildPlayer(LevelScene& s, const std::vector<DinosaurModel>& models, GameObject* startPoints) {
  Engine& e = s.engine;
  s.player = e.CreateObject("PlayerDino");
  s.player->tag = "Player";
  auto* body = s.player->AddComponent<Rigidbody>();
  body->mass = kDinoMass;
  body->angularDrag = kDinoAngularDrag;
  body->constraints = RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
  // The body is turned like the models (length along the controller's +x).
  const Vector3 size = PlayedDinosaurSize(models);
  auto* box = s.player->AddComponent<BoxCollider>();
  box->size = {size.z, size.y, size.x};
  box->center = {0, size.y / 2, 0};

  // The models come before the controller: it shows the played one while it wakes.
  std::vector<Ref<GameObject>> modelObjects;
  for (const DinosaurModel& m : models) {
    GameObject* model = Hidden(e.CreateObject(m.name, s.player));
    model->transform.SetLocalEulerAngles({0, kModelFacingController, 0});
    GameObject* rig = e.CreateObject(m.model, model);
    rig->AddComponent<Animator>();  // the mesh's rig
    AddLook(rig, m.model);
    auto* dino = model->AddComponent<Dino_Obj>();
    AddCameraAnchors(e, model, m.size, *dino);
    modelObjects.push_back(model);
  }

  s.dino = s.player->AddComponent<DinoController>();
  s.dino->MyDino = std::move(modelObjects);
  s.dino->MyDinoPlaces = startPoints;
  s.scorer = s.player->AddComponent<DinoCollider>();

  GameObject* arrow = e.CreateObject("DinoArrow", s.player);
  arrow->layer = kMapMarkerLayer;
  arrow->transform.localPosition = kDinoArrowPlace;
  AddLook(arrow, GameModelChoice().arrow, false);
  s.gameplay->DinoArrow = arrow;

  // A blood splash template, copied onto each person that is hit.
  GameObject* blood = Hidden(e.CreateObject("BloodSplash"));
  e.CreateObject("BloodDrops", blood);
  s.scorer->BloodPart = blood;
}

// --- cameras -------------------------------------------------------------------------------------

Camera* MapCamera(GameObject* o) {
  auto* cam = o->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = kSmallMapSize;
  cam->cullingMask = kSmallMapMask;
  return cam;
}

// Reference cameras only lend their layer masks to the map camera; they draw nothing.
Ref<Camera> ReferenceCamera(Engine& e, const char* name, int mask) {
  auto* cam = e.CreateObject(name)->AddComponent<Camera>();
  cam->orthographic = true;
  cam->cullingMask = mask;
  cam->SetEnabled(false);
  return cam;
}

void BuildCameras(LevelScene& s) {
  Engine& e = s.engine;
  s.mainCamera = e.CreateObject("MainCamera");
  s.mainCamera->tag = "MainCamera";
  auto* cam = s.mainCamera->AddComponent<Camera>();
  cam->farClipPlane = kMainCameraFar;
  cam->cullingMask = kMainCameraMask;
  s.mainCamera->AddComponent<AudioListener>();
  s.dino->MyCameraa = s.mainCamera;
  s.gameplay->CamScriptObj = s.mainCamera;

  // The map camera rides over the dinosaur until the full-screen map lifts it off.
  GameObject* mapCam = e.CreateObject("MinmapCam", s.player);
  mapCam->transform.localPosition = kMapCameraPlace;
  mapCam->transform.SetLocalEulerAngles(kLookDown);
  Camera* map = MapCamera(mapCam);
  map->depth = 1;
  map->clearFlags = Camera::ClearFlags::SolidColor;
  map->backgroundColor = kMapBackground;
  mapCam->AddComponent<MapView>();
  // The overlay draws the markers over the map the camera below it drew.
  GameObject* overlayCam = e.CreateObject("MinmapCamOverlay", mapCam);
  Camera* overlay = MapCamera(overlayCam);
  overlay->depth = 2;
  overlay->clearFlags = Camera::ClearFlags::Depth;
  overlay->cullingMask = 1 << kMapMarkerLayer;
  overlayCam->AddComponent<MapView>();
  s.gameplay->MinmapCam = mapCam;
  s.gameplay->RefMiniMap1 = ReferenceCamera(e, "RefMiniMap1", kFullMapMask);
  s.gameplay->RefMiniMap2 = ReferenceCamera(e, "RefMiniMap2", kSmallMapMask);
}

// --- the in-level interface ------------------------------------------------------------------

// The stick's area is where its base picture lies, from the stick's own place.
Rect StickArea(const Image& base) {
  const Vector3 at = base.transform().localPosition;
  return {at.x - base.size.x / 2, at.y - base.size.y / 2, base.size.x, base.size.y};
}

void BuildHud(LevelScene& s, const PageFile& file) {
  const Page hud = file.Build(s.engine);
  s.timer->TimerTxt = hud.Get<Text>("TimerTxt");
  s.playArea->Text_TargetCount = hud.Get<Text>("TargetCountTxt");
  s.scorer->Text_ScoreInGame = hud.Get<Text>("DamageTxt");
  Text* fps = hud.Get<Text>("FPSText");
  fps->gameObject()->AddComponent<FPSDisplay>()->Fpstxtt = fps;
  s.dino->MyHelpText = hud.Get<Text>("DinoHelpText");

  for (int i = 1; i <= kBoardRows; ++i) s.gameplay->MissionsObj_ui.push_back(hud.Get<Image>(Numbered("BoardRow", i)));
  s.gameplay->MissionBoardInPlayArea = hud.Get("MissionBoard");

  // The stick's place is the layout's: the dinosaur controller moves it on waking.
  auto* joystick = hud.Get("Joystick")->AddComponent<OnScreenJoystick>();
  joystick->area = StickArea(*hud.Get<Image>("JoystickBase"));
  joystick->handle = hud.Get("JoystickKnob");
  hud.Get("JumpBtn")->AddComponent<JumpButton>()->_dino = s.dino;

  // The floating "+N" of every scoring hit: copies of a hidden template that fly to the score.
  auto* textUp = hud.Get("ScoreTexts")->AddComponent<Text_Up>();
  GameObject* floating = hud.Get("MainText2");
  floating->AddComponent<TextUPtween>()->Is_Pos1 = true;
  textUp->MainText2 = floating;
  ClicksOn(hud.root(), s.click);
}

// --- pages -----------------------------------------------------------------------------------------

GameObject* BuildMissionPreview(LevelScene& s, const PageFile& file) {
  const Page page = file.Build(s.engine, s.pages);
  auto* preview = page.root()->AddComponent<LevelMissionpage>();
  SetPreviewIcons(*preview);
  preview->MissionTime_txt = page.Get<Text>("MissionTimeTxt");
  for (int i = 1; i <= kPreviewRows; ++i) preview->MissionsObj_ui.push_back(page.Get(Numbered("MissionRow", i)));
  WireEntry(*preview, page);
  s.gameplay->NewPrelevelTask = page.root();
  return page.root();
}

// Level 1 shows it instead of the mission preview, once per run; its button brings the preview.
void BuildHelpPanel(LevelScene& s, const PageFile& file, GameObject* preview) {
  const Page panel = file.Build(s.engine, s.pages);
  auto* help = s.engine.CreateObject("HelpPopUp")->AddComponent<HelpPopUp>();
  help->MyHelpUi = panel.root();
  help->MissionUi = preview;
}

void BuildControlPanel(LevelScene& s, const PageFile& file) {
  const Page panel = file.Build(s.engine, s.pages);
  auto* controls = panel.root()->AddComponent<ChangeControls>();
  controls->leftHandToggle = panel.Get<Toggle>("leftHandToggle");
  controls->rightHandToggle = panel.Get<Toggle>("rightHandToggle");
  s.playArea->ChangeControlsPanel = panel.root();
}

void BuildPausePage(LevelScene& s, const PageFile& file) {
  const Page page = file.Build(s.engine, s.pages);
  auto* sound = page.Get("SoundBtn")->AddComponent<Sound_RS>();
  sound->mytxt = page.Get<Text>("SoundBtnCaption");
  // The saved layout shows as the page opens; a fresh game's is the left hand.
  auto* layout = page.root()->AddComponent<PauseScript>();
  layout->LeftHandToggle = page.Get<Toggle>("PauseLeftToggle");
  layout->rightHandToggle = page.Get<Toggle>("PauseRightToggle");
  s.playArea->PausePage = page.root();
}

void BuildMapOverlay(LevelScene& s, const PageFile& file) {
  const Page page = file.Build(s.engine, s.pages);
  auto* swipe = page.root()->AddComponent<SwipeHandler>();
  GameObject* mapCam = s.gameplay->MinmapCam.get();
  swipe->bigMapView = mapCam->GetComponent<Camera>();
  swipe->bigMap2View = mapCam->GetChild(0)->GetComponent<Camera>();
  s.gameplay->LegendMapObj = page.root();
  // Both map cameras fill the screen while this page is up.
  for (GameObject* cam : {mapCam, mapCam->GetChild(0)})
    if (auto* view = cam->GetComponent<MapView>()) view->fullMap = page.root();
}

void BuildTimeUpPopUp(LevelScene& s, const PageFile& file) {
  const Page page = file.Build(s.engine, s.pages);
  GameObject* box = page.Get("TimeUpBox");
  box->AddComponent<InfoBoxFail>();
  s.playArea->PopUpLevelFail = box;
}

void BuildCompletePage(LevelScene& s, const PageFile& file) {
  const Page page = file.Build(s.engine, s.pages);
  auto* complete = page.root()->AddComponent<Levelcompletepage>();
  complete->LevelScore = page.Get<Text>("DamageRewardTxt");
  complete->RewardCoins = page.Get<Text>("LevelRewardTxt");
  complete->Coinsearned = page.Get<Text>("CoinsEarnedTxt");
  complete->CoinsTxt = page.Get<Text>("CompleteCoinsTxt");
  WireEntry(*complete, page);
  s.playArea->LevelCompletePage = page.root();
}

void BuildFailPage(LevelScene& s, const PageFile& file) {
  const Page page = file.Build(s.engine, s.pages);
  WireEntry(*page.root()->AddComponent<LevelFailPage>(), page);
  s.playArea->LevelFailPage = page.root();
}

// Later pages draw over earlier ones: the pop-up and the result pages come last.
void BuildPages(LevelScene& s, const LevelPages& files) {
  s.pages = files.canvas.Build(s.engine).root();
  GameObject* preview = BuildMissionPreview(s, files.preview);
  BuildControlPanel(s, files.controls);
  BuildPausePage(s, files.pause);
  BuildMapOverlay(s, files.map);
  BuildTimeUpPopUp(s, files.timeUp);
  BuildCompletePage(s, files.complete);
  BuildFailPage(s, files.fail);
  // Last, so it starts after the interface controller has opened the preview it replaces.
  BuildHelpPanel(s, files.help, preview);
  ClicksOn(s.pages, s.click);
}

// A level loaded without the menu (a retry, a script, the play command) still shows its target
// texts: they come from the level table for the saved level. Texts the menu left are kept, and a
// level the table does not have leaves the rows empty.
void FillMissionTextsFromTable() {
  auto& texts = MenuScript::TaskTextt;
  texts.resize(MenuScript::kRowsPerLevel);
  if (std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return !t.empty(); })) return;
  const MenuScript::Leveldata* level = MenuScript::LevelData(PlayerPrefs::GetInt(MyGameprefs::Current1Level));
  if (!level) return;
  for (std::size_t i = 0; i < texts.size() && i < level->MissionData.size(); ++i) texts[i] = level->MissionData[i];
}

}  // namespace

void BuildGamePlayScene(Engine& engine) {
  // Every page file is checked before anything of the level exists: a broken one leaves the scene
  // empty with one error line, not half built.
  LevelPages pages;
  if (!ReadLevelPages(pages)) return;
  FillMissionTextsFromTable();
  const CityLayout& city = GameCityLayout();
  LevelScene s{engine};
  BuildControllers(s);
  BuildGround(engine, city);
  BuildCity(engine, city, *s.tasks);
  GameObject* startPoints = BuildStartPoints(engine, city);
  BuildPlayer(s, GameDinosaurModels(), startPoints);
  BuildCameras(s);
  BuildSounds(s, pages.sounds);
  BuildHud(s, pages.hud);
  BuildPages(s, pages);
  BuildCityLife(engine, city);
  engine.CreateObject("FocusPause")->AddComponent<PauseOnFocusLoss>();
}

void BuildLoadingScene(Engine& engine) {
  PageFile page;
  if (!ReadScenePages("Loading", {{page, "pages/loading.json", {}}})) return;
  page.Build(engine);
  engine.CreateObject("Loading")->AddComponent<Loading_RS>();
}

GameObject* PlayerDinosaur() { return DinoController::myScript ? DinoController::myScript->gameObject() : nullptr; }

}  // namespace ds
