#pragma once
// The daily-reward strip: horizontal, damped by 0.75 a frame, held between Maxlimit (left) and
// Minlimit (right); a drag starts inside the touch area seen through Camera_DR. Its thumb runs
// between screen widths 0.35 and 0.58. The strip only scrolls: what it shows is designer content,
// and no daily reward is computed or paid.
#include "menu/DragScroller.h"

namespace ds {

class DailyReward_Scroll final : public DragScrollerOf<DailyReward_Scroll> {
  DS_COMPONENT(DailyReward_Scroll)
 public:
  /// The scroller works only while this is set.
  bool Is_DailRewardPage = true;
  static constexpr bool DailyReward_Scroll::*kFlag = &DailyReward_Scroll::Is_DailRewardPage;

  DailyReward_Scroll() : DragScrollerOf(kDailyRewardStrip) {}
  static void Reflect(TypeBuilder<DailyReward_Scroll>& t) { ReflectMember(t, "Is_DailRewardPage"); }
};

}  // namespace ds
