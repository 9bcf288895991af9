#pragma once
// The level's camera work and radar, added to the level's own objects once they stand:
// - the main camera ("MainCamera") follows the anchor "FreeHandView" on the player dinosaur
//   (CameraSmoothFollowWithRotation, facing the way the models face), and glides between the
//   played model's camera anchors on the camera button (CamScript);
// - the map camera ("MinmapCam") goes back under the dinosaur when the map closes
//   (FollowDinoCam, whose target is the dinosaur's map arrow);
// - a ground mark ("DinoGroundMark") hovers at height 2 over "CamLookAt", the point over the
//   dinosaur the cameras look at (SmooothCamera): the window draws the dinosaur's shadow there;
// - the main camera also carries swipe turning (FirstPersonCamera), switched off: the level
//   steers with the stick, and a finger on the stick would turn the dinosaur twice;
// - every map marker ("..._Radar" under a city object) gets its icon, its radar pointer with an
//   arrow, and a RadarHandler, which starts when the level's targets show the marker.
#include "platform/engine.h"

namespace ds {

void BuildLevelCameras(Engine& engine);

}  // namespace ds
