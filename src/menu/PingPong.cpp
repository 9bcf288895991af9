#include "menu/PingPong.h"

namespace ds {

// Started once rather than on every showing: the loop never ends, and a second one begun
// mid-pulse would grow from the pulsed size.
void PingPong::Start() {
  const Vector3 present = transform().localScale;
  Tween::Scale(gameObject(), Vector3(present.x * X, present.y * Y, present.z), time)
      .SetDelay(startAfter)
      .SetEase(effectType)
      .SetLoop(LoopType::PingPong);
}

void PingPong::Reflect(TypeBuilder<PingPong>& t) {
  t.Field("X", &PingPong::X);
  t.Field("Y", &PingPong::Y);
  t.Field("time", &PingPong::time);
  t.Field("startAfter", &PingPong::startAfter);
  t.Field("effectType", &PingPong::effectType);
}

}  // namespace ds
