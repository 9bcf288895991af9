#pragma once
// The drag scroller family: a strip that follows a drag along one axis, glides on after the
// release with a damping per frame and springs back inside its bounds. LevelScroll and
// LevelScroll2 (level selection), Upgrade_Scroll (dinosaur page) and DailyReward_Scroll (the
// daily-reward strip) differ only in the rule they hand this base.
//
// Each frame while the member's enable flag is set:
// 1. pointer down: a press inside the touch area marks the drag as on the strip (Is_OnTexture);
//    the pointer's coordinate along the axis is remembered (Init_X).
// 2. pointer up: the drag ends and Offset is damped once. Otherwise, while a press that began on
//    the area is held, Offset = movement since the last frame × 0.001; with none, Offset is
//    damped.
// 3. the strip moves along the axis by Offset × SpeedScroll (world units: page units for a strip
//    on a page, so a SpeedScroll of 1000 follows the finger at the reference screen size).
// 4. a thumb (ScrollerObj, a screen-space picture in screen fractions) moves by Offset × its
//    factor while it is inside its limits.
// 5. a strip past its first bound is pulled toward it (fraction frame time × 12, at most 1), then
//    the same for the second bound; the thumb toward its place for that bound (frame time × 10).
// The damping is per frame, so the glide depends on the frame rate (as on the phone).
#include <optional>
#include <string>
#include <utility>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class DragScroller : public Component {
 public:
  /// The strip that moves.
  Ref<GameObject> DragableObj;
  /// Multiplier from Offset to movement.
  int SpeedScroll = 1000;
  /// Spring-back bounds: for a horizontal strip Maxlimit is the left (smaller) bound and Minlimit
  /// the right one; for a vertical strip Maxlimit is the upper bound.
  float Maxlimit = 0, Minlimit = 0;
  /// Where a drag must start: a widget or a screen-space picture.
  Ref<GameObject> TouchTexture;
  /// The camera the touch area is seen through (members that test through one); its viewport's
  /// origin is taken off the pointer.
  Ref<Camera> Camera_DR;
  /// Shown while a pop-up is up; a drag cannot start then (members that test it).
  Ref<GameObject> Camera_Popup;
  /// The thumb of the members that have one: a screen-space picture in screen fractions.
  Ref<GameObject> ScrollerObj;

  bool Is_OnTexture = false;
  bool MouseClickDown = false;
  float Init_X = 0;
  float Diff_Y = 0;
  /// Velocity of the strip, world units per frame before SpeedScroll.
  float Offset = 0;

  void Update() override;

  /// A thumb: the limits it moves within (its local coordinate at least the lower one, its world
  /// coordinate at most the upper one), how far it moves per unit of Offset, and where it springs
  /// to at each bound.
  struct Thumb {
    float lowerLocal, upperWorld, factor;
    float atFirstBound, atSecondBound;
  };
  /// What tells the members apart.
  struct Rule {
    int axis;  ///< 0 x, 1 y
    float damping;
    /// The first bound (Maxlimit) pulls back when the strip is at or below it (horizontal) or at
    /// or above it (vertical); the second (Minlimit) the other way round.
    bool firstBoundBelow;
    bool throughCamera;
    bool popUpBlocks;
    std::optional<Thumb> thumb;
  };

  static constexpr Rule kLevelStrip{0, 0.75f, true, false, false, std::nullopt};
  static constexpr Rule kUpgradeStrip{1, 0.9f, false, true, true, Thumb{0.12f, 0.5f, -0.25f, 0.125f, 0.495f}};
  static constexpr Rule kDailyRewardStrip{0, 0.75f, true, true, false, Thumb{0.35f, 0.58f, -0.65f, 0.59f, 0.36f}};

 protected:
  explicit DragScroller(Rule rule) : rule_(rule) {}
  /// The member's enable flag.
  virtual bool Working() const = 0;

 private:
  bool PressOnArea(Vector2 pointer) const;
  void SpringBack(float& coordinate, float bound, float thumbTarget);

  Rule rule_;
};

/// A member of the family: its own current instance (set when it starts) and enable flag.
template <class Self>
class DragScrollerOf : public DragScroller {
 public:
  static inline Self* myScript = nullptr;
  void Start() override { SetInstance(myScript); }

 protected:
  using DragScroller::DragScroller;
  bool Working() const override { return static_cast<const Self*>(this)->*Self::kFlag; }
  static void ReflectMember(TypeBuilder<Self>& t, std::string flag) {
    t.Instance("myScript", &myScript);
    t.Field(std::move(flag), Self::kFlag);
    ReflectDragScroller(t);
  }
};

template <class T>
void ReflectDragScroller(TypeBuilder<T>& t) {
  t.Field("DragableObj", static_cast<Ref<GameObject> T::*>(&T::DragableObj));
  t.Field("SpeedScroll", static_cast<int T::*>(&T::SpeedScroll));
  t.Field("Maxlimit", static_cast<float T::*>(&T::Maxlimit));
  t.Field("Minlimit", static_cast<float T::*>(&T::Minlimit));
  t.Field("TouchTexture", static_cast<Ref<GameObject> T::*>(&T::TouchTexture));
  t.Field("ScrollerObj", static_cast<Ref<GameObject> T::*>(&T::ScrollerObj));
  t.Field("Is_OnTexture", static_cast<bool T::*>(&T::Is_OnTexture));
  t.Field("MouseClickDown", static_cast<bool T::*>(&T::MouseClickDown));
  t.Field("Init_X", static_cast<float T::*>(&T::Init_X));
  t.Field("Diff_Y", static_cast<float T::*>(&T::Diff_Y));
  t.Field("Offset", static_cast<float T::*>(&T::Offset));
}

}  // namespace ds
