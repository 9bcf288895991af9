#include "scenes/gameplay_scene.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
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
#include "menu/Sound_RS.h"
#include "menu/TextUPtween.h"
#include "menu/Text_Up.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/joystick.h"
#include "platform/log.h"
#include "platform/model.h"
#include "platform/physics.h"
#include "platform/player_prefs.h"
#include "platform/ui.h"
#include "scenes/city_layout.h"
#include "scenes/map_view.h"
#include "scenes/pause_on_focus_loss.h"
#include "scenes/scene_models.h"
#include "scenes/pointer_relay.h"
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
// Markers float this far over the top of the object they mark.
constexpr float kMarkerClearance = 3;

// The ground reaches past the city edge walls.
constexpr float kGroundMargin = 40;
constexpr float kGroundThickness = 1;

constexpr float kMainCameraFar = 1500;
// The small map's ground colour, round the city drawn from above.
const Color kMapBackground{0.16f, 0.24f, 0.20f, 1};

// --- page layout ------------------------------------------------------------------------------
// Page space is 1280 x 800 with its origin at the bottom-left; a page's elements are placed from
// the page's centre. Within a page no two interactable widgets overlap, so a tap at a widget's
// centre always reaches that widget.

/// Where a widget sits (its centre, from its parent) and how big it is.
struct Place {
  Vector2 at;
  Vector2 size;
};

constexpr Vector2 kPageCentre{640, 400};
constexpr Vector2 kFullPage{1280, 800};
constexpr Vector2 kPageButton{240, 80};
constexpr Vector2 kIconButton{90, 90};
constexpr Vector2 kCloseButton{50, 50};
constexpr Vector2 kToggleSize{300, 80};
constexpr Vector2 kTitleSize{600, 60};
constexpr Vector2 kLineSize{600, 50};
constexpr int kTitleFont = 44, kBodyFont = 30, kSmallFont = 20;

namespace hud {
// Buttons along the top right, the clock over the target counter in the middle, the damage and
// the readouts on the left.
constexpr Place kPause{{1215, 735}, kIconButton};
constexpr Place kMap{{1105, 735}, kIconButton};
constexpr Place kCamera{{995, 735}, kIconButton};
constexpr Place kClock{{640, 765}, {220, 50}};
constexpr Place kTargetCounter{{640, 720}, {320, 40}};
constexpr Place kDamage{{170, 765}, {300, 40}};
constexpr Place kFps{{130, 720}, {220, 30}};
constexpr Place kDinoReadout{{170, 685}, {300, 30}};
constexpr Place kTipBox{{640, 650}, {460, 60}};
constexpr Place kTipText{{-30, 0}, {380, 50}};
constexpr Place kTipClose{{200, 0}, kCloseButton};
constexpr Vector2 kFloatingText{160, 50};

// The mission board hangs from an anchor below the page: its local y 150 shows it above the
// bottom edge, 18 tucks it away with only its tab showing.
constexpr Vector2 kBoardAnchor{640, -70};
constexpr float kBoardTuckedY = 18;
constexpr Vector2 kBoardSize{560, 140};
constexpr Place kBoardTab{{0, 88}, {140, 36}};
// Each row is its target's icon at the left, its text beside it.
constexpr float kBoardIconX = -240;
constexpr Vector2 kBoardIcon{28, 28};
constexpr Place kBoardRowText{{250, 0}, {470, 28}};
constexpr std::array<float, 4> kBoardRowY{45, 15, -15, -45};

// The on-screen stick (its left-hand place is the page's corner; the right-hand place is set by
// the dinosaur controller) and the jump button above the right-hand place.
constexpr Rect kStickArea{0, 0, 250, 250};
constexpr Vector2 kStickKnob{90, 90};
constexpr Place kJump{{1180, 350}, {140, 140}};
}  // namespace hud

namespace preview_page {
constexpr Place kTitle{{0, 300}, kTitleSize};
constexpr Place kTime{{0, 230}, {900, 50}};
constexpr std::array<float, 4> kRowY{140, 70, 0, -70};
// Each row is its target's icon at the left, its text beside it.
constexpr float kRowIconX = -290;
constexpr Vector2 kRowIcon{56, 56};
constexpr Place kRowText{{330, 0}, {540, 50}};
constexpr Place kPlay{{170, -250}, kPageButton};
constexpr Place kBack{{-170, -250}, kPageButton};
constexpr Place kHelpBox{{470, 300}, {300, 90}};
constexpr Place kHelpText{{-20, 0}, {240, 80}};
constexpr Place kHelpClose{{125, 20}, kCloseButton};
}  // namespace preview_page

