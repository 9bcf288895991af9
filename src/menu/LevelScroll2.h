#pragma once
// The level selection's second strip (the level badges): horizontal, damped by 0.75 a frame,
// held between Maxlimit (left) and Minlimit (right); a drag starts inside the touch area.
#include "menu/DragScroller.h"

namespace ds {

class LevelScroll2 final : public DragScroller {
  DS_COMPONENT(LevelScroll2)
 public:
  static inline LevelScroll2* myScript = nullptr;
  /// The scroller works only while this is set.
  bool Is_LevelSel2 = true;

  LevelScroll2();
  void Start() override;

  static void Reflect(TypeBuilder<LevelScroll2>& t);

 protected:
  bool Working() const override { return Is_LevelSel2; }
};

}  // namespace ds
