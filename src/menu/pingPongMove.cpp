/*
 * Fixes two end points from the local position at start, then places the object between them from
 * the game time, so no movement error builds up.
 */
#include "menu/pingPongMove.h"

#include <cmath>

#include "platform/time.h"

namespace ds {

void pingPongMove::Start() {
  qStart_ = transform().localPosition + startPos;
  qEnd_ = transform().localPosition + endPos;
}

void pingPongMove::Update() {
  // Maps the sine to 0..1: with factor 1, a sine of 0 gives 0.5, the midpoint. With factor 2 the
  // peak gives 1.5, which is held at 1.
  const float t = (std::sin(Time::time() * speed) * factor + 1) * 0.5f;
  transform().localPosition = Lerp(qStart_, qEnd_, t);  // Lerp clamps t to 0..1
}

void pingPongMove::Reflect(TypeBuilder<pingPongMove>& t) {
  t.Field("speed", &pingPongMove::speed);
  t.Field("factor", &pingPongMove::factor);
  t.Field("startPos", &pingPongMove::startPos);
  t.Field("endPos", &pingPongMove::endPos);
}

}  // namespace ds
