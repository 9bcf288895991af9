/*
 * Waits once after Start, then fires a single trigger; an object without an animator is left as it
 * is.
 */
#include "menu/Testanim.h"

#include "platform/animation.h"

namespace ds {

void Testanim::Start() { Invoke("WalkNew", kDelay); }

void Testanim::WalkNew() {
  if (Animator* animator = gameObject()->GetComponent<Animator>()) animator->SetTrigger("WalkNew");
}

void Testanim::Reflect(TypeBuilder<Testanim>& t) { t.Op("WalkNew", &Testanim::WalkNew); }

}  // namespace ds
