#pragma once
// A pulse without end: after a pause the object grows to X by Y times its size and back.
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/tween.h"

namespace ds {

class PingPong final : public Component {
  DS_COMPONENT(PingPong)
 public:
  float X = 1.3f, Y = 1.3f;
  float time = 0.3f;
  float startAfter = 1;
  Ease effectType = Ease::OutExpo;

  void Start() override;

  static void Reflect(TypeBuilder<PingPong>& t);
};

}  // namespace ds
