/*
 * Picks a new random playback speed for the object's own animator on each ChangeSpeed, doing
 * nothing without an animator.
 */
#include "world/CarSpeedControoler.h"

#include "platform/animation.h"
#include "platform/random.h"

namespace ds {

void CarSpeedControoler::ChangeSpeed() {
  if (auto* animator = gameObject()->GetComponent<Animator>()) animator->speed = Random::Range(kSlowest, kFastest);
}

void CarSpeedControoler::Reflect(TypeBuilder<CarSpeedControoler>& t) {
  t.Op("ChangeSpeed", &CarSpeedControoler::ChangeSpeed);
}

}  // namespace ds
