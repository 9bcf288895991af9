#pragma once
// The sound toggle: turns all game audio on and off. Not saved, so every launch (and every scene
// with a toggle) starts with sound on.
#include "platform/engine.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace ds {

class Sound_RS final : public Component {
  DS_COMPONENT(Sound_RS)
 public:
  /// Audio is on.
  static inline bool Sound = false;
  Ref<Text> mytxt;

  void Start() override;
  void BtnClick();

  static void Reflect(TypeBuilder<Sound_RS>& t);

 private:
  void Apply(bool on);
};

}  // namespace ds
