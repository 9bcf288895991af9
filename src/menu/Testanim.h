#pragma once
// Starts a display dinosaur's walk: 2 s after its object first shows, the trigger "WalkNew" is
// fired on the object's own animator.
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class Testanim final : public Component {
  DS_COMPONENT(Testanim)
 public:
  static constexpr float kDelay = 2;

  void Start() override;
  void WalkNew();

  static void Reflect(TypeBuilder<Testanim>& t);
};

}  // namespace ds