namespace help_page {
constexpr Place kTitle{{0, 250}, kTitleSize};
constexpr Place kText{{0, 60}, {900, 220}};
constexpr Place kClose{{0, -250}, kPageButton};
}  // namespace help_page

namespace controls_page {
constexpr Place kTitle{{0, 250}, {700, 60}};
constexpr Vector2 kLeftHand{-200, 50};
constexpr Vector2 kRightHand{200, 50};
constexpr Place kContinue{{0, -200}, kPageButton};
}  // namespace controls_page

namespace pause_page {
constexpr Place kTitle{{0, 300}, kTitleSize};
constexpr Place kResume{{0, 170}, kPageButton};
constexpr Place kRetry{{0, 70}, kPageButton};
constexpr Place kHome{{0, -30}, kPageButton};
constexpr Place kSound{{0, -130}, kPageButton};
constexpr Vector2 kLeftHand{-200, -260};
constexpr Vector2 kRightHand{200, -260};
}  // namespace pause_page

namespace map_page {
constexpr Place kTitle{{0, 350}, {400, 50}};
constexpr Place kClose{{575, 335}, kIconButton};
constexpr Place kZoomIn{{575, 120}, kIconButton};
constexpr Place kZoomOut{{575, 10}, kIconButton};
}  // namespace map_page

namespace time_up_page {
constexpr Vector2 kBoxSize{700, 400};
constexpr Place kText{{0, 120}, kTitleSize};
constexpr Place kVideo{{0, 20}, {320, 80}};
constexpr Place kGiveUp{{-160, -110}, {260, 70}};
constexpr Place kClose{{160, -110}, {260, 70}};
}  // namespace time_up_page

namespace complete_page {
constexpr Place kTitle{{0, 300}, kTitleSize};
constexpr Place kDamageReward{{0, 170}, kLineSize};
constexpr Place kLevelReward{{0, 110}, kLineSize};
constexpr Place kCoinsEarned{{0, 50}, kLineSize};
constexpr Place kBalance{{0, -20}, {300, 50}};
constexpr Place kShare{{0, -140}, {240, 70}};
constexpr Place kHome{{-400, -250}, kPageButton};
constexpr Place kDinosaurs{{-130, -250}, kPageButton};
constexpr Place kNext{{140, -250}, kPageButton};
constexpr Place kVideo{{410, -250}, kPageButton};
}  // namespace complete_page

namespace fail_page {
constexpr Place kTitle{{0, 250}, kTitleSize};
constexpr Place kText{{0, 120}, {800, 50}};
constexpr Place kRetry{{-280, -200}, kPageButton};
constexpr Place kHome{{0, -200}, kPageButton};
constexpr Place kVideo{{280, -200}, kPageButton};
}  // namespace fail_page

constexpr Place kLoadingText{{0, -250}, {400, 60}};

// Sounds: clip names and lengths in seconds.
struct SoundSpec {
  const char* object;
  const char* clip;
  float length;
};
constexpr SoundSpec kLevelCompleteSound{"Sound_LevelComp", "level_complete", 2.0f};
constexpr SoundSpec kLevelCompleteSound2{"Sound_LevelComp2", "level_complete_jingle", 1.5f};
constexpr SoundSpec kTimeUpSound{"Sound_LevelFail", "time_up", 1.5f};
constexpr SoundSpec kLevelFailSound{"Sound_LevelFail2", "level_fail", 2.0f};
constexpr SoundSpec kHitSound{"Sound_Hits", "hit_thud", 0.4f};
constexpr SoundSpec kHumanSound{"Sound_Human", "scream", 0.8f};
constexpr SoundSpec kCarSound{"Sound_Car", "metal_crash", 0.9f};
constexpr std::array<SoundSpec, 3> kTreeSounds{{{"Sound_Tree1", "tree_fall_1", 1.2f},
                                                {"Sound_Tree2", "tree_fall_2", 1.3f},
                                                {"Sound_Tree3", "tree_fall_3", 1.1f}}};
