#pragma once
// The on-screen jump button: any finger on it jumps. Holding it jumps again each time the jump
// lock runs out.
#include "level/DinoController.h"
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class JumpButton final : public Component {
  DS_COMPONENT(JumpButton)
 public:
  Ref<DinoController> _dino;

  void Update() override;

  static void Reflect(TypeBuilder<JumpButton>& t);
};

}  // namespace ds
