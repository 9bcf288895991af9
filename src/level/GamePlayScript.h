#pragma once
// The in-level interface controller: opens the mission preview and has the target table set the
// level up, slides the small mission board in and out, and dispatches the in-level buttons by the
// name of the pressed object (pause, home, give up, camera, full-screen map).
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class GamePlayScript final : public Component {
  DS_COMPONENT(GamePlayScript)
 public:
  static inline GamePlayScript* mee = nullptr;
  /// True while the player drags the full-screen map.
  static inline bool dragBegin = false;

  /// Carries the city target table (CityTaskScript).
  Ref<GameObject> TaskObj;
  /// The mission preview page.
  Ref<GameObject> NewPrelevelTask;
  /// The in-level mission board is out.
  bool MissionsOped = false;
  /// The in-level mission board (slides between local y 18 and 150).
  Ref<GameObject> MissionBoardInPlayArea;
  /// The board's 4 target rows; each row's first child carries its text label.
  std::vector<Ref<Image>> MissionsObj_ui;
  /// The object carrying the camera switcher (CamScript), pressed through "cameraBtn".
  Ref<GameObject> CamScriptObj;
  /// The full-screen map overlay.
  Ref<GameObject> LegendMapObj;
  /// The top-down map camera: carries a Camera and the map-follow component (FollowDinoCam); its
  /// first child carries a second camera zoomed with it.
  Ref<GameObject> MinmapCam;
  /// Layer masks copied onto the map camera for the full-screen map (1) and the small map (2).
  Ref<Camera> RefMiniMap1;
  Ref<Camera> RefMiniMap2;
  /// The player marker on the map.
  Ref<GameObject> DinoArrow;

  void Awake() override;
  void Start() override;

  void ShowMissionInPlayarea();
  void HideMissionsInPlayArea();
  /// The board button: slides the given board out or in; the scheduled slides go on.
  void Mission_btn(GameObject* board);
  /// Fills the board rows from the menu's target texts; rows without text are removed.
  void SetMissionData();
  void ButtonClicks(GameObject* obj);
  /// The full-screen map's release event.
  void StopDrag();

  static void Reflect(TypeBuilder<GamePlayScript>& t);

 private:
  void SetMapZoom(float orthographicSize);

  // Where the map camera hung before the full-screen map detached it: closing the map puts it
  // back there when no map-follow target says otherwise.
  Ref<GameObject> mapCameraHome_;
};

}  // namespace ds
