#pragma once
// The dinosaur page's strip: vertical, damped by 0.9 a frame, held between Minlimit (lower) and
// Maxlimit (upper); a drag starts inside the touch area seen through Camera_DR, and not while a
// pop-up is up. Its thumb runs between screen heights 0.12 and 0.5.
#include "menu/DragScroller.h"

namespace ds {

class Upgrade_Scroll final : public DragScroller {
  DS_COMPONENT(Upgrade_Scroll)
 public:
  static inline Upgrade_Scroll* myScript = nullptr;
  /// The scroller works only while this is set.
  bool Is_UpgradePage = true;

  Upgrade_Scroll();
  void Start() override;

  static void Reflect(TypeBuilder<Upgrade_Scroll>& t);

 protected:
  bool Working() const override { return Is_UpgradePage; }
};

}  // namespace ds
