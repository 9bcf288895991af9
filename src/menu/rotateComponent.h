#pragma once
// Spins its object about its own axes. The turn per frame is fixed when it starts, so the spin
// speed follows the frame rate.
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class rotateComponent final : public Component {
  DS_COMPONENT(rotateComponent)
 public:
  float xx = 0, yy = 0, zz = 0;  ///< degrees; scaled once by speed x the starting frame's time
  float speed = 1;

  void Start() override;
  void Update() override;

  static void Reflect(TypeBuilder<rotateComponent>& t);
};

}  // namespace ds