constexpr SoundSpec kFootStepSound{"Sound_FootStep", "footstep", 0.35f};
// The level's music loops from the start, under everything else.
constexpr SoundSpec kLevelMusic{"LevelMusic", "music_level", 27.8f};
constexpr float kMusicVolume = 0.45f;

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

// --- small builders ----------------------------------------------------------------------------

GameObject* Node(Engine& e, const std::string& name, GameObject* parent, Vector2 at = {0, 0}) {
  GameObject* o = e.CreateObject(name, parent);
  o->transform.localPosition = {at.x, at.y, 0};
  return o;
}

GameObject* Hidden(GameObject* o) {
  o->SetActive(false);
  return o;
}

Image* AddImage(GameObject* o, Vector2 size, std::string sprite) {
  auto* image = o->AddComponent<Image>();
  image->size = size;
  image->sprite = std::move(sprite);
  return image;
}

// Labels are read, not pressed: taps go through them to whatever lies below.
Text* AddLabel(GameObject* o, Vector2 size, std::string text, int fontSize) {
  auto* label = o->AddComponent<Text>();
  label->size = size;
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->raycastTarget = false;
  return label;
}

Text* Label(Engine& e, const std::string& name, GameObject* parent, Place place, std::string text,
            int fontSize = kBodyFont) {
  return AddLabel(Node(e, name, parent, place.at), place.size, std::move(text), fontSize);
}

/// A full-page panel whose picture stops taps from reaching what lies below it.
GameObject* Page(Engine& e, const std::string& name, GameObject* parent, std::string sprite) {
  GameObject* page = Node(e, name, parent, kPageCentre);
  AddImage(page, kFullPage, std::move(sprite));
  return page;
}

using Handler = std::function<void(GameObject* pressed)>;

Button* MakeButton(Engine& e, const std::string& name, GameObject* parent, Place place, std::string caption,
                   Handler onClick) {
  GameObject* o = Node(e, name, parent, place.at);
  auto* button = o->AddComponent<Button>();
  button->size = place.size;
  AddLabel(Node(e, name + "Caption", o), place.size, std::move(caption), kBodyFont);
  button->AddListener([onClick = std::move(onClick), o] { onClick(o); });
  return button;
}

Toggle* MakeToggle(Engine& e, const std::string& name, GameObject* parent, Vector2 at, std::string caption, bool on,
                   std::function<void(bool)> onChanged) {
  GameObject* o = Node(e, name, parent, at);
  auto* toggle = o->AddComponent<Toggle>();
  toggle->size = kToggleSize;
  toggle->SetIsOnWithoutNotify(on);
  AddLabel(Node(e, name + "Caption", o), kToggleSize, std::move(caption), kBodyFont);
  toggle->AddListener(std::move(onChanged));
  return toggle;
}

Ref<AudioSource> Sound(Engine& e, GameObject* parent, const SoundSpec& spec) {
  auto* source = e.CreateObject(spec.object, parent)->AddComponent<AudioSource>();
  source->clip = {spec.clip, spec.length};
  return source;
}

GameObject* MakeCanvas(Engine& e, const std::string& name, int sortingOrder) {
  GameObject* o = e.CreateObject(name);
  o->AddComponent<Canvas>()->sortingOrder = sortingOrder;
  return o;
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
  GameObject* hud = nullptr;
  GameObject* pages = nullptr;
  Handler levelButtons;  // GamePlayScript.ButtonClicks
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
  s.levelButtons = [g = s.gameplay](GameObject* pressed) { g->ButtonClicks(pressed); };
}

