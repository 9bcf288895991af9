#pragma once
// The entry animation every page of the menus plays when it is shown: its elements drop in from
// above, slide in from the sides, rise from below or grow from nothing, one after another.
//
// A page class inherits the five lists and `val` from PageEntryAnimation (so they are the page's
// own designer fields) and calls Run(<its kind>) in the step it performs when shown.
// ReflectPageEntry(t) lists the fields for scripts.
#include <vector>

#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/tween.h"

namespace ds {

enum class PageKind { Menupage, LevelSelectionPage, LevelMissionpage, Levelcompletepage, LevelFailPage, UpgardePage };

class PageEntryAnimation {
 public:
  /// How far the move lists start from where their objects are (fromRight_obj ignores it).
  float val = 500;
  std::vector<Ref<GameObject>> movefrom_obj;   ///< drop in from y + val
  std::vector<Ref<GameObject>> fromLeft_obj;   ///< slide in from x - val
  std::vector<Ref<GameObject>> scalefrom_obj;  ///< grow from scale 0
  std::vector<Ref<GameObject>> fromRight_obj;  ///< slide in from x + 1000
  std::vector<Ref<GameObject>> fromDown_obj;   ///< rise from y - val

  enum class Motion { FromAbove, FromLeft, Grow, FromRight, FromBelow };

  /// One tween the animation starts: which object, how, after how long, with which curve.
  struct Step {
    GameObject* object;
    Motion motion;
    float delay;
    Ease ease;
  };

  static constexpr float kDuration = 0.5f;
  static constexpr float kFromRightOffset = 1000;

  /// The tweens a page of this kind starts, in the order it starts them. Absent entries of the
  /// lists get no step but still take their place in the delay sequence.
  std::vector<Step> Plan(PageKind kind) const;
  /// Starts the tweens of Plan(kind), each from its offset to where its object is now.
  void Run(PageKind kind) const;

 private:
  // Where each animated element rests. A page shown again while its entry is still running starts
  // from these, not from wherever the unfinished tweens left the elements.
  struct RestPose {
    Ref<GameObject> object;
    Vector3 localPosition;
    Vector3 localScale;
  };
  mutable std::vector<RestPose> rest_;
};

template <class T>
void ReflectPageEntry(TypeBuilder<T>& t) {
  t.Field("val", static_cast<float T::*>(&T::val));
  t.Field("movefrom_obj", static_cast<std::vector<Ref<GameObject>> T::*>(&T::movefrom_obj));
  t.Field("fromLeft_obj", static_cast<std::vector<Ref<GameObject>> T::*>(&T::fromLeft_obj));
  t.Field("scalefrom_obj", static_cast<std::vector<Ref<GameObject>> T::*>(&T::scalefrom_obj));
  t.Field("fromRight_obj", static_cast<std::vector<Ref<GameObject>> T::*>(&T::fromRight_obj));
  t.Field("fromDown_obj", static_cast<std::vector<Ref<GameObject>> T::*>(&T::fromDown_obj));
}

}  // namespace ds
