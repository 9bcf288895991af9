/*
 * Sets up the vertical dinosaur strip by handing fixed settings to the shared drag scroller,
 * publishes the instance at start, and reflects its own switch beside the scroller's fields.
 */
#include "menu/Upgrade_Scroll.h"

namespace ds {

Upgrade_Scroll::Upgrade_Scroll()
    : DragScroller({.axis = 1,
                    .damping = 0.9f,
                    .firstBoundBelow = false,
                    .throughCamera = true,
                    .popUpBlocks = true,
                    .thumb = Thumb{0.12f, 0.5f, -0.25f, 0.125f, 0.495f}}) {}

void Upgrade_Scroll::Start() { SetInstance(myScript); }

void Upgrade_Scroll::Reflect(TypeBuilder<Upgrade_Scroll>& t) {
  t.Instance("myScript", &myScript);
  t.Field("Is_UpgradePage", &Upgrade_Scroll::Is_UpgradePage);
  ReflectDragScroller(t);
}

}  // namespace ds
