#pragma once
// Gives an animated vehicle a random playback speed: ChangeSpeed (a route message or an animation
// event) sets its own animator's speed to a uniform value from 0.5 to 1.5.
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class CarSpeedControoler final : public Component {
  DS_COMPONENT(CarSpeedControoler)
 public:
  static constexpr float kSlowest = 0.5f;
  static constexpr float kFastest = 1.5f;

  void ChangeSpeed();

  static void Reflect(TypeBuilder<CarSpeedControoler>& t);
};

}  // namespace ds
