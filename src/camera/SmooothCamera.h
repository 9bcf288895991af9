#pragma once
// A top-down follower: after all other per-frame work it stands over its target at the fixed
// height Myheight (x and z the target's, its rotation untouched). With no target it takes the
// object named "CamLookAt", once there is one; with none it does nothing.
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class SmooothCamera final : public Component {
  DS_COMPONENT(SmooothCamera)
 public:
  Ref<GameObject> target;
  float Myheight = 2;

  void LateUpdate() override;

  static void Reflect(TypeBuilder<SmooothCamera>& t);
};

}  // namespace ds
