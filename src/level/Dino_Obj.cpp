#include "level/Dino_Obj.h"

namespace ds {

void Dino_Obj::Start() {
  SetInstance(mee);
  // The animator may sit on the rig below the model's root.
  m_Animator = gameObject()->GetComponentInChildren<Animator>(true);
}

void Dino_Obj::Update() {
  if (Animator* animator = m_Animator.get()) animator->SetInteger("AnimCount", static_cast<int>(dinoState));
}

void Dino_Obj::Reflect(TypeBuilder<Dino_Obj>& t) {
  t.Instance("mee", &mee);
  t.Field("CamPos", &Dino_Obj::CamPos);
  t.Field("m_Animator", &Dino_Obj::m_Animator);
  t.Field("dinoState", &Dino_Obj::dinoState);
}

}  // namespace ds
