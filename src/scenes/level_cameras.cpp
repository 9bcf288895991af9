/*
 * Adds following, fading, map and radar components to objects found by name, so the dinosaur, the
 * cameras and the city must already stand when it runs. Without the dinosaur or the main camera it
 * adds nothing, while a missing map camera, map arrow or city skips only its own part. Markers are
 * looked for exactly two levels below "City".
 */
#include "scenes/level_cameras.h"

#include <string_view>

#include "camera/CamScript.h"
#include "camera/CameraSmoothFollowWithRotation.h"
#include "camera/FirstPersonCamera.h"
#include "camera/FollowDinoCam.h"
#include "camera/RadarHandler.h"
#include "camera/SmooothCamera.h"
#include "platform/ui.h"

namespace ds {
namespace {

// The models face the dinosaur controller's +x; the follow camera trails the way they face.
constexpr float kModelHeading = 90;
// Where the cameras look: over the dinosaur's back.
const Vector3 kLookAtPlace{0, 3, 0};
constexpr int kMapMarkerLayer = 8;
constexpr std::string_view kMarkerSuffix = "_Radar";

void AddRadar(Engine& e, GameObject* marker) {
  GameObject* icon = e.CreateObject("MissionIcon", marker);
  icon->layer = kMapMarkerLayer;
  GameObject* pointer = e.CreateObject("RadarRef", marker);
  // The arrow hangs 6 units out from the pivot, so turning the pivot or the pointer above it
  // swings the arrow round a circle instead of spinning it in place.
  GameObject* pivot = e.CreateObject("RadarPivot", pointer);
  GameObject* arrow = e.CreateObject("RadarArrow", pivot);
  arrow->transform.localPosition = {0, 0, 6};  // ahead of the dinosaur, towards the place
  arrow->SetActive(false);
  auto* radar = marker->AddComponent<RadarHandler>();
  radar->MissionIcon = icon;
  radar->RadarRef = pointer;
  radar->NeedRadarIcon = true;
}

// The name must be longer than the suffix, which also keeps the subtraction from wrapping below
// zero. "Bank_Radar" has 10 characters and the suffix 6, so the comparison starts at 4; a bare
// "_Radar" is refused.
bool IsMarker(const GameObject& o) {
  const std::string& n = o.name;
  return n.size() > kMarkerSuffix.size() && n.compare(n.size() - kMarkerSuffix.size(), kMarkerSuffix.size(),
                                                      kMarkerSuffix) == 0;
}

}  // namespace

void BuildLevelCameras(Engine& e) {
  GameObject* dino = e.Find("PlayerDino");
  GameObject* camera = e.Find("MainCamera");
  if (!dino || !camera) return;

  GameObject* anchor = e.CreateObject("FreeHandView", dino);
  anchor->transform.SetLocalEulerAngles({0, kModelHeading, 0});
  GameObject* canvas = e.CreateObject("CameraFadeCanvas");
  canvas->AddComponent<Canvas>()->sortingOrder = 5;
  GameObject* fade = e.CreateObject("CameraFade", canvas);
  auto* image = fade->AddComponent<Image>();
  image->size = {1280, 800};
  // The image spans the whole page, so even fully transparent it could take presses meant for the
  // controls.
  image->raycastTarget = false;
  image->SetAlpha(0);
  fade->transform.localPosition = {640, 400, 0};

  auto* follow = camera->AddComponent<CameraSmoothFollowWithRotation>();
  follow->_tFreeHandView = anchor;
  follow->playui = fade;
  camera->AddComponent<CamScript>()->Target = camera;
  camera->AddComponent<FirstPersonCamera>()->SetEnabled(false);

  if (GameObject* mapCam = e.Find("MinmapCam"))
    if (GameObject* arrow = e.Find("DinoArrow")) mapCam->AddComponent<FollowDinoCam>()->Target = arrow;

  e.CreateObject("CamLookAt", dino)->transform.localPosition = kLookAtPlace;
  e.CreateObject("DinoGroundMark")->AddComponent<SmooothCamera>();

  // AddRadar creates objects only beneath the marker itself, so neither child list being walked
  // changes during the loops.
  if (GameObject* city = e.Find("City"))
    for (GameObject* o : city->children())
      for (GameObject* child : o->children())
        if (IsMarker(*child)) AddRadar(e, child);
}

}  // namespace ds
