/*
 * Configures the strip of level numbers with the same scroller options as LevelScroll, under its
 * own myScript and Is_LevelSel2, so each strip can be halted separately.
 */
#include "menu/LevelScroll2.h"

namespace ds {

LevelScroll2::LevelScroll2()
    : DragScroller({.axis = 0,
                    .damping = 0.75f,
                    .firstBoundBelow = true,
                    .throughCamera = false,
                    .popUpBlocks = false,
                    .thumb = {}}) {}

void LevelScroll2::Start() { SetInstance(myScript); }

void LevelScroll2::Reflect(TypeBuilder<LevelScroll2>& t) {
  t.Instance("myScript", &myScript);
  t.Field("Is_LevelSel2", &LevelScroll2::Is_LevelSel2);
  ReflectDragScroller(t);
}

}  // namespace ds
