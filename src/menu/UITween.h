#pragma once
// Pops a row of buttons in one after another whenever their panel is shown; hiding the panel
// shrinks them to nothing so the next showing pops them in again.
#include <vector>

#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class UITween final : public Component {
  DS_COMPONENT(UITween)
 public:
  std::vector<Ref<GameObject>> buttons;

  static constexpr float kTime = 0.5f;
  static constexpr float kStagger = 0.1f;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<UITween>& t);
};

}  // namespace ds
