/*
 * Runs the level's interface from two sides: timed calls and button presses. Start opens the
 * preview and the target table when the scene and theme call for it, then starts the mission
 * board's endless out-and-in cycle and has its rows filled a second later. ButtonClicks receives
 * the pressed object and picks the action from its name. Opening the full-screen map stops time,
 * detaches the map camera and widens its view, and "closeBtnPause" undoes each of these, so the
 * two branches must be changed together.
 */
#include "level/GamePlayScript.h"

#include <variant>

#include "level/CityTaskScript.h"
#include "level/GameTimerHandler.h"
#include "level/PlayArea.h"
#include "level/LevelHooks.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "state/MyGameprefs.h"
#include "state/SceneHandover.h"

namespace ds {
namespace {

constexpr float kBoardOutY = 150, kBoardInY = 18, kBoardSlide = 0.5f;
constexpr int kBoardRows = 4;
const Vector3 kMapCameraPlace{0, 800, 0};
const Vector3 kLookDown{90, 0, 0};

void HideParent(GameObject* obj) {
  if (obj && obj->parent()) obj->parent()->SetActive(false);
}

// The camera switcher and the map-follow component belong to the camera code, which is built
// beside this one; they are reached through the registry by their names so that the level does
// not depend on their headers.
Component* ComponentNamed(GameObject* obj, std::string_view type) {
  return obj ? obj->GetComponentByTypeName(type) : nullptr;
}

// A null component is passed over silently, while an unknown operation is logged. The call
// supplies no arguments, so an operation that expects some is refused as well.
void CallOp(Component* c, std::string_view op) {
  if (!c) return;
  const TypeInfo* info = TypeRegistry::Find(c->TypeName());
  const OpInfo* call = info ? info->Op(op) : nullptr;
  if (call && call->arity == 0)
    call->call(c, {});
  else
    Debug::LogWarning(std::string(c->TypeName()) + " has no operation " + std::string(op));
}

GameObject* ObjectField(Component* c, std::string_view field) {
  if (!c) return nullptr;
  const TypeInfo* info = TypeRegistry::Find(c->TypeName());
  const FieldInfo* f = info ? info->Field(field) : nullptr;
  if (!f) return nullptr;
  Value v = f->get(c);
  // A field holding something other than an object yields null here instead of throwing.
  auto* o = std::get_if<GameObject*>(&v.v);
  return o ? *o : nullptr;
}

}  // namespace

void GamePlayScript::Awake() { SetInstance(mee); }

void GamePlayScript::Start() {
  Debug::Log("Game In Misson Mode");
  // Only the preview and the target table depend on this test; the board below runs in every scene
  // and theme.
  if (engine().activeScene().name == "GamePlay" && PlayerPrefs::GetInt(MyGameprefs::GameTheme) == 1) {
    if (NewPrelevelTask) NewPrelevelTask->SetActive(true);
    // The table on TaskObj is preferred, and the registered instance serves when TaskObj is unset
    // or carries none.
    CityTaskScript* table = TaskObj ? TaskObj->GetComponent<CityTaskScript>() : nullptr;
    if (!table) table = CityTaskScript::myScript;
    if (table) table->TaskIn();
  }
  // The operation is given by name only, so renaming it means changing this string too.
  Invoke("SetMissionData", 1);
  ShowMissionInPlayarea();
}

// Each slide schedules the opposite one: 5 seconds out, then 10 seconds in, a cycle of 15 seconds.
// MissionsOped follows the slides so that the board button knows which way to go.
void GamePlayScript::ShowMissionInPlayarea() {
  MissionsOped = true;
  if (MissionBoardInPlayArea) Tween::MoveLocalY(MissionBoardInPlayArea.get(), kBoardOutY, kBoardSlide);
  Invoke("HideMissionsInPlayArea", 5);
}

void GamePlayScript::HideMissionsInPlayArea() {
  MissionsOped = false;
  if (MissionBoardInPlayArea) Tween::MoveLocalY(MissionBoardInPlayArea.get(), kBoardInY, kBoardSlide);
  Invoke("ShowMissionInPlayarea", 10);
}

void GamePlayScript::Mission_btn(GameObject* board) {
  MissionsOped = !MissionsOped;
  // A press 2 seconds after the board came out sends it in at once; the scheduled slide at 5
  // seconds then finds it already in.
  if (board) Tween::MoveLocalY(board, MissionsOped ? kBoardOutY : kBoardInY, kBoardSlide);
}

void GamePlayScript::SetMissionData() {
  for (int row = 0; row < kBoardRows; ++row) {
    const auto index = static_cast<std::size_t>(row);
    // Rows beyond the end of the list get an empty text. With three target texts, row 3 is empty
    // and is removed below.
    const std::string text = index < SceneHandover::TaskTextt.size() ? SceneHandover::TaskTextt[index] : std::string();
    Debug::Log("-- Textt  " + text);
    Image* icon = index < MissionsObj_ui.size() ? MissionsObj_ui[index].get() : nullptr;
    // A row removed by an earlier call is skipped, so the operation can be run again.
    if (!icon || icon->gameObject()->destroyed()) continue;
    GameObject* rowObj = icon->gameObject();
    if (GameObject* first = rowObj->GetChild(0))
      if (Text* label = first->GetComponent<Text>()) label->text = text;
    if (text.empty()) {
      // Without a hook, or when the hook has no sprite for this row, the icon keeps its current
      // picture and a warning is logged.
      Destroy(rowObj);
    } else if (std::optional<std::string> sprite = LevelHooks::targetIcon ? LevelHooks::targetIcon(index) : std::nullopt) {
      icon->sprite = *sprite;
    } else {
      Debug::LogWarning("no icon for mission row " + std::to_string(row));
    }
  }
}

// Both cameras get the same size so that their pictures stay aligned. Going from 50 to 300 shows
// an area six times as high.
void GamePlayScript::SetMapZoom(float orthographicSize) {
  if (!MinmapCam) return;
  if (auto* cam = MinmapCam->GetComponent<Camera>()) cam->orthographicSize = orthographicSize;
  if (GameObject* child = MinmapCam->GetChild(0))
    if (auto* cam = child->GetComponent<Camera>()) cam->orthographicSize = orthographicSize;
}

// The page to close is taken to be the direct parent of the pressed button, so moving a button
// deeper in the hierarchy changes what gets hidden.
void GamePlayScript::ButtonClicks(GameObject* obj) {
  if (!obj) return;
  const std::string& name = obj->name;
  if (name == "closeBtn") HideParent(obj);
  if (name == "HelpcloseBtn") {
    if (NewPrelevelTask) NewPrelevelTask->SetActive(true);
    HideParent(obj);
  }
  if (name == "PauseBtn" && PlayArea::mYScript) PlayArea::mYScript->PauseClick();
  if (name == "closeBtnPause") {
    Time::SetTimeScale(1);
    HideParent(obj);
    SetMapZoom(50);
    Camera* mapCam = MinmapCam ? MinmapCam->GetComponent<Camera>() : nullptr;
    if (mapCam && RefMiniMap2) mapCam->cullingMask = RefMiniMap2->cullingMask;
    if (DinoArrow) DinoArrow->transform.localScale = Vec3::one;
    if (MinmapCam) {
      MinmapCam->transform.localPosition = kMapCameraPlace;
      // The camera becomes a sibling of the followed target. The parent remembered when the map
      // was opened is used only if no target can be read.
      if (GameObject* target = ObjectField(ComponentNamed(MinmapCam.get(), "FollowDinoCam"), "Target"))
        MinmapCam->SetParent(target->parent(), true);
      else if (mapCameraHome_)
        MinmapCam->SetParent(mapCameraHome_.get(), true);
      // Attaching with true keeps the camera's place in the world, which changes its local
      // position, so the local placement is set again under the new parent.
      MinmapCam->transform.localPosition = kMapCameraPlace;
      MinmapCam->transform.SetLocalEulerAngles(kLookDown);
    }
  }
  if (name == "retryLevel") {
    Time::SetTimeScale(1);
    // Set before the pop-up so that the dinosaur's Update stops handling input even though time is
    // running again.
    if (GameTimerHandler::myScript) GameTimerHandler::myScript->Is_LevelFail = true;
    HideParent(obj);
    if (PlayArea::mYScript) PlayArea::mYScript->LevelFailPopUp();
  }
  if (name == "Home_btn") {
    HideParent(obj);
    if (PlayArea::mYScript) PlayArea::mYScript->HomePage();
  }
  // "Moregames_btn" does nothing in the level.
  if (name == "cameraBtn") CallOp(ComponentNamed(CamScriptObj.get(), "CamScript"), "BtnClick");
  if (name == "miniMap_btn") {
    Time::SetTimeScale(0);
    if (LegendMapObj) LegendMapObj->SetActive(true);
    SetMapZoom(300);
    Camera* mapCam = MinmapCam ? MinmapCam->GetComponent<Camera>() : nullptr;
    if (mapCam && RefMiniMap1) mapCam->cullingMask = RefMiniMap1->cullingMask;
    if (DinoArrow) DinoArrow->transform.localScale = Vector3(3, 3, 3);
    if (MinmapCam) {
      // A second press finds the camera already detached; the test keeps the parent remembered
      // from the first.
      if (MinmapCam->parent()) mapCameraHome_ = MinmapCam->parent();
      MinmapCam->SetParent(nullptr, true);
      // With no parent the camera no longer turns with the dinosaur, so its downward view is set
      // in world angles.
      MinmapCam->transform.SetEulerAngles(kLookDown);
    }
  }
  if (name == "legendMap_btn") {
    Debug::Log("drag " + FormatVector(Input::mousePosition()));
    // Stays true until StopDrag clears it on release.
    dragBegin = true;
  }
}

void GamePlayScript::StopDrag() { dragBegin = false; }

void GamePlayScript::Reflect(TypeBuilder<GamePlayScript>& t) {
  using G = GamePlayScript;
  t.Instance("mee", &mee);
  t.StaticField("dragBegin", &dragBegin);
  // mapCameraHome_ is not registered: it is working state, filled when the full-screen map opens.
  t.Field("TaskObj", &G::TaskObj)
      .Field("NewPrelevelTask", &G::NewPrelevelTask)
      .Field("MissionsOped", &G::MissionsOped)
      .Field("MissionBoardInPlayArea", &G::MissionBoardInPlayArea)
      .Field("MissionsObj_ui", &G::MissionsObj_ui)
      .Field("CamScriptObj", &G::CamScriptObj)
      .Field("LegendMapObj", &G::LegendMapObj)
      .Field("MinmapCam", &G::MinmapCam)
      .Field("RefMiniMap1", &G::RefMiniMap1)
      .Field("RefMiniMap2", &G::RefMiniMap2)
      .Field("DinoArrow", &G::DinoArrow);
  t.Op("ShowMissionInPlayarea", &G::ShowMissionInPlayarea)
      .Op("HideMissionsInPlayArea", &G::HideMissionsInPlayArea)
      .Op("Mission_btn", &G::Mission_btn)
      .Op("SetMissionData", &G::SetMissionData)
      .Op("ButtonClicks", &G::ButtonClicks)
      .Op("StopDrag", &G::StopDrag);
}

}  // namespace ds
