/*
 * Keeps its object above a target that is looked up by name while unset.
 */
#include "camera/SmooothCamera.h"

namespace ds {

void SmooothCamera::LateUpdate() {
  // Repeats every frame until found, so a late target still works.
  if (!target)
    if (GameObject* found = engine().Find("CamLookAt")) target = found;
  if (!target) return;
  Vector3 place = target->transform.position();
  place.y = Myheight;
  transform().SetPosition(place);
}

void SmooothCamera::Reflect(TypeBuilder<SmooothCamera>& t) {
  t.Field("target", &SmooothCamera::target).Field("Myheight", &SmooothCamera::Myheight);
}

}  // namespace ds
