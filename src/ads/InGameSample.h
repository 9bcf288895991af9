#pragma once
// The ads test scenes' level: its number ("Level" followed by CurrentLvl, kept across the sample
// scenes), the level-start page hook, and two buttons usable after 3 s: level complete and the
// continue offer before the level fail.
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class InGameSample final : public Component {
  DS_COMPONENT(InGameSample)
 public:
  static inline int CurrentLvl = 1;
  static constexpr float kButtonsAfter = 3;

  Ref<Text> LvlNo;
  Ref<Button> LCBtn;
  Ref<Button> LFBtn;

  void Start() override;
  void EnableButtons();
  void LCClick();
  void LFClick();

  static void Reflect(TypeBuilder<InGameSample>& t);
};

}  // namespace ds
