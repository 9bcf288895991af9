/*
 * Poses a map marker's icon once in Start, then aims the pointer at it in Update. Update reads the
 * icon's position anew each frame, so an icon that moves later is still followed.
 */
#include "camera/RadarHandler.h"

#include "level/DinoController.h"

namespace ds {

void RadarHandler::Start() {
  if (!NeedRadarIcon || !MissionIcon) return;
  if (MainIconMoveOut) {
    Transform& icon = MissionIcon->transform;
    // The icon leaves its parent before being posed, so the local scale of 5 is not multiplied by
    // a parent's.
    MissionIcon->SetParent(nullptr, true);
    icon.SetEulerAngles({90, 0, 0});
    const Vector3 at = transform().position();
    icon.SetPosition({at.x, kGroundHeight, at.z});
    icon.localScale = {5, 5, 5};
    if (RadarRef) RadarRef->SetParent(nullptr, true);
  } else {
    MissionIcon->transform.localScale = Vector3(ScaleVal);
  }
}

void RadarHandler::Update() {
  if (!NeedRadarIcon || !RadarRef || !MissionIcon) return;
  const DinoController* dino = DinoController::myScript;
  const Dino_Obj* model = dino ? dino->MainDino_player.get() : nullptr;
  if (!model) return;
  const Vector3 at = model->transform().position();
  Transform& pointer = RadarRef->transform;
  pointer.SetPosition({at.x, kGroundHeight, at.z});
  const Vector3 icon = MissionIcon->transform.position();
  pointer.LookAt(icon);
  // After a move-out both points were put at height 2, so this is the distance over the ground; at
  // exactly 60 the arrow stays hidden.
  const float d = glm::distance(icon, pointer.position());
  if (GameObject* arrow = Arrow()) arrow->SetActive(d > kShowBeyond);
}

GameObject* RadarHandler::Arrow() const {
  GameObject* first = RadarRef ? RadarRef->GetChild(0) : nullptr;
  return first ? first->GetChild(0) : nullptr;
}

void RadarHandler::Reflect(TypeBuilder<RadarHandler>& t) {
  using R = RadarHandler;
  t.Field("MissionIcon", &R::MissionIcon)
      .Field("RadarRef", &R::RadarRef)
      .Field("NeedRadarIcon", &R::NeedRadarIcon)
      .Field("MainIconMoveOut", &R::MainIconMoveOut)
      .Field("ScaleVal", &R::ScaleVal);
}

}  // namespace ds
