/*
 * Awake finds the animator and switches it off, and OnEnable switches it on and schedules StopAnim
 * after stopAnimIn seconds; without an animator none of these steps does anything.
 */
#include "level/DinoRunUpgrade.h"

namespace ds {

void DinoRunUpgrade::Awake() {
  anim = gameObject()->GetComponentInChildren<Animator>(true);
  if (anim) anim->SetEnabled(false);
}

void DinoRunUpgrade::OnEnable() {
  if (!anim) return;
  anim->SetEnabled(true);
  Invoke("StopAnim", stopAnimIn, [this] { StopAnim(); });
}

void DinoRunUpgrade::StopAnim() {
  if (anim) anim->SetEnabled(false);
}

void DinoRunUpgrade::Reflect(TypeBuilder<DinoRunUpgrade>& t) {
  t.Field("stopAnimIn", &DinoRunUpgrade::stopAnimIn);
  t.Field("anim", &DinoRunUpgrade::anim);
  t.Op("StopAnim", &DinoRunUpgrade::StopAnim);
}

}  // namespace ds
