/*
 * Moves a person back and forth in two timed phases. ONForward and ONBack each set the flags and
 * schedule the other, so one call from Start keeps the cycle going, while Update moves along the
 * phase's direction.
 */
#include "world/PeopleRunning.h"

namespace ds {

void PeopleRunning::Start() { Invoke("ONForward", 0); }

void PeopleRunning::ONForward() {
  Is_MoveFront = true;
  Is_MoveBack = false;
  Invoke("ONBack", kForwardSeconds);
}

void PeopleRunning::ONBack() {
  const Vector3 angles = transform().localEulerAngles();
  // A heading of 30 degrees becomes -30.
  transform().SetLocalEulerAngles({angles.x, -angles.y, angles.z});
  Is_MoveFront = false;
  Is_MoveBack = true;
  Invoke("ONForward", kBackSeconds);
}

void PeopleRunning::Update() {
  const float step = kSpeed * static_cast<float>(engine().deltaTime());
  if (Is_MoveFront) transform().Translate(Vec3::forward * step);
  else if (Is_MoveBack) transform().Translate(-Vec3::forward * step);
}

void PeopleRunning::OnDinosaurHit(HitReaction reaction) {
  // Other reactions leave the person walking.
  if (reaction == HitReaction::PersonDied) SetEnabled(false);
}

void PeopleRunning::Reflect(TypeBuilder<PeopleRunning>& t) {
  using P = PeopleRunning;
  t.Field("Is_MoveFront", &P::Is_MoveFront).Field("Is_MoveBack", &P::Is_MoveBack);
  t.Op("ONForward", &P::ONForward).Op("ONBack", &P::ONBack);
}

}  // namespace ds
