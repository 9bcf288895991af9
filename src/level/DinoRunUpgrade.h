#pragma once
// A dinosaur model on show: its animator plays for a moment each time the model is shown, then
// stops, so the model strikes its pose once and holds still.
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class DinoRunUpgrade final : public Component {
  DS_COMPONENT(DinoRunUpgrade)
 public:
  /// Seconds the animator plays after the model is shown.
  float stopAnimIn = 1;
  /// The model's animator, taken when the component is created.
  Ref<Animator> anim;

  void Awake() override;
  void OnEnable() override;
  void StopAnim();

  static void Reflect(TypeBuilder<DinoRunUpgrade>& t);
};

}  // namespace ds
