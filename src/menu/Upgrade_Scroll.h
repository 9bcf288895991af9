#pragma once
// The dinosaur page's strip: vertical, damped by 0.9 a frame, held between Minlimit (lower) and
// Maxlimit (upper); a drag starts inside the touch area seen through Camera_DR, and not while a
// pop-up is up. Its thumb runs between screen heights 0.12 and 0.5.
#include "menu/DragScroller.h"

namespace ds {

class Upgrade_Scroll final : public DragScrollerOf<Upgrade_Scroll> {
  DS_COMPONENT(Upgrade_Scroll)
 public:
  /// The scroller works only while this is set.
  bool Is_UpgradePage = true;
  static constexpr bool Upgrade_Scroll::*kFlag = &Upgrade_Scroll::Is_UpgradePage;

  Upgrade_Scroll() : DragScrollerOf(kUpgradeStrip) {}
  static void Reflect(TypeBuilder<Upgrade_Scroll>& t) { ReflectMember(t, "Is_UpgradePage"); }
};

}  // namespace ds
