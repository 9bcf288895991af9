/*
 * Configures the shared DragScroller for this strip: movement along x, Maxlimit as the lower
 * bound, the pointer shifted by the camera's viewport, and an open pop-up that does not block a
 * press.
 */
#include "menu/DailyReward_Scroll.h"

namespace ds {

DailyReward_Scroll::DailyReward_Scroll()
    : DragScroller({.axis = 0,
                    .damping = 0.75f,
                    .firstBoundBelow = true,
                    .throughCamera = true,
                    .popUpBlocks = false,
                    .thumb = Thumb{0.35f, 0.58f, -0.65f, 0.59f, 0.36f}}) {}

void DailyReward_Scroll::Start() { SetInstance(myScript); }

void DailyReward_Scroll::Reflect(TypeBuilder<DailyReward_Scroll>& t) {
  t.Instance("myScript", &myScript);
  t.Field("Is_DailRewardPage", &DailyReward_Scroll::Is_DailRewardPage);
  ReflectDragScroller(t);
}

}  // namespace ds
