/*
 * Turns the configured angles into one fixed step at start, then applies that step on each update.
 */
#include "menu/rotateComponent.h"

#include "platform/time.h"

namespace ds {

void rotateComponent::Start() {
  // With xx at 90, speed 1 and a starting frame of 0.02 s, xx becomes 1.8 degrees a frame. The
  // fields are overwritten, so the configured angles are gone afterwards.
  const float k = speed * Time::deltaTime();
  xx *= k;
  yy *= k;
  zz *= k;
}

void rotateComponent::Update() { transform().Rotate(Vector3(xx, yy, zz), Space::Self); }

void rotateComponent::Reflect(TypeBuilder<rotateComponent>& t) {
  t.Field("xx", &rotateComponent::xx);
  t.Field("yy", &rotateComponent::yy);
  t.Field("zz", &rotateComponent::zz);
  t.Field("speed", &rotateComponent::speed);
}

}  // namespace ds
