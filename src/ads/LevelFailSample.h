#pragma once
// The ads test scenes' level-fail page: the panel slides in, the level-fail page hook; retry, and
// back to the sample menu.
#include "platform/engine.h"
#include "platform/reflect.h"

namespace ds {

class LevelFailSample final : public Component {
  DS_COMPONENT(LevelFailSample)
 public:
  static inline LevelFailSample* instance = nullptr;
  Ref<GameObject> PopUp;

  void Awake() override;
  void Open();
  void RetryBtnClick();
  void Close();

  static void Reflect(TypeBuilder<LevelFailSample>& t);
};

}  // namespace ds
