/*
 * Slides a panel down to local height 0, replacing any tween still running on it.
 */
#include "ads/PopUpSlide.h"

#include "platform/tween.h"

namespace ds {

void SlidePopUpIn(GameObject* panel) {
  if (!panel) return;
  Tween::Stop(panel);
  // Resets x and z as well, since the tween drives only y.
  panel->transform.localPosition = Vec3::zero;
  Tween::MoveLocalY(panel, 0, 0.4f).SetFrom(1000).SetEase(Ease::Spring);
}

}  // namespace ds
