/*
 * Turns a page kind into a timed set of tweens. A table per kind gives the order and delays of the
 * element lists, Plan walks that table into a flat list of steps, and Run starts one tween per
 * step. Before it starts any, Run records the resting pose of elements it has not met and puts the
 * others back to theirs, so a page shown again in mid-animation still ends with its elements at
 * home. Those recorded poses are the only state kept from one run to the next.
 */
#include "menu/PageEntryAnimation.h"

#include <algorithm>
#include <span>

namespace ds {

namespace {

using Motion = PageEntryAnimation::Motion;

// A list's place in a page's sequence: where its delay counter starts and how much it grows per
// entry. A list that continues picks up the counter where the list before it left it.
struct Segment {
  Motion motion;
  bool continues;
  // Seconds. Read only when `continues` is false, which is why the continuing rows hold 0.
  double start;
  double step;
  Ease ease = Ease::OutExpo;
};

constexpr bool kContinue = true, kOwnStart = false;

// The tables are static, so the returned span stays valid after the call.
std::span<const Segment> SegmentsOf(PageKind kind) {
  static constexpr Segment menu[] = {
      {Motion::FromAbove, kOwnStart, 1.0, 0.1},
      {Motion::FromLeft, kContinue, 0, 0.1},
      {Motion::Grow, kOwnStart, 1.4, 0.1, Ease::OutBack},
      {Motion::FromBelow, kOwnStart, 1.2, 0.1},
      {Motion::FromRight, kOwnStart, 0.6, 0.2},
  };
  // The level selection and the dinosaur page share one sequence.
  static constexpr Segment selection[] = {
      {Motion::FromAbove, kOwnStart, 0.8, 0.1},
      {Motion::FromLeft, kContinue, 0, 0.1},
      {Motion::Grow, kContinue, 0, 0.1},
      {Motion::FromBelow, kOwnStart, 1.0, 0.1},
      {Motion::FromRight, kOwnStart, 0.6, 0.2},
  };
  // The mission preview grows nothing: its scale list is used for the level 1 and 2 rule.
  static constexpr Segment mission[] = {
      {Motion::FromAbove, kOwnStart, 0.1, 0.1},
      {Motion::FromLeft, kOwnStart, 0.8, 0.1},
      {Motion::FromBelow, kOwnStart, 0.5, 0.1},
      {Motion::FromRight, kOwnStart, 1.0, 0.2},
  };
  static constexpr Segment complete[] = {
      {Motion::FromAbove, kOwnStart, 0.1, 0.1},
      {Motion::Grow, kContinue, 0, 0.1},
      {Motion::FromLeft, kOwnStart, 0.8, 0.1},
      {Motion::FromBelow, kOwnStart, 1.0, 0.1},
      {Motion::FromRight, kOwnStart, 1.0, 0.2},
  };
  static constexpr Segment fail[] = {
      {Motion::FromAbove, kOwnStart, 0.1, 0.1},
      {Motion::FromLeft, kOwnStart, 0.8, 0.1},
      {Motion::FromBelow, kOwnStart, 1.0, 0.1},
      {Motion::FromRight, kOwnStart, 1.0, 0.2},
  };
  switch (kind) {
    case PageKind::Menupage: return menu;
    case PageKind::LevelSelectionPage:
    case PageKind::UpgardePage: return selection;
    case PageKind::LevelMissionpage: return mission;
    case PageKind::Levelcompletepage: return complete;
    case PageKind::LevelFailPage: return fail;
  }
  // Reached only by a value outside the enumeration; the empty span then gives a plan without
  // steps.
  return {};
}

}  // namespace

std::vector<PageEntryAnimation::Step> PageEntryAnimation::Plan(PageKind kind) const {
  auto listOf = [this](Motion m) -> const std::vector<Ref<GameObject>>& {
    switch (m) {
      case Motion::FromAbove: return movefrom_obj;
      case Motion::FromLeft: return fromLeft_obj;
      case Motion::Grow: return scalefrom_obj;
      case Motion::FromRight: return fromRight_obj;
      case Motion::FromBelow: return fromDown_obj;
    }
    return movefrom_obj;
  };

  std::vector<Step> steps;
  double counter = 0;
  for (const Segment& seg : SegmentsOf(kind)) {
    // With three entries dropping in on the landing page, their delays are 1.0, 1.1 and 1.2; the
    // left list continues at 1.3, and the growing list then sets the counter back to 1.4 however
    // long the first two were.
    if (!seg.continues) counter = seg.start;
    for (const Ref<GameObject>& entry : listOf(seg.motion)) {
      if (GameObject* o = entry.get()) steps.push_back({o, seg.motion, static_cast<float>(counter), seg.ease});
      counter += seg.step;
    }
  }
  return steps;
}

void PageEntryAnimation::Run(PageKind kind) const {
  const std::vector<Step> steps = Plan(kind);
  for (const Step& s : steps) {
    // A pose is recorded the first time its object is planned and is not refreshed later, so a
    // resting place changed between two runs is overridden by the recorded one.
    auto known = std::find_if(rest_.begin(), rest_.end(), [&](const RestPose& r) { return r.object == s.object; });
    if (known == rest_.end()) {
      rest_.push_back({s.object, s.object->transform.localPosition, s.object->transform.localScale});
    } else {
      // The old tween has to end before the pose is put back, or it would go on moving the
      // element.
      Tween::Stop(s.object);
      s.object->transform.localPosition = known->localPosition;
      s.object->transform.localScale = known->localScale;
    }
  }
  // A second pass, because the positions read below depend on parents as well: the elements must
  // be back at rest before the first target is taken.
  for (const Step& s : steps) {
    Transform& tr = s.object->transform;
    TweenHandle tween;
    switch (s.motion) {
      case Motion::FromAbove: {
        float y = tr.position().y;
        // The resting height is the target and the offset one the start: at y 93 with `val` 500
        // the element begins at 593 and lands on 93.
        tween = Tween::MoveY(s.object, y, kDuration).SetFrom(y + val);
        break;
      }
      case Motion::FromBelow: {
        float y = tr.position().y;
        tween = Tween::MoveY(s.object, y, kDuration).SetFrom(y - val);
        break;
      }
      case Motion::FromLeft: {
        float x = tr.position().x;
        tween = Tween::MoveX(s.object, x, kDuration).SetFrom(x - val);
        break;
      }
      case Motion::FromRight: {
        float x = tr.position().x;
        tween = Tween::MoveX(s.object, x, kDuration).SetFrom(x + kFromRightOffset);
        break;
      }
      case Motion::Grow:
        // Grows to the element's own resting scale, which need not be 1.
        tween = Tween::Scale(s.object, tr.localScale, kDuration).SetFrom(Vec3::zero);
        break;
    }
    tween.SetDelay(s.delay).SetEase(s.ease);
  }
}

}  // namespace ds
