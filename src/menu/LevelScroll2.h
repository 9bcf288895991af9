#pragma once
// The level selection's second strip (the level numbers): horizontal, damped by 0.75 a frame,
// held between Maxlimit (left) and Minlimit (right); a drag starts inside the touch area.
#include "menu/DragScroller.h"

namespace ds {

class LevelScroll2 final : public DragScrollerOf<LevelScroll2> {
  DS_COMPONENT(LevelScroll2)
 public:
  /// The scroller works only while this is set.
  bool Is_LevelSel2 = true;
  static constexpr bool LevelScroll2::*kFlag = &LevelScroll2::Is_LevelSel2;

  LevelScroll2() : DragScrollerOf(kLevelStrip) {}
  static void Reflect(TypeBuilder<LevelScroll2>& t) { ReflectMember(t, "Is_LevelSel2"); }
};

}  // namespace ds
