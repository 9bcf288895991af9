#pragma once
// Grows (or shrinks) its object from a designer scale to its present one when it starts.
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/tween.h"

namespace ds {

class ScaleObj final : public Component {
  DS_COMPONENT(ScaleObj)
 public:
  float _xx = 0, _yy = 0;  ///< start scale, x and y
  float _time = 0.5f;
  float _delay = 0;
  Ease _easetype = Ease::OutExpo;
  LoopType _looptype = LoopType::None;

  void Start() override;

  static void Reflect(TypeBuilder<ScaleObj>& t);
};

}  // namespace ds
