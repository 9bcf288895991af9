#pragma once
// The level selection's strip of level pictures: horizontal, damped by 0.75 a frame, held
// between Maxlimit (left) and Minlimit (right); a drag starts inside the touch area on the screen.
#include "menu/DragScroller.h"

namespace ds {

class LevelScroll final : public DragScroller {
  DS_COMPONENT(LevelScroll)
 public:
  static inline LevelScroll* myScript = nullptr;
  /// The scroller works only while this is set.
  bool Is_LevelSel = true;

  LevelScroll();
  void Start() override;

  static void Reflect(TypeBuilder<LevelScroll>& t);

 protected:
  bool Working() const override { return Is_LevelSel; }
};

}  // namespace ds
