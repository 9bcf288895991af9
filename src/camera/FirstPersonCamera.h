#pragma once
// Swipe turning: every frame each finger adds half its horizontal movement (pixels) to rotationX,
// and after each the player dinosaur turns about its own vertical axis by rotationX x 1.5 x frame
// time degrees; lifting the primary pointer clears rotationX. So the turn rate follows the
// distance swiped since the last release (0.75 degrees a second per pixel), not the finger's
// speed, and a resting finger keeps the dinosaur turning.
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class FirstPersonCamera final : public Component {
  DS_COMPONENT(FirstPersonCamera)
 public:
  float rotationX = 0;

  void Update() override;

  static void Reflect(TypeBuilder<FirstPersonCamera>& t);
};

}  // namespace ds
