#pragma once
// Frame time and frame rate on a label, smoothed over about ten frames.
#include <string>

#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class FPSDisplay final : public Component {
  DS_COMPONENT(FPSDisplay)
 public:
  float deltaTime = 0;  ///< smoothed frame time, seconds
  float msec = 0;
  float fps = 0;
  Ref<Text> Fpstxtt;

  void Update() override;
  /// "33.3 ms (30 fps)": milliseconds with one decimal, frames per second with none.
  static std::string Format(float msec, float fps);

  static void Reflect(TypeBuilder<FPSDisplay>& t);
};

}  // namespace ds
