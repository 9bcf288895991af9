#pragma once
// A victim's own side of a scoring hit. The collision scoring switches off what it knows of the
// engine (the animator, the navigation agent and the path follower); what a victim does by
// itself (a person's running, an animal's wandering and death) belongs to the world's components,
// which the scoring may not know. A component that implements this hears of the hit at the moment
// the scoring would have switched that behaviour off, so the order of effects stays the scoring's.
namespace ds {

enum class HitReaction {
  Halted,      ///< a vehicle, boat or school item: its navigation and animation stop
  PersonDied,  ///< a person is trampled: its own running stops before it falls
  AnimalDied,  ///< an animal is trampled: it dies
};

class HitReceiver {
 public:
  virtual ~HitReceiver() = default;
  virtual void OnDinosaurHit(HitReaction reaction) = 0;
};

}  // namespace ds