void BuildSounds(LevelScene& s) {
  Engine& e = s.engine;
  GameObject* sounds = e.CreateObject("LevelSounds");
  s.playArea->Sound_LevelComp = Sound(e, sounds, kLevelCompleteSound);
  s.playArea->Sound_LevelComp2 = Sound(e, sounds, kLevelCompleteSound2);
  s.playArea->Sound_LevelFail = Sound(e, sounds, kTimeUpSound);
  s.playArea->Sound_LevelFail2 = Sound(e, sounds, kLevelFailSound);
  s.scorer->Sound_Hits = Sound(e, sounds, kHitSound);
  s.scorer->Sound_Human = Sound(e, sounds, kHumanSound);
  s.scorer->Sound_Car = Sound(e, sounds, kCarSound);
  for (const SoundSpec& tree : kTreeSounds) s.scorer->Sound_Tree.push_back(Sound(e, sounds, tree));
  s.dino->Sound_FootStep = Sound(e, sounds, kFootStepSound);
  Ref<AudioSource> music = Sound(e, sounds, kLevelMusic);
  music->loop = true;
  music->volume = kMusicVolume;
  music->playOnAwake = true;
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

void BuildMissionBoard(LevelScene& s) {
  Engine& e = s.engine;
  GameObject* anchor = Node(e, "MissionBoardAnchor", s.hud, hud::kBoardAnchor);
  GameObject* board = Node(e, "MissionBoard", anchor, {0, hud::kBoardTuckedY});
  AddImage(board, hud::kBoardSize, "mission_board");
  for (std::size_t i = 0; i < hud::kBoardRowY.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    GameObject* row = Node(e, "BoardRow" + n, board, {hud::kBoardIconX, hud::kBoardRowY[i]});
    Image* icon = AddImage(row, hud::kBoardIcon, "");
    Label(e, "BoardRowTxt" + n, row, hud::kBoardRowText, "", kSmallFont);
    s.gameplay->MissionsObj_ui.push_back(icon);
  }
  MakeButton(e, "MissionBoardTab", board, hud::kBoardTab, "Targets",
             [g = s.gameplay, board](GameObject*) { g->Mission_btn(board); });
  s.gameplay->MissionBoardInPlayArea = board;
}

void BuildControls(LevelScene& s) {
  Engine& e = s.engine;
  // The stick's place is the layout's: the dinosaur controller moves it on waking.
  GameObject* stick = Node(e, "Joystick", s.hud);
  auto* joystick = stick->AddComponent<OnScreenJoystick>();
  joystick->area = hud::kStickArea;
  const Vector2 stickSize{hud::kStickArea.width, hud::kStickArea.height};
  AddImage(Node(e, "JoystickBase", stick, stickSize / 2.0f), stickSize, "joystick_base")->raycastTarget = false;
  GameObject* knob = Node(e, "JoystickKnob", stick, stickSize / 2.0f);
  AddImage(knob, hud::kStickKnob, "joystick_knob")->raycastTarget = false;
  joystick->handle = knob;

  GameObject* jump = Node(e, "JumpBtn", s.hud, hud::kJump.at);
  AddImage(jump, hud::kJump.size, "button_jump");
  jump->AddComponent<JumpButton>()->_dino = s.dino;
}

void BuildHud(LevelScene& s) {
  Engine& e = s.engine;
  s.hud = MakeCanvas(e, "InGameCanvas", 0);
  MakeButton(e, "PauseBtn", s.hud, hud::kPause, "II", s.levelButtons);
  MakeButton(e, "miniMap_btn", s.hud, hud::kMap, "Map", s.levelButtons);
  MakeButton(e, "cameraBtn", s.hud, hud::kCamera, "Cam", s.levelButtons);
  s.timer->TimerTxt = Label(e, "TimerTxt", s.hud, hud::kClock, "", kTitleFont);
  s.playArea->Text_TargetCount = Label(e, "TargetCountTxt", s.hud, hud::kTargetCounter, "");
  s.scorer->Text_ScoreInGame = Label(e, "DamageTxt", s.hud, hud::kDamage, "Damage   0");
  Text* fps = Label(e, "FPSText", s.hud, hud::kFps, "", kSmallFont);
  fps->gameObject()->AddComponent<FPSDisplay>()->Fpstxtt = fps;
  s.dino->MyHelpText = Label(e, "DinoHelpText", s.hud, hud::kDinoReadout, "", kSmallFont);

  GameObject* tip = Node(e, "TipBox", s.hud, hud::kTipBox.at);
  AddImage(tip, hud::kTipBox.size, "tip_box");
  Label(e, "TipTxt", tip, hud::kTipText, "Knock the city down to meet the targets", kSmallFont);
  MakeButton(e, "closeBtn", tip, hud::kTipClose, "X", s.levelButtons);

  BuildMissionBoard(s);
  BuildControls(s);

  // The floating "+N" of every scoring hit: copies of a hidden template that fly to the score.
  GameObject* spawner = Node(e, "ScoreTexts", s.hud);
  auto* textUp = spawner->AddComponent<Text_Up>();
  GameObject* floating = Hidden(Node(e, "MainText2", spawner));
  AddLabel(floating, hud::kFloatingText, "", kBodyFont);
  floating->AddComponent<TextUPtween>()->Is_Pos1 = true;
  textUp->MainText2 = floating;
}

// --- pages -----------------------------------------------------------------------------------------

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

GameObject* BuildMissionPreview(LevelScene& s) {
  Engine& e = s.engine;
  GameObject* page = Hidden(Page(e, "MissionPreview", s.pages, "panel_mission"));
  auto* preview = page->AddComponent<LevelMissionpage>();
  SetPreviewIcons(*preview);
  Text* title = Label(e, "MissionTitle", page, preview_page::kTitle, "Missions", kTitleFont);
  preview->MissionTime_txt = Label(e, "MissionTimeTxt", page, preview_page::kTime, "");
  for (std::size_t i = 0; i < preview_page::kRowY.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    GameObject* row = Node(e, "MissionRow" + n, page, {preview_page::kRowIconX, preview_page::kRowY[i]});
    AddImage(row, preview_page::kRowIcon, "");
    Label(e, "MissionRowTxt" + n, row, preview_page::kRowText, "");
    preview->MissionsObj_ui.push_back(row);
    preview->fromLeft_obj.push_back(row);
  }
  const Handler previewButtons = [preview](GameObject* pressed) { preview->ButtonClicks(pressed); };
  Button* play = MakeButton(e, "MissionContinue", page, preview_page::kPlay, "Play", previewButtons);
  Button* back = MakeButton(e, "Closemission", page, preview_page::kBack, "Back", previewButtons);

  GameObject* help = Node(e, "MissionHelpBox", page, preview_page::kHelpBox.at);
  AddImage(help, preview_page::kHelpBox.size, "help_box");
  Label(e, "MissionHelpTxt", help, preview_page::kHelpText, "Meet every target before the time runs out", kSmallFont);
  MakeButton(e, "closehelp", help, preview_page::kHelpClose, "X", previewButtons);

  preview->movefrom_obj = {title->gameObject()};
  preview->fromDown_obj = {play->gameObject(), back->gameObject()};
  preview->fromRight_obj = {preview->MissionTime_txt->gameObject()};
  s.gameplay->NewPrelevelTask = page;
  return page;
}

// Level 1 shows it instead of the mission preview, once per run; its button brings the preview.
void BuildHelpPanel(LevelScene& s, GameObject* preview) {
  Engine& e = s.engine;
  GameObject* panel = Hidden(Page(e, "HelpPanel", s.pages, "panel_help"));
  Label(e, "HelpTitle", panel, help_page::kTitle, "How to play", kTitleFont);
  Label(e, "HelpTxt", panel, help_page::kText,
        "Steer with the stick, jump with the button, and trample everything the targets ask for.");
  MakeButton(e, "HelpcloseBtn", panel, help_page::kClose, "Got it", s.levelButtons);
  auto* help = e.CreateObject("HelpPopUp")->AddComponent<HelpPopUp>();
  help->MyHelpUi = panel;
  help->MissionUi = preview;
}

void BuildControlPanel(LevelScene& s) {
  Engine& e = s.engine;
  GameObject* panel = Hidden(Page(e, "ChangeControlsPanel", s.pages, "panel_controls"));
  auto* controls = panel->AddComponent<ChangeControls>();
  Label(e, "ControlsTitle", panel, controls_page::kTitle, "Choose your controls", kTitleFont);
  auto changed = [controls](bool) { controls->ToggleChanged(); };
  // A fresh game plays left-handed, so that is what the panel offers first.
  controls->leftHandToggle =
      MakeToggle(e, "leftHandToggle", panel, controls_page::kLeftHand, "Left hand", true, changed);
  controls->rightHandToggle =
      MakeToggle(e, "rightHandToggle", panel, controls_page::kRightHand, "Right hand", false, changed);
  MakeButton(e, "ControlsContinue", panel, controls_page::kContinue, "Continue",
             [controls](GameObject*) { controls->ContinueBtnclicked(); });
  s.playArea->ChangeControlsPanel = panel;
}

void BuildPausePage(LevelScene& s) {
  Engine& e = s.engine;
  GameObject* page = Hidden(Page(e, "PausePage", s.pages, "panel_pause"));
  PlayArea* area = s.playArea;
  Label(e, "PauseTitle", page, pause_page::kTitle, "Paused", kTitleFont);
  MakeButton(e, "ResumeBtn", page, pause_page::kResume, "Resume", [area](GameObject*) { area->PauseOut(); });
  MakeButton(e, "RetryBtn", page, pause_page::kRetry, "Retry", [area](GameObject*) { area->RetryLevel(); });
  MakeButton(e, "Home_btn", page, pause_page::kHome, "Home", s.levelButtons);

  Button* soundButton = MakeButton(e, "SoundBtn", page, pause_page::kSound, "", [](GameObject* pressed) {
    if (auto* sound = pressed->GetComponent<Sound_RS>()) sound->BtnClick();
  });
  auto* sound = soundButton->gameObject()->AddComponent<Sound_RS>();
  sound->mytxt = soundButton->gameObject()->GetChild(0)->GetComponent<Text>();

  // The saved layout shows as the page opens; a fresh game's is the left hand.
  auto* layout = page->AddComponent<PauseScript>();
  auto changed = [layout](bool on) { layout->ToggleChanged(on ? 1 : 0); };
  layout->LeftHandToggle = MakeToggle(e, "PauseLeftToggle", page, pause_page::kLeftHand, "Left hand", true, changed);
  layout->rightHandToggle =
      MakeToggle(e, "PauseRightToggle", page, pause_page::kRightHand, "Right hand", false, changed);
  s.playArea->PausePage = page;
}

void BuildMapOverlay(LevelScene& s) {
  Engine& e = s.engine;
  GameObject* map = Hidden(Node(e, "LegendMap", s.pages, kPageCentre));
  // The whole page is the map's drag area; the buttons lie over it.
  GameObject* dragArea = Node(e, "legendMap_btn", map);
  AddImage(dragArea, kFullPage, "map_frame");
  auto* drag = dragArea->AddComponent<PointerRelay>();
  drag->onDown = [buttons = s.levelButtons, dragArea] { buttons(dragArea); };
  drag->onUp = [g = s.gameplay] { g->StopDrag(); };
  Label(e, "MapTitle", map, map_page::kTitle, "City map", kTitleFont);

  auto* swipe = map->AddComponent<SwipeHandler>();
  GameObject* mapCam = s.gameplay->MinmapCam.get();
  swipe->bigMapView = mapCam->GetComponent<Camera>();
  swipe->bigMap2View = mapCam->GetChild(0)->GetComponent<Camera>();
  const Handler zoom = [swipe](GameObject* pressed) { swipe->ButtonClick(pressed); };
  MakeButton(e, "closeBtnPause", map, map_page::kClose, "X", s.levelButtons);
  MakeButton(e, "ZoomIn", map, map_page::kZoomIn, "+", zoom);
  MakeButton(e, "ZoomOut", map, map_page::kZoomOut, "-", zoom);
  s.gameplay->LegendMapObj = map;
  // Both map cameras fill the screen while this page is up.
  for (GameObject* cam : {mapCam, mapCam->GetChild(0)})
    if (auto* view = cam->GetComponent<MapView>()) view->fullMap = map;
}

void BuildTimeUpPopUp(LevelScene& s) {
  Engine& e = s.engine;
  GameObject* popUp = Hidden(Page(e, "TimeUpPopUp", s.pages, "shade"));
  GameObject* box = Node(e, "TimeUpBox", popUp);
  AddImage(box, time_up_page::kBoxSize, "panel_time_up");
  auto* video = box->AddComponent<InfoBoxFail>();
  Label(e, "TimeUpTxt", popUp, time_up_page::kText, "Time's up!", kTitleFont);
  MakeButton(e, "TimeUpVideoBtn", popUp, time_up_page::kVideo, "+60 s: watch a video",
             [video](GameObject*) { video->WatchVideoClicked(); });
  // The give-up and close buttons sit on the pop-up itself: giving up hides the pressed
  // button's parent.
  MakeButton(e, "retryLevel", popUp, time_up_page::kGiveUp, "Give up", s.levelButtons);
  MakeButton(e, "TimeUpCloseBtn", popUp, time_up_page::kClose, "Close",
             [area = s.playArea](GameObject*) { area->CloseTimePop(); });
  s.playArea->PopUpLevelFail = box;
}

void BuildCompletePage(LevelScene& s) {
  Engine& e = s.engine;
  GameObject* page = Hidden(Page(e, "LevelCompletePage", s.pages, "panel_complete"));
  auto* complete = page->AddComponent<Levelcompletepage>();
  Text* title = Label(e, "CompleteTitle", page, complete_page::kTitle, "Level complete!", kTitleFont);
  complete->LevelScore = Label(e, "DamageRewardTxt", page, complete_page::kDamageReward, "");
  complete->RewardCoins = Label(e, "LevelRewardTxt", page, complete_page::kLevelReward, "");
  complete->Coinsearned = Label(e, "CoinsEarnedTxt", page, complete_page::kCoinsEarned, "");
  complete->CoinsTxt = Label(e, "CompleteCoinsTxt", page, complete_page::kBalance, "");
  const Handler buttons = [complete](GameObject* pressed) { complete->ButtonClicks(pressed); };
  Button* share = MakeButton(e, "FBShareBtn", page, complete_page::kShare, "Share", buttons);
  Button* home = MakeButton(e, "Home", page, complete_page::kHome, "Home", buttons);
  Button* dinos = MakeButton(e, "charaselect", page, complete_page::kDinosaurs, "Dinosaurs", buttons);
  Button* next = MakeButton(e, "Nextlevel", page, complete_page::kNext, "Next", buttons);
  Button* video = MakeButton(e, "WatchVideo", page, complete_page::kVideo, "+500 coins", buttons);
  complete->movefrom_obj = {title->gameObject()};
  complete->fromLeft_obj = {complete->LevelScore->gameObject(), complete->RewardCoins->gameObject(),
                            complete->Coinsearned->gameObject()};
  complete->fromDown_obj = {home->gameObject(), dinos->gameObject(), next->gameObject(), video->gameObject()};
  complete->fromRight_obj = {share->gameObject()};
  s.playArea->LevelCompletePage = page;
}

void BuildFailPage(LevelScene& s) {
  Engine& e = s.engine;
  GameObject* page = Hidden(Page(e, "LevelFailPage", s.pages, "panel_fail"));
  auto* fail = page->AddComponent<LevelFailPage>();
  Text* title = Label(e, "FailTitle", page, fail_page::kTitle, "Level failed", kTitleFont);
  Label(e, "FailTxt", page, fail_page::kText, "The time ran out before the targets were met");
  const Handler buttons = [fail](GameObject* pressed) { fail->ButtonClicks(pressed); };
  Button* retry = MakeButton(e, "Retrylevel", page, fail_page::kRetry, "Retry", buttons);
  Button* home = MakeButton(e, "Home", page, fail_page::kHome, "Home", buttons);
  Button* video = MakeButton(e, "WatchVideo", page, fail_page::kVideo, "+500 coins", buttons);
  fail->movefrom_obj = {title->gameObject()};
  fail->fromDown_obj = {retry->gameObject(), home->gameObject(), video->gameObject()};
  s.playArea->LevelFailPage = page;
}

// Later pages draw over earlier ones: the pop-up and the result pages come last.
void BuildPages(LevelScene& s) {
  s.pages = MakeCanvas(s.engine, "PagesCanvas", 10);
  GameObject* preview = BuildMissionPreview(s);
  BuildControlPanel(s);
  BuildPausePage(s);
  BuildMapOverlay(s);
  BuildTimeUpPopUp(s);
  BuildCompletePage(s);
  BuildFailPage(s);
  // Last, so it starts after the interface controller has opened the preview it replaces.
  BuildHelpPanel(s, preview);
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
  FillMissionTextsFromTable();
  const CityLayout& city = GameCityLayout();
  LevelScene s{engine};
  BuildControllers(s);
  BuildGround(engine, city);
  BuildCity(engine, city, *s.tasks);
  GameObject* startPoints = BuildStartPoints(engine, city);
  BuildPlayer(s, GameDinosaurModels(), startPoints);
  BuildCameras(s);
  BuildSounds(s);
  BuildHud(s);
  BuildPages(s);
  engine.CreateObject("FocusPause")->AddComponent<PauseOnFocusLoss>();
}

void BuildLoadingScene(Engine& engine) {
  GameObject* canvas = MakeCanvas(engine, "LoadingCanvas", 0);
  GameObject* page = Page(engine, "LoadingPage", canvas, "loading_background");
  Label(engine, "LoadingTxt", page, kLoadingText, "Loading...", kTitleFont);
  engine.CreateObject("Loading")->AddComponent<Loading_RS>();
}

GameObject* PlayerDinosaur() { return DinoController::myScript ? DinoController::myScript->gameObject() : nullptr; }

}  // namespace ds
