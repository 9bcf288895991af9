#pragma once
// The level selection's strip of level pictures: horizontal, damped by 0.75 a frame, held
// between Maxlimit (left) and Minlimit (right); a drag starts inside the touch area on the screen.
#include "menu/DragScroller.h"

namespace ds {

class LevelScroll final : public DragScrollerOf<LevelScroll> {
  DS_COMPONENT(LevelScroll)
 public:
  /// The scroller works only while this is set.
  bool Is_LevelSel = true;
  static constexpr bool LevelScroll::*kFlag = &LevelScroll::Is_LevelSel;

  LevelScroll() : DragScrollerOf(kLevelStrip) {}
  static void Reflect(TypeBuilder<LevelScroll>& t) { ReflectMember(t, "Is_LevelSel"); }
};

}  // namespace ds
