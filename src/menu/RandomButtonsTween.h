#pragma once
// Draws the eye to one button of a set: a few seconds after the set is shown, one button picked
// at random starts to pulse.
#include <vector>

#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/routine.h"

namespace ds {

class RandomButtonsTween final : public Component {
  DS_COMPONENT(RandomButtonsTween)
 public:
  std::vector<Ref<GameObject>> buttons;
  int randomNum = 0;  ///< the chosen entry

  static constexpr float kWait = 4;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<RandomButtonsTween>& t);

 private:
  Routine PulseLater();
  bool pulsing_ = false;
};

}  // namespace ds
