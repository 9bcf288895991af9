#pragma once
// One dinosaur model: its animation state, which it hands to the model's animator every frame,
// and the anchor points the cameras are placed at.
#include <vector>

#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

/// Animation state of a dinosaur model; the animator's "AnimCount" reads these numbers.
enum class DinoState { Idle = 0, Walk = 1, Run = 2 };

class Dino_Obj final : public Component {
  DS_COMPONENT(Dino_Obj)
 public:
  /// The model started last.
  static inline Dino_Obj* mee = nullptr;

  /// Camera anchor points; the first one is where the level camera starts.
  std::vector<Ref<GameObject>> CamPos;
  /// The model's animator, taken from the model when it starts.
  Ref<Animator> m_Animator;
  DinoState dinoState = DinoState::Idle;

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<Dino_Obj>& t);
};

}  // namespace ds
