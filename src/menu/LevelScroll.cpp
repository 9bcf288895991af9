/*
 * Sets up the strip of level pictures by handing DragScroller its fixed options, publishes it as
 * myScript for MenuScript to switch, and reflects Is_LevelSel beside the shared scroller fields.
 */
#include "menu/LevelScroll.h"

namespace ds {

LevelScroll::LevelScroll()
    : DragScroller({.axis = 0,
                    .damping = 0.75f,
                    .firstBoundBelow = true,
                    .throughCamera = false,
                    .popUpBlocks = false,
                    .thumb = {}}) {}

void LevelScroll::Start() { SetInstance(myScript); }

void LevelScroll::Reflect(TypeBuilder<LevelScroll>& t) {
  t.Instance("myScript", &myScript);
  t.Field("Is_LevelSel", &LevelScroll::Is_LevelSel);
  ReflectDragScroller(t);
}

}  // namespace ds
