#pragma once
// Collision scoring for the other solid parts of a dinosaur model: the same contact handling as
// the player's scorer, with counters and a score of its own. It does not register itself and
// leaves the level's damage score alone when it starts.
#include "level/DinoCollider.h"

namespace ds {

class DinoObjCollider final : public DinoCollider {
  DS_COMPONENT(DinoObjCollider)
 public:
  void Start() override;

  static void Reflect(TypeBuilder<DinoObjCollider>& t) { ReflectScoring(t); }
};

}  // namespace ds
